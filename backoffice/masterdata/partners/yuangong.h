#pragma once
// Unit Yuangong: TForm5 "客户资料", the customer list (table neibuzenyuan), its price-class column and
// its picks.

#include "backoffice/listwindows/masterlistwindow.h"

namespace Kavrel {

class TForm5 : public MasterListWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

protected:
    QDialog* CreateInputBox(const BoxTarget& target) override;
};

MasterListConfig CustomerListConfig();

// Form5: the customer list created last, null when it is gone.
TForm5* Form5();

} // namespace Kavrel
