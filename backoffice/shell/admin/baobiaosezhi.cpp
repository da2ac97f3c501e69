/*
 * Edits the four report header and footer lines kept in the single baobiao row. The dataset
 * fetches only A1 to A4 when the dialog is built, and each show copies the first row into the four
 * edits. 设 置 writes all four back and applies them, and the dialog closes only when the server
 * accepts the change. Enter moves the focus down the edits to the button.
 */
#include "backoffice/shell/admin/baobiaosezhi.h"

#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/windowregistry.h"
#include "forms/dialogform.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {
const WindowRegistration<TForm20> baobiaosezhiRegistration;
// The column names are in the same order as Edit1 to Edit4, so index i pairs an edit with its
// column in both FormActivate and BitBtn1Click.
const QStringList kLines{u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s};
} // namespace

TForm20::TForm20(QWidget* owner) : QDialog(owner) {
    WindowRegistry::Track(this);
    setObjectName(u"Form20"_s);
    setWindowTitle(u"表头表尾设置"_s);

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->ProviderName = Rules::Providers::kCounters;
    ClientDataSet1->CommandText = u"Select A1, A2, A3, A4 from baobiao"_s;
    ClientDataSet1->SetRemoteServer(ServerFor(this)); // the owning window's right

    auto* form = new QFormLayout;
    // Pointers to the member pointers let the loop create each edit and store it in its own field.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const QStringList labels{u"表头第一行"_s, u"表头第二行"_s, u"表尾第一行"_s, u"表尾第二行"_s};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = Platform::makeNamed<QLineEdit>(this, u"Edit%1"_s.arg(i + 1));
        (*edits[i])->setMinimumWidth(320);
        form->addRow(labels[i], *edits[i]);
    }
    BitBtn1 = Platform::makeNamed<QPushButton>(this, "BitBtn1", u"设 置"_s);
    BitBtn2 = Platform::makeNamed<QPushButton>(this, "BitBtn2", u"退 出"_s);
    // With auto-default off, Enter never presses a button by itself; FormKeyDown decides what
    // Enter does.
    for (QPushButton* button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm20::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    ClientDataSet1->Open();
}

void TForm20::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show reloads the stored lines, so text typed in a cancelled showing does not survive.
    FormActivate();
}

void TForm20::FormActivate() {
    // Only the first row is read; the table is treated as holding one row.
    ClientDataSet1->First();
    const QList<QLineEdit*> edits{Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(ClientDataSet1->FieldByName(kLines[i])->AsString());
    Edit1->setFocus();
}

// Enter walks the four lines to 设 置, and there presses it.
bool TForm20::FormKeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    if (Forms::PressFocusedButton(this, key))
        return true;
    const QList<QWidget*> order{Edit1, Edit2, Edit3, Edit4, BitBtn1};
    const qsizetype at = order.indexOf(focusWidget());
    // Focus outside the list, or on 设 置 when it was not pressed, leaves the key unhandled. For
    // example, focus on Edit2 (index 1) moves to Edit3 (index 2).
    if (at < 0 || at == order.size() - 1)
        return false;
    order[at + 1]->setFocus();
    return true;
}

// All four lines are written as typed, unchanged ones too.
void TForm20::BitBtn1Click() {
    const QList<QLineEdit*> edits{Edit1, Edit2, Edit3, Edit4};
    ClientDataSet1->First();
    // The existing first row is edited in place. After Post, ApplyUpdates(-1) sends the change,
    // and a count above zero means the server refused it.
    ClientDataSet1->Edit();
    for (int i = 0; i < 4; ++i)
        ClientDataSet1->FieldByName(kLines[i])->SetAsString(edits[i]->text());
    ClientDataSet1->Post();
    if (ClientDataSet1->ApplyUpdates(-1) > 0) {
        // Only the first refusal is shown, and the dialog stays open with the typed text.
        Platform::warningBox(Platform::RefusalForUser(ClientDataSet1->UpdateErrors().first().message),
                             Platform::kInfoTitle, this);
        return;
    }
    accept();
}

} // namespace Kavrel
