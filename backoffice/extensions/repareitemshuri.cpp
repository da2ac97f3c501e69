/*
 * Configures the repair-item box: seventeen inputs, each using the same text as label and key,
 * with no shop-name field and nothing sent at once. Whatever mode the list asks for, the box is
 * built in Add mode. Three buttons lose their handlers but stay enabled, and KeyDown declines
 * every key.
 */
#include "backoffice/extensions/repareitemshuri.h"

#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

RecordBoxConfig RepairItemBoxConfig() {
    RecordBoxConfig config;
    config.caption = u"维修项目输入框"_s;
    for (const QString& label :
         {u"编号"_s, u"名称"_s, u"类别"_s, u"维修工艺"_s, u"标准工时"_s, u"标准金额"_s, u"三包工时"_s,
          u"三包金额"_s, u"保险工时"_s, u"保险金额"_s, u"提成方式"_s, u"提成比率"_s, u"提成工时"_s,
          u"提成金额"_s, u"考核工时"_s, u"考核金额"_s, u"备注"_s})
        config.inputs.append({label, label});
    config.shopNameField.clear();
    config.sendAtOnce = false;
    return config;
}

// Whatever mode the list writes, the box opens as a blank one: nothing of the list's row shows.
TForm58::TForm58(const BoxTarget& target) : RecordInputBox({target.owner, target.rows, BoxMode::Add}) {
    setObjectName(u"Form58"_s);
    Setup(RepairItemBoxConfig());
    BitBtn4 = Button1;
    BitBtn3 = Button2;
    BitBtn1 = Button3;
    BitBtn2 = Button4;
    NameButtons(u"BitBtn4"_s, u"BitBtn3"_s, u"BitBtn1"_s, u"BitBtn2"_s);
    // Only BitBtn3 (Button2, 取消) keeps its handler; the other three stay clickable with no effect.
    for (QPushButton* idle : {BitBtn4, BitBtn1, BitBtn2}) {
        disconnect(idle, &QPushButton::clicked, this, nullptr);
        idle->setEnabled(true);
    }
}

bool TForm58::KeyDown(QKeyEvent&) {
    // Every key is refused here, so none is handled by the box itself.
    return false;
}

} // namespace Kavrel
