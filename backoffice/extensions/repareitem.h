#pragma once
// Unit Repareitem: TForm57 "维修项目", the workshop's repair items: every column of `repareitem` as the
// table has it. The list shows, deletes and sends rows; its box shows the labelled inputs of a repair item
// and keeps nothing. The search box, 刷 新 and 字段设置 are there and do nothing; the printout's cross-tab
// stays empty; closing asks nothing and drops what the server refused.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm57 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm57(QWidget* parent = nullptr);

    void Search() override;              // the rows of the table, once, when the window opens
    void SpeedButton4Click() override {} // 刷 新 does nothing

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
};

MasterListConfig RepairItemListConfig();

// Form57: the repair-item list open now, null when it is gone.
TForm57* Form57();

} // namespace Kavrel
