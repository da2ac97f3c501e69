/*
 * TForm53 edits the stock upper and lower limits of the row its owner's ClientDataSet1 is on, and
 * borrows that dataset's remote server for its own queries. The owner's ClientDataSet18 and
 * ComboBox2 supply the warehouse list and the starting warehouse. Picking a warehouse reloads the
 * figures through ReadStockFigures. 确定 or F6 writes the limits through WriteStockLimits and
 * refreshes the owner's rows, and 上一记录 and 下一记录 move the owner's cursor and reload the boxes.
 */
#include "backoffice/masterdata/pricing/shezhishanxiaxian.h"

#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

// Order matters: entry i labels Edit(i+1) and is the owner column LoadRow reads into it, so 名称 is
// Edit2, and 库存上限 and 库存下限 are Edit6 and Edit7.
const QStringList kRowFields = {u"编号"_s,     u"名称"_s,     u"库存数量"_s, u"进货均价"_s,
                                u"库存金额"_s, u"库存上限"_s, u"库存下限"_s};

} // namespace

TForm53::TForm53(QWidget* owner) : QDialog(owner), ClientDataSet1(new ClientDataSet(this)), m_owner(owner) {
    setObjectName(u"Form53"_s);
    setWindowTitle(u"设置库存上下限"_s);
    auto* form = new QFormLayout;
    // Digits and dots only, so a minus sign cannot be typed; Edit2 (名称) gets no validator.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), this);
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    for (int i = 0; i < 7; ++i) {
        *edits[i] = Platform::makeNamed<QLineEdit>(this, u"Edit%1"_s.arg(i + 1));
        form->addRow(kRowFields[i], *edits[i]);
    }
    for (QLineEdit* edit : {Edit1, Edit3, Edit4, Edit5, Edit6, Edit7})
        edit->setValidator(numbers);
    ComboBox1 = Platform::makeNamed<QComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    // Row index 2 puts the warehouse box after 编号 and 名称 and before 库存数量.
    form->insertRow(2, u"选择仓库"_s, ComboBox1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& target, const char* name, const QString& caption,
                      void (TForm53::*slot)()) {
        target = Platform::makeNamed<QPushButton>(this, name, caption);
        target->setAutoDefault(false);
        connect(target, &QPushButton::clicked, this, slot);
        buttons->addWidget(target);
    };
    button(Button1, "Button1", u"确定[F6]"_s, &TForm53::Button1Click);
    button(Button3, "Button3", u"上一记录"_s, &TForm53::Button3Click);
    button(Button4, "Button4", u"下一记录"_s, &TForm53::Button4Click);
    button(Button2, "Button2", u"取消"_s, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
    connect(ComboBox1, &QComboBox::textActivated, this, &TForm53::ComboBox1Change);

    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    if (ClientDataSet* rows = StockRows())
        ClientDataSet1->SetRemoteServer(rows->RemoteServer());
    ClientDataSet1->ProviderName = Rules::Providers::kAnySql;
    LoadWarehouses();
    LoadRow();
    Edit6->setFocus();
}

ClientDataSet* TForm53::StockRows() const {
    // Looked up by object name on every call, so it returns null when there is no owner or the
    // owner has no such child.
    return m_owner ? m_owner->findChild<ClientDataSet*>(u"ClientDataSet1"_s) : nullptr;
}

void TForm53::LoadWarehouses() {
    auto* warehouses = m_owner ? m_owner->findChild<ClientDataSet*>(u"ClientDataSet18"_s) : nullptr;
    auto* box = m_owner ? m_owner->findChild<QComboBox*>(u"ComboBox2"_s) : nullptr;
    ComboBox1->clear();
    ComboBox1->addItem(Rules::kAllWarehouses);
    if (warehouses) {
        warehouses->Close();
        warehouses->CommandText = u"Select * from chancu "_s;
        warehouses->Open();
        for (warehouses->First(); !warehouses->Eof(); warehouses->Next())
            ComboBox1->addItem(warehouses->FieldByName(u"仓库名称"_s)->AsString());
    }
    // setCurrentText does not emit textActivated, so this choice does not run ComboBox1Change.
    ComboBox1->setCurrentText(box ? box->currentText() : Rules::kAllWarehouses);
}

void TForm53::LoadRow() {
    ClientDataSet* rows = StockRows();
    QLineEdit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    for (int i = 0; i < 7; ++i) {
        const Platform::Field* field = rows ? rows->FindField(kRowFields[i]) : nullptr;
        // A column the rows lack leaves its box empty.
        edits[i]->setText(field ? field->AsString() : QString());
    }
    // RecNo counts from 1: on row 1 of 5 only 下一记录 is enabled, on row 5 of 5 only 上一记录; without
    // rows both are disabled.
    Button3->setEnabled(rows && rows->RecNo() > 1);
    Button4->setEnabled(rows && rows->RecNo() < rows->RecordCount());
}

void TForm53::ComboBox1Change() {
    // Keyed by the name in Edit2 and the chosen warehouse; boxes 3 to 7 are overwritten, so limits
    // typed before a warehouse change are lost.
    const Rules::StockFigures figures =
        Rules::ReadStockFigures(*ClientDataSet1, Edit2->text(), ComboBox1->currentText());
    Edit3->setText(figures.quantity);
    Edit4->setText(figures.averagePrice);
    Edit5->setText(figures.amount);
    Edit6->setText(figures.upper);
    Edit7->setText(figures.lower);
}

void TForm53::Button1Click() {
    const QString refused = Rules::WriteStockLimits(*ClientDataSet1, Edit6->text(), Edit7->text(),
                                                    Edit2->text(), ComboBox1->currentText());
    // A refusal leaves 确定 enabled and refreshes nothing.
    if (!refused.isEmpty()) {
        Platform::informationBox(refused, u"提示信息!"_s, this);
        return;
    }
    if (ClientDataSet* rows = StockRows()) {
        try {
            rows->Refresh();
        } catch (const Platform::DataError&) {
            // the limits are written; the stock window shows its rows as they were
        }
    }
    // Only the button is disabled: keyPressEvent calls Button1Click directly, so F6 still writes.
    Button1->setEnabled(false);
}

// Reloading the warehouses returns the selection to the owner's ComboBox2 text; 确定 is then enabled
// again for the new row.
void TForm53::Move(int distance) {
    if (ClientDataSet* rows = StockRows())
        rows->MoveBy(distance);
    LoadWarehouses();
    LoadRow();
    Button1->setEnabled(true);
}

void TForm53::Button3Click() {
    Move(-1);
}

void TForm53::Button4Click() {
    Move(1);
}

// Enter goes from 库存上限 (and 名称) to 库存下限, from every other box to 确定, and on 确定 writes.
void TForm53::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6) {
        Button1Click();
        return;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    // click() does nothing on a disabled button, so after a write, Enter on 确定 does not write
    // again, while F6 does.
    if (focus == Button1)
        Button1->click();
    else if (focus == Edit2 || focus == Edit6)
        Edit7->setFocus();
    else if (focus == Edit1 || focus == Edit3 || focus == Edit4 || focus == Edit5 || focus == Edit7)
        Button1->setFocus();
    else
        QDialog::keyPressEvent(event);
}

} // namespace Kavrel
