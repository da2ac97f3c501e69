#pragma once
// Unit Linchu: TForm3 "供应商资料", the supplier list (table gonyinshan) and its picks.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm3 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
};

// The configuration of the supplier list: fields, search modes, titles, printout and PickTable.
MasterListConfig SupplierListConfig();

// Form3: the supplier list created last, null when it is gone.
TForm3* Form3();

} // namespace Kavrel
