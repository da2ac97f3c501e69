/*
 * Builds what a settlement bill's print hands its template: for each family, a fixed list of
 * field-name pairs for the lines and another for the header, the title, and the header row filled
 * through FillPrintHeader from the window's values. The lists are function-local statics, so every
 * call for a family returns the same list. The Partner family gets the longer lists. ItemType gets
 * short ones, in which the partner-name column reaches templates under the name of the income or
 * expense type.
 */
#include "backoffice/settlement/core/settlementtemplate.h"

#include "backoffice/bills/core/printheader.h"

namespace Kavrel {

namespace {

// A field templates know under its own dataset name: both halves of the pair hold the same text.
std::pair<QString, QString> same(const char* name) {
    return {QString::fromUtf8(name), QString::fromUtf8(name)};
}

// A renamed field: the first half is the dataset field, the second the name the template uses, so
// 金额 is offered as jinhe.
std::pair<QString, QString> as(const char* name, const char* templateName) {
    return {QString::fromUtf8(name), QString::fromUtf8(templateName)};
}

} // namespace

const TemplateFields& settlementLineFields(SettlementFamily family) {
    static const TemplateFields partner{same("行号"),     same("日期"),        same("单号"), same("客户单号"),
                                        same("收款项目"), as("金额", "jinhe"), same("备注"), same("客户名"),
                                        same("单据类型"), same("客户类型")};
    // Income and expense lines carry no partner number or kind, and their item and partner-name
    // fields reach templates as 项目 and 收支类型.
    static const TemplateFields itemType{same("行号"),
                                         same("日期"),
                                         same("单号"),
                                         as("收入项目", "项目"),
                                         as("金额", "jinhe"),
                                         same("备注"),
                                         as("客户名", "收支类型")};
    return family == SettlementFamily::Partner ? partner : itemType;
}

const TemplateFields& settlementHeaderFields(SettlementFamily family) {
    static const TemplateFields partner{
        as("客户", "客户名称"), same("单据号"),   same("客户单号"),   same("日期"),       same("人民币大写"),
        same("合计金额"),       same("上结欠"),   same("本次收款"),   same("累计结欠"),   same("操作员"),
        same("客户电话"),       same("优惠金额"), same("供应商电话"), same("供应商名称"), same("本次付款")};
    static const TemplateFields itemType{as("客户", "收支类型"), same("单据号"),   same("日期"),
                                         same("人民币大写"),     same("合计金额"), same("操作员")};
    return family == SettlementFamily::Partner ? partner : itemType;
}

QString settlementPrintTitle(const QString& headerLine, const SettlementType& type) {
    // The brackets come even with an empty header line, giving "[费用单]" for an expense bill.
    return headerLine + QLatin1Char('[') + type.caption + QLatin1Char(']');
}

void FillSettlementPrintHeader(Platform::ClientDataSet& header, const SettlementPrintValues& values) {
    Rules::BillHeader bill;
    // values.type must be set: it is dereferenced here, unlike its null default.
    bill.billType = values.type->caption;
    bill.partnerKind = values.partnerKind;
    bill.partner = values.partner;
    bill.billNumber = values.billNumber;
    bill.partnerNumber = values.partnerNumber.toInt();
    bill.billDate = values.billDate;
    bill.operatorName = values.operatorName;
    bill.total = values.total.toDouble();
    bill.received = bill.total; // 本次收款 or 本次付款: the bill settles its whole total
    bill.balance = values.balance.toDouble();
    // The previous balance and the phone travel as the partner row. For income and expense bills
    // they stay empty, so the row carries 0.0 and an empty phone.
    FillPrintHeader(header, bill, PrintPartnerRow{values.previousBalance.toDouble(), values.phone});
}

} // namespace Kavrel
