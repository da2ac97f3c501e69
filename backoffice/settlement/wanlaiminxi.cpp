/*
 * Shows one partner ledger, customer or supplier, chosen once from the main window's FormModeTag
 * when the window is built. Both ledger datasets are created, but only m_shown is ever queried and
 * displayed. Typing a name reloads that name's rows and widens the date pickers to cover them. 查询
 * searches by name, bill number and dates, and the name button opens the ledger's own pick list.
 */
#include "backoffice/settlement/wanlaiminxi.h"

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

using namespace Platform;

namespace {

const WindowRegistration<TForm32> wanlaiminxiRegistration;

QList<ListField> customerLedgerFields() {
    const QString money = QStringLiteral("0.00");
    QList<ListField> fields{
        {QStringLiteral("客户名称"), {}, FieldType::Text, 30, 10},
        {QStringLiteral("单据编号"), {}, FieldType::Text, 20, 18},
        {QStringLiteral("客户单号"), {}, FieldType::Text, 10, 8},
        {QStringLiteral("日期"), {}, FieldType::Text, 20, 11},
        {QStringLiteral("此单金额"), {}, FieldType::Float, 0, 8, true, money},
        {QStringLiteral("此单实收"), {}, FieldType::Float, 0, 8, true, money},
    };
    // F1 to F3 are kept in the dataset but hidden, still formatted as money.
    for (const char* hidden : {"F1", "F2", "F3"})
        fields.append({QString::fromLatin1(hidden), {}, FieldType::Float, 0, 8, false, money});
    fields.append({
        {QStringLiteral("F4"), QStringLiteral("上欠数"), FieldType::Float, 0, 8, true, money},
        {QStringLiteral("F5"), QStringLiteral("累计结欠"), FieldType::Float, 0, 8, true, money},
        {QStringLiteral("单据类型"), {}, FieldType::Text, 20, 10},
        {QStringLiteral("销售金额"), {}, FieldType::Float, 0, 8, true, money},
        {QStringLiteral("销退金额"), {}, FieldType::Float, 0, 8, true, money},
        {QStringLiteral("实收金额"), {}, FieldType::Float, 0, 8, true, money},
    });
    return fields;
}

// The supplier ledger's grid keeps the type's default width where none is given, and shows 进货金额 and
// 进退金额 unformatted.
QList<ListField> supplierLedgerFields() {
    const QString money = QStringLiteral("0.00");
    QList<ListField> fields{
        {QStringLiteral("供应商名称"), {}, FieldType::Text, 30, 15},
        {QStringLiteral("单据编号"), {}, FieldType::Text, 20, 15},
        {QStringLiteral("供应商单号"), {}, FieldType::Text, 10},
        {QStringLiteral("日期"), {}, FieldType::Text, 20, 11},
        {QStringLiteral("此单金额"), {}, FieldType::Float, 0, 0, true, money},
        {QStringLiteral("此单实付"), {}, FieldType::Float, 0, 0, true, money},
    };
    // Unlike the customer ledger, these hidden fields get no money format.
    for (const char* hidden : {"F1", "F2", "F3"})
        fields.append({QString::fromLatin1(hidden), {}, FieldType::Float, 0, 0, false});
    fields.append({
        {QStringLiteral("F4"), QStringLiteral("上欠数"), FieldType::Float, 0, 8, true, money},
        {QStringLiteral("F5"), QStringLiteral("累计结欠"), FieldType::Float, 0, 0, true, money},
        {QStringLiteral("单据类型"), {}, FieldType::Text, 20, 10},
        {QStringLiteral("进货金额"), {}, FieldType::Float},
        {QStringLiteral("进退金额"), {}, FieldType::Float},
        {QStringLiteral("实付金额"), {}, FieldType::Float, 0, 0, true, money},
    });
    return fields;
}

// The ledger of the menu item that opens the window; it is the window's mode for good.
const AccountLedger& ledgerOfMenuCode() {
    // When there is no main window, code 0 is used.
    return accountLedgerByCode(Form1() ? Form1()->FormModeTag : 0);
}

} // namespace

// The constructor calls ledgerOfMenuCode twice, so the caption and m_ledger both come from the
// FormModeTag present during construction.
TForm32::TForm32() : RangeListWindow(ledgerOfMenuCode().caption), m_ledger(&ledgerOfMenuCode()) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form32"));
    ClientDataSet1 = AddDataSet("ClientDataSet1", accountLedger(Rules::PartnerLedger::Customer).provider,
                                customerLedgerFields());
    ClientDataSet2 = AddDataSet("ClientDataSet2", accountLedger(Rules::PartnerLedger::Supplier).provider,
                                supplierLedgerFields());
    // The other dataset stays closed. Every later query and the grid use m_shown only.
    m_shown = m_ledger->kind == Rules::PartnerLedger::Customer ? ClientDataSet1 : ClientDataSet2;

    SpeedButton1 = namedToolButton(Panel1, "SpeedButton1", m_ledger->nameColumn);
    Edit1 = makeNamed<QLineEdit>(Panel1, "Edit1");
    Edit1->setMinimumWidth(160);
    SpeedButton2 = namedToolButton(Panel1, "SpeedButton2", QStringLiteral("单据编号"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    Edit2 = makeNamed<QLineEdit>(Panel1, "Edit2");
    Edit2->setMinimumWidth(160);
    // The nullptr leaves out the 至 label between groups that the other range lists place there.
    LayOut({SpeedButton1, Edit1, SpeedButton2, Edit2}, nullptr, {});
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm32::SpeedButton1Click);
    // Each edit of the name reruns a query, while the bill number searches only on Enter.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm32::Edit1Change);
    SearchOnEnter(Edit2);

    ShowList(m_shown, {m_ledger->printTitle, m_ledger->moneyTitles, true});
    SpeedButton4Click();
}

void TForm32::SpeedButton4Click() {
    // The filter order here is name, number, from-date, to-date, which differs from
    // CashDetailQuery's order.
    OpenQuery(*m_shown, LedgerSearchQuery(*m_ledger, {Edit1->text(), Edit2->text(), DateTimePicker1->date(),
                                                      DateTimePicker2->date()}));
}

void TForm32::Edit1Change() {
    // Clearing the name keeps the rows and dates already shown.
    if (Edit1->text().isEmpty())
        return;
    OpenQuery(*m_shown, LedgerNameQuery(*m_ledger, Edit1->text()));
    QStringList days;
    // Reads the 日期 text of every loaded row, in the order the query returned them.
    const int dateColumn = m_shown->FieldByName(QStringLiteral("日期"))->Index();
    for (int row = 0; row < m_shown->RecordCount(); ++row)
        days << m_shown->ValueAt(row, dateColumn).toString();
    // A 查询 that follows covers every row shown: a range from the first row's day to the last's came out
    // reversed after a bill dated back, and found nothing.
    const std::optional<LedgerDays> span = LedgerSpan(days);
    // With no span, for example when the name has no rows, the pickers keep their dates. Rows
    // dated the 5th, 9th and 2nd give a span from the 2nd to the 9th.
    if (!span)
        return;
    DateTimePicker1->setDate(span->first);
    DateTimePicker2->setDate(span->last);
}

void TForm32::SpeedButton1Click() {
    if (!Form1())
        return;
    // Tracked again, so that Form32() names this window when the list writes back.
    WindowRegistry::Track(this); // the list writes into the window Form32 designates
    OpenPickList(*Form1(), m_ledger->pickCode, m_ledger->listCaption, m_ledger->listClass);
}

TForm32* Form32() {
    return WindowRegistry::Current<TForm32>();
}

} // namespace Kavrel
