#pragma once
// Unit Chancu: TForm21 "仓库资料", the warehouses (`chancu`), a window of normal size centred in the main
// window. No search, no column settings, no printout; the box posts into the list's change log and 保 存
// sends it.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

MasterListConfig WarehouseListConfig();

class TForm21 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);
    void SpeedButton6Click() override; // 打 印: no action

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

TForm21* Form21();

} // namespace Kavrel
