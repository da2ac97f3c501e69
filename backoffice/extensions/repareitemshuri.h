#pragma once
// Unit Repareitemshuri: TForm58 "维修项目输入框", the repair-item box (RecordInputBox layout): seventeen
// labelled inputs that open empty in every mode. The box reads nothing from the list and writes nothing:
// 取消 (or Esc, or the close button) is the way out; 确定[F6], 上一记录 and 下一记录 do nothing, and the box
// takes no keys of its own.

#include "backoffice/listwindows/recordinputbox.h"

namespace Kavrel {

class TForm58 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm58(const BoxTarget& target);

    QPushButton* BitBtn4; // 确定[F6]
    QPushButton* BitBtn3; // 取消
    QPushButton* BitBtn1; // 上一记录
    QPushButton* BitBtn2; // 下一记录

protected:
    bool KeyDown(QKeyEvent& key) override;
};

RecordBoxConfig RepairItemBoxConfig();

} // namespace Kavrel
