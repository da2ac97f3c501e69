#pragma once
// Unit Wupin: TForm7 "商品资料", the goods list over kuchun. Goods and category rows are listed (category
// rows shaded and drilled into), extra-unit rows never; deletion goes through Fact_ku "del"; F2 makes the
// current row an extra unit; a right click shows the goods picture beside the grid.

#include "backoffice/listwindows/masterlistwindow.h"

class QLabel;
class QSplitter;

namespace Kavrel {

class PicturePane;

class TForm7 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

    QSplitter* Splitter1;    // between the grid and the picture panel
    PicturePane* ScrollBox1; // the picture panel
    QLabel* Image1;
    QLabel* Label1; // "右键显示图片"
    QLabel* Label2; // "此商品没有图片"

    void SpeedButton4Click() override; // 刷 新: silently, whatever stops it
    void DBGrid1DblClick() override;   // GoodsPick: a category row drills down

public slots:
    void SpeedButton9Click(); // category drill-down
    void MarkExtraUnit();     // F2
    void Button3Click();      // the current row's picture

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
    void DeleteCurrent() override; // through Fact_ku "del"
};

MasterListConfig GoodsListConfig();

// Form7: the goods list created last, null when it is gone.
TForm7* Form7();

} // namespace Kavrel
