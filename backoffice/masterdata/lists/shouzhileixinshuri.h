#pragma once
// Unit Shouzhileixinshuri: TForm31 "收支类型输入框", the income and expense type box. Code and name must be
// free among the list's rows, unsent ones included, and the server's; every save is sent at once.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

class TForm31 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm31(const BoxTarget& target);
};

} // namespace Kavrel
