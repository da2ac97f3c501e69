#pragma once
// Unit Lipinsezhi: TForm35 "会员礼品设置", the gifts that members receive against their points, on the
// master-list pattern edited in place. 新 增 picks goods from the goods list (code 66), which appends them
// as gifts; the points window and the quantities are typed into the grid; 保 存 (or 刷 新) sends them.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm35 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);

public slots:
    void SpeedButton1Click() override; // 新 增: the goods pick
};

MasterListConfig GiftListConfig();

// Form35: the gift window created last, null when it is gone.
TForm35* Form35();

} // namespace Kavrel
