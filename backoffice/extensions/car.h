#pragma once
// Unit Car: TForm55 "车辆资料", the workshop's vehicle list over `car` (MasterListWindow). 新 增 pops up
// 空白新增 / 复制新增, the search looks for the text in the column the selector names, a right click shows
// the vehicle's picture beside the grid, and a double-click edits the vehicle unless FormModeTag holds
// 120 (CarPick: the owner and plate go into the bill window).

#include "backoffice/listwindows/masterlistwindow.h"

class QLabel;
class QSplitter;

namespace Kavrel {

class PicturePane;

class TForm55 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm55(QWidget* parent = nullptr);
    ~TForm55() override;

    QSplitter* Splitter1;    // between the grid and the picture panel
    PicturePane* ScrollBox1; // the picture panel
    QLabel* Image1;
    QLabel* Label1; // "右键显示图片"

    void Search() override;            // the column of the selector contains the text
    void SpeedButton4Click() override; // 刷 新: silently, whatever stops it

public slots:
    void Button3Click(); // the current row's picture

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
};

MasterListConfig CarListConfig();

// Form55: the vehicle list open now, null when it is gone.
TForm55* Form55();

} // namespace Kavrel
