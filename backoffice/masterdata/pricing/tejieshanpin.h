#pragma once
// Unit Tejieshanpin: TForm44 "促销特价商品", the special prices (`teshan`). 新 增 borrows the goods list
// under PickCode 76; the goods list's pick calls GoodsPick with its current row.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

constexpr int kPickSpecialPrice = 76;

// A list edited in place.
class TForm44 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent = nullptr);
    // Appends the goods item as a special price, cached until 保存.
    void GoodsPick(const Platform::ClientDataSet& goods);

public slots:
    void SpeedButton1Click() override;
};

TForm44* Form44();

} // namespace Kavrel
