/*
 * Implements the receipt and payment bill on top of SettlementWindow. It adds the partner-kind
 * box, the partner's running number and the balances before and after the bill. The constructor
 * presets the kind from the bill type's incoming flag and fills both bands around FormCreate. It
 * also gives the customer and supplier datasets the lines' server. The base window then calls the
 * overrides: PartnerChosen loads the chosen partner's row, and ShowNumbers and ShowSaved fill the
 * number and balances. SetEntryEnabled locks the kind box with the rest, KindReady and FocusKind
 * guard a typed kind, and AddPrintValues adds these fields and the phone to the printout.
 */
#include "backoffice/settlement/shoukuan.h"

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

using namespace Platform;

namespace {

const WindowRegistration<TForm24> shoukuanRegistration;

// These codes open the lists with a final true argument, unlike the browse-only codes of TForm49.
constexpr int kPickCustomer = 12;
constexpr int kPickSupplier = 13;

} // namespace

TForm24::TForm24() : SettlementWindow(SettlementFamily::Partner) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form24"));
    ComboBox1 = makeNamed<QComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems({kCustomerKind, kSupplierKind});
    // An incoming bill type starts on 客户, any other on 供应商. This happens before the change signal
    // is connected, so no slot runs yet.
    ComboBox1->setCurrentText(Type().incoming ? kCustomerKind : kSupplierKind);
    SpeedButton9->setText(QStringLiteral("…"));
    SpeedButton9->setToolTip(QStringLiteral("往来单位"));
    Edit3 = namedReadOnlyBox(this, "Edit3");
    Label2 = namedLabel(this, "Label2", QString(), Edit3);
    Edit4 = namedReadOnlyBox(this, "Edit4", QStringLiteral("0.00"));
    Label3 = namedLabel(this, "Label3", QStringLiteral("上欠数："), Edit4);
    Edit6 = namedReadOnlyBox(this, "Edit6", QStringLiteral("0.00"));
    Label4 = namedLabel(this, "Label4", QStringLiteral("累计结欠："), Edit6);
    Label1->setText(QStringLiteral("单号"));
    for (QLineEdit* amount : {Edit4, Edit6}) {
        amount->setAlignment(Qt::AlignRight);
        amount->setMaximumWidth(160);
    }

    TopBand()->insertWidget(0, ComboBox1);
    TotalBand()->addWidget(Label3);
    TotalBand()->addWidget(Edit4);
    TotalBand()->addWidget(Label4);
    TotalBand()->addWidget(Edit6);
    ClientDataSet5 = makeNamed<ClientDataSet>(this, "ClientDataSet5");
    ClientDataSet5->ProviderName = Rules::Providers::kCustomers;
    ClientDataSet6 = makeNamed<ClientDataSet>(this, "ClientDataSet6");
    ClientDataSet6->ProviderName = Rules::Providers::kSuppliers;
    // ClientDataSet1 is read here, before FormCreate, so the base constructor must already have
    // set it.
    for (ClientDataSet* partner : {ClientDataSet5, ClientDataSet6})
        partner->SetRemoteServer(ClientDataSet1->RemoteServer());

    // ComboBox1 was put at index 0 first, so it leads the top band, and FormCreate adds the date
    // and number after it.
    FormCreate();
    // Inserting at count() - 1 places Label2 and then Edit3 just before the band's last item,
    // after what FormCreate added.
    TopBand()->insertWidget(TopBand()->count() - 1, Label2);
    TopBand()->insertWidget(TopBand()->count() - 1, Edit3);
    // Run once by hand so Label2 and the item title match the preset kind. Edit1 is still empty,
    // so nothing is cleared.
    ComboBox1Change();
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm24::ComboBox1Change);
}

QString TForm24::PartnerKind() const {
    return ComboBox1->currentText();
}

void TForm24::ComboBox1Change() {
    // Text typed into the editable box that names no kind yields no labels, and the window is left
    // as it was.
    const std::optional<KindLabels> labels = labelsForKind(ComboBox1->currentText());
    if (!labels)
        return;
    Label2->setText(labels->numberLabel);
    if (labels->itemTitle)
        SetItemTitle(*labels->itemTitle);
    // The partner was chosen from the other kind's list: the save would post to a partner of the same name
    // in this kind's table, and the balances shown are the other one's. He is chosen again.
    if (!Edit1->text().isEmpty() && ComboBox1->currentText() != m_partnerKind) {
        Edit1->clear();
        Edit3->clear();
        Edit4->setText(QStringLiteral("0.00"));
        Edit6->setText(QStringLiteral("0.00"));
    }
}

void TForm24::SpeedButton9Click() {
    const QString kind = ComboBox1->currentText();
    // A typed kind that is neither 客户 nor 供应商 opens no list.
    if (!isPartnerKind(kind) || !Form1())
        return;
    WindowRegistry::Track(this); // the list writes into the window Form24 designates
    KeepPickList(kind == kCustomerKind ? OpenPickList(*Form1(), kPickCustomer, QStringLiteral("客户资料"),
                                                      QStringLiteral("TForm5"), true)
                                       : OpenPickList(*Form1(), kPickSupplier, QStringLiteral("供应商资料"),
                                                      QStringLiteral("TForm3"), true));
}

// Records the kind the partner came from; this is what ComboBox1Change compares against. The name
// is trimmed before the lookup. If the kind is neither 客户 nor 供应商, no row is loaded.
void TForm24::PartnerChosen() {
    const QString kind = ComboBox1->currentText();
    m_partnerKind = kind;
    const QString name = Edit1->text().trimmed();
    if (kind == kSupplierKind)
        OpenQuery(*ClientDataSet6, {QStringLiteral("select * from gonyinshan where 供应商名称 = ?"), {name}});
    else if (kind == kCustomerKind)
        OpenQuery(*ClientDataSet5, {QStringLiteral("select * from neibuzenyuan where 姓名 = ?"), {name}});
}

void TForm24::ShowNumbers(const ShownSettlementNumbers& numbers) {
    SettlementWindow::ShowNumbers(numbers);
    // With no partner number, Edit3 keeps its previous text.
    if (numbers.partnerNumber)
        Edit3->setText(QString::number(*numbers.partnerNumber));
}

void TForm24::SetEntryEnabled(bool enabled) {
    SettlementWindow::SetEntryEnabled(enabled);
    ComboBox1->setEnabled(enabled);
}

void TForm24::ShowSaved(const SettlementBill& bill) {
    Edit3->setText(QString::number(bill.partnerNumber));
    Edit4->setText(amountText(bill.previousBalance));
    Edit6->setText(amountText(bill.balance));
    SettlementWindow::ShowSaved(bill);
}

// Returning false also moves focus to the kind box, so print and preview stop there.
bool TForm24::KindReady() {
    if (isPartnerKind(ComboBox1->currentText()))
        return true;
    FocusKind();
    return false;
}

void TForm24::FocusKind() {
    ComboBox1->setFocus();
}

void TForm24::AddPrintValues(SettlementPrintValues& values) const {
    values.partnerKind = ComboBox1->currentText();
    values.partnerNumber = Edit3->text();
    values.previousBalance = Edit4->text();
    values.balance = Edit6->text();
    // Every kind other than 客户 reads the supplier row. The two tables name their phone column
    // differently. If that dataset is closed or empty, values.phone is left untouched.
    const bool customer = values.partnerKind == kCustomerKind;
    const ClientDataSet* partner = customer ? ClientDataSet5 : ClientDataSet6;
    if (partner->Active() && !partner->IsEmpty())
        values.phone =
            partner->FieldByName(customer ? QStringLiteral("电话") : QStringLiteral("电话号码"))->AsString();
}

TForm24* Form24() {
    return WindowRegistry::Current<TForm24>();
}

} // namespace Kavrel
