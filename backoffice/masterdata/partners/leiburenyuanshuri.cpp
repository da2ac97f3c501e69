/*
 * Configures the customer input box TForm6. CustomerBoxConfig starts from the partner inputs,
 * inserts a salesman choice, and appends the price class, discount, credit limit and due date. It
 * checks the name through the khedit procedure and forbids renaming the retail customer. The
 * salesman list comes from a callback that TForm6 binds to its list's server, and StoredValue
 * turns the price class text into its stored form.
 */
#include "backoffice/masterdata/partners/leiburenyuanshuri.h"

#include "backoffice/masterdata/core/columnvalues.h"
#include "backoffice/masterdata/core/priceclass.h"
#include "backoffice/masterdata/partners/partnerinputs.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/membership/retailcustomer.h"
#include "rules/providers/catalogue.h"

#include <QCollator>
#include <QDate>
#include <QKeyEvent>
#include <QPushButton>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {
const QString kPriceClass = u"销价类型"_s;
}

QStringList StaffNames(Platform::AppServer* server) {
    QStringList names =
        ColumnValues(server, Rules::Providers::kStaff, {u"Select * from yuangon"_s, {}}, u"姓名"_s);
    // Names are sorted with a Chinese-locale collator, so the drop-down follows Chinese collation
    // rather than code-point order.
    QCollator collator(QLocale::Chinese);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

RecordBoxConfig CustomerBoxConfig(std::function<QStringList()> salesmen) {
    RecordBoxConfig config;
    config.caption = u"客户资料输入框"_s;
    BoxInput salesman{u"对应业务员"_s, u"业务员"_s, InputKind::Choice};
    // The drop-down holds a function rather than a fixed list; TForm6 passes one that reads the
    // staff names from the server.
    salesman.dropDown = std::move(salesmen);
    BoxInput priceClass{u"销价类型"_s, kPriceClass, InputKind::Choice};
    priceClass.items = QStringList{u"零售价"_s, u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s};
    priceClass.initial = u"零售价"_s;
    priceClass.keepAfterAdd = true;
    BoxInput discount{u"折扣"_s, u"折扣"_s, InputKind::Number, {}, u"0"_s, true};
    discount.note = u"%(设为零无折扣)"_s;
    BoxInput credit{u"信用额度"_s, u"信用额度"_s, InputKind::Number, {}, u"0"_s, true};
    // A new customer is due today unless the clerk gives a date: the overdue list then names him once he
    // owes. A customer stored without a date shows none.
    BoxInput deadline{
        u"收款期限"_s, u"huankuanriqi"_s, InputKind::Date, {}, Platform::dateText(QDate::currentDate()), true,
        false};
    config.inputs = PartnerInputs(u"编号"_s, u"姓名"_s, u"电话"_s);
    // Inserted at the position kAfterBankInput, so the salesman sits inside the partner inputs
    // rather than at the end with the inputs appended next.
    config.inputs.insert(kAfterBankInput, salesman);
    config.inputs << priceClass << discount << credit << deadline;
    config.duplicates = {
        {u"姓名"_s, std::make_shared<ProcedureDuplicateCheck>(u"khedit"_s), u"客户名称已存在!，请重输!"_s}};
    config.required = {{u"编号"_s, u"客户编号不能为空!"_s}, {u"姓名"_s, u"客户名称不能为空!"_s}};
    // The till finds the retail customer by its name: renamed, it would be as gone as deleted.
    config.kept = {{u"姓名"_s, Rules::kRetailCustomer, u"零售客户是前台销售使用的客户，不能改名!"_s}};
    config.pinyinFrom = u"姓名"_s;
    config.pinyinTo = u"拼音码"_s;
    config.afterEditSave = AfterEditSave::DisableSave;
    config.f6SavesWhileDisabled = true;
    return config;
}

TForm6::TForm6(const BoxTarget& target) : RecordInputBox(target) {
    setObjectName(u"Form6"_s);
    // The server comes from the target's rows and is captured by value in the callback, so the
    // staff names are read each time the callback runs.
    Platform::AppServer* server = target.rows->RemoteServer();
    Setup(CustomerBoxConfig([server] { return StaffNames(server); }));
}

QVariant TForm6::StoredValue(const BoxInput& input, const QString& text) const {
    // The price class goes through PriceClassStored instead of being stored as its shown text; all
    // other inputs use the base conversion.
    if (input.field == kPriceClass)
        return PriceClassStored(text);
    return RecordInputBox::StoredValue(input, text);
}

} // namespace Kavrel
