#pragma once
// Unit Zhigong: TForm26 "内部职员", the staff list (`yuangon`). Searches 编号 and 姓名; under PickCode 51 or
// 52 a double-click or Enter hands the staff member to the rights editor (StaffPick) and closes.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

MasterListConfig StaffListConfig();

class TForm26 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
    void SpeedButton4Click() override; // 刷 新: every staff member, whatever the search box holds

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
};

TForm26* Form26();

} // namespace Kavrel
