#pragma once
// Unit Leiburenyuanshuri: TForm6 "客户资料输入框", the customer box of the customer list. 销价类型 shows
// what is stored ("销价1") and stores a name typed or picked ("批发") as its column. After an edit's save
// 确定[F6] is disabled, but F6 still saves, so a further change to the same customer can be stored.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

class TForm6 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm6(const BoxTarget& target);

protected:
    QVariant StoredValue(const BoxInput& input, const QString& text) const override;
};

// salesmen: the names offered by 对应业务员 each time it drops down.
RecordBoxConfig CustomerBoxConfig(std::function<QStringList()> salesmen);

// Every staff member's 姓名, sorted ("Select * from yuangon" through DataSetProvider18).
QStringList StaffNames(Platform::AppServer* server);

} // namespace Kavrel
