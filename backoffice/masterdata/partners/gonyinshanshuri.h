#pragma once
// Unit Gonyinshanshuri: TForm4 "供应商资料输入框", the supplier box of the supplier list.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

class TForm4 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm4(const BoxTarget& target);
};

RecordBoxConfig SupplierBoxConfig();

} // namespace Kavrel
