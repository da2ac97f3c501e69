#pragma once
// What the graphic navigation window shows: its six categories, its task pictures with the design
// positions and the menu item each one runs, and the text buttons of its bottom band.

#include "backoffice/shell/menu/navartwork.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace Kavrel {

enum NavCategory : int {
    SalesCategory = 1,
    PurchaseCategory = 2,
    StockCategory = 4,
    AccountsCategory = 8,
    MembersCategory = 16,
    SystemCategory = 32,
};

// The picture area at the design size (the window's client area is 688 x 548).
constexpr QSize kNavDesignArea{583, 463};
constexpr QSize kNavDesignClient{688, 548};

struct NavCategoryDef {
    QString button;  // SpeedButton1 ...
    QString caption; // 销售管理 ...
    int category;
};

struct NavPictureDef {
    QString name;      // Image1 ...
    int categories;    // NavCategory flags
    QPoint position;   // left, top in the picture area at the design size
    QString component; // the main-menu item it runs and whose disabled state it mirrors
    Artwork artwork;
};

struct NavButtonDef {
    QString button;
    QString caption;
    QString component;
};

// Top to bottom; the first is down at start.
const QList<NavCategoryDef>& NavCategories();
const QList<NavPictureDef>& NavPictures();
// Left to right.
const QList<NavButtonDef>& NavBottomButtons();

} // namespace Kavrel
