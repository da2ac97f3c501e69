#pragma once
// Unit Chancushuri: TForm22 "仓库资料输入框", the warehouse box. Code and name must be free among the
// list's rows, unsent ones included, and the server's; the row is only posted into the list.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

class TForm22 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm22(const BoxTarget& target);
};

} // namespace Kavrel
