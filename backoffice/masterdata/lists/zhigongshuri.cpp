/*
 * Configures and runs the staff input box TForm27. StaffBoxConfig lists the text inputs, the two
 * amounts, 备注 and the two date pickers, names each input after its control, checks the name
 * against `yuangon` with a bound query, and sends every save at once. The constructor records
 * which pickers the user changed while they had focus. StoredValue writes an untouched picker's
 * row value back as it is and a touched one as date-only text, and ShownText shows a stored date
 * as date text or as nothing.
 */
#include "backoffice/masterdata/lists/zhigongshuri.h"

#include "backoffice/masterdata/lists/staffdates.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/providers/catalogue.h"

#include <QDateEdit>
#include <QHash>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

// The controls keep the names of the staff form, whose numbering has gaps where the pickers sit.
const QHash<QString, QString>& controlNames() {
    // Fields missing from this table, such as 工号 and 店名, get an empty control name from value().
    static const QHash<QString, QString> names{{u"编号"_s, u"Edit1"_s},
                                               {u"姓名"_s, u"Edit2"_s},
                                               {u"职务"_s, u"Edit3"_s},
                                               {u"电话"_s, u"Edit4"_s},
                                               {u"手机"_s, u"Edit5"_s},
                                               {u"地址"_s, u"Edit6"_s},
                                               {u"QQ"_s, u"Edit7"_s},
                                               {u"Email"_s, u"Edit8"_s},
                                               {u"部门"_s, u"Edit9"_s},
                                               {u"帮组"_s, u"Edit10"_s},
                                               {u"生日"_s, u"DateTimePicker1"_s},
                                               {u"籍贯"_s, u"Edit12"_s},
                                               {u"学历"_s, u"Edit13"_s},
                                               {u"身份证号"_s, u"Edit14"_s},
                                               {u"入职日期"_s, u"DateTimePicker2"_s},
                                               {u"工资帐户"_s, u"Edit16"_s},
                                               {u"底薪"_s, u"Edit17"_s},
                                               {u"津贴"_s, u"Edit18"_s},
                                               {u"备注"_s, u"Edit19"_s}};
    return names;
}

RecordBoxConfig StaffBoxConfig() {
    RecordBoxConfig config;
    config.caption = u"内部职员输入框"_s;
    for (const QString& field :
         {u"编号"_s, u"姓名"_s, u"职务"_s, u"电话"_s, u"手机"_s, u"地址"_s, u"QQ"_s, u"Email"_s, u"部门"_s,
          u"帮组"_s, u"籍贯"_s, u"学历"_s, u"身份证号"_s, u"工资帐户"_s}) {
        BoxInput input{field, field};
        // From 地址 Enter goes back to 姓名; QQ and what follows are reached with the mouse or Tab.
        if (field == u"地址"_s)
            input.enterGoesTo = u"姓名"_s;
        config.inputs << input;
    }
    for (const QString& amount : {u"底薪"_s, u"津贴"_s}) {
        // Number inputs whose empty text stores nothing rather than zero.
        BoxInput input{amount, amount, InputKind::Number};
        input.emptyIsNothing = true;
        config.inputs << input;
    }
    config.inputs << BoxInput{u"备注"_s, u"备注"_s};
    for (const QString& date : {u"生日"_s, u"入职日期"_s}) {
        // The pickers keep the dates just used for the next staff member.
        BoxInput input{date, date, InputKind::Date, {}, {}, true, false};
        config.inputs << input;
    }
    // Runs after every input has been added, so the pickers also get their control names from the
    // table above.
    for (BoxInput& input : config.inputs)
        input.name = controlNames().value(input.field);
    // Only the name is checked for duplicates, by asking the server with the name as a bound
    // value. The code is only required to be non-empty.
    config.duplicates = {{u"姓名"_s,
                          std::make_shared<QueryDuplicateCheck>(Rules::Providers::kCustomers,
                                                                u"select 姓名 from yuangon where 姓名 = ?"_s),
                          u"职员名称已存在，请重输!"_s}};
    config.required = {{u"编号"_s, u"内部人员编号不能为空!"_s}, {u"姓名"_s, u"内部人员姓名不能为空!"_s}};
    config.shopNameField.clear();
    config.sendAtOnce = true;
    return config;
}

bool IsDate(const BoxInput& input) {
    return input.kind == InputKind::Date;
}

} // namespace

TForm27::TForm27(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form27"_s);
    Setup(StaffBoxConfig());
    for (const QString& field : {u"生日"_s, u"入职日期"_s}) {
        auto* picker = qobject_cast<QDateEdit*>(Input(field));
        // Only changes made while the picker has focus mark it; a date that changes while the
        // picker lacks focus leaves the field untouched.
        connect(picker, &QDateEdit::dateChanged, this, [this, picker, field] {
            if (picker->hasFocus())
                m_touchedDates.insert(field);
        });
    }
}

QVariant TForm27::StoredValue(const BoxInput& input, const QString& text) const {
    if (!IsDate(input))
        return RecordInputBox::StoredValue(input, text);
    // An untouched picker keeps what the row holds: nothing for a new row.
    if (!m_touchedDates.contains(input.field))
        return List().FieldByName(input.field)->Value();
    // A touched picker stores its date at midnight, so StaffDateText gives the date alone
    // (yyyy-MM-dd). A text that does not parse gives an invalid date and stores null.
    const QString stored =
        StaffDateText(QDateTime(Platform::parseDateTimeText(text).date(), QTime(0, 0)), true);
    return stored.isEmpty() ? QVariant() : QVariant(stored);
}

QString TForm27::ShownText(const BoxInput& input, const Platform::Field& field) const {
    if (!IsDate(input))
        return RecordInputBox::ShownText(input, field);
    // A stored value that is null, empty text or no date shows as empty text.
    const std::optional<QDateTime> date = ReadStaffDate(field.Value());
    return date ? Platform::dateText(date->date()) : QString();
}

} // namespace Kavrel
