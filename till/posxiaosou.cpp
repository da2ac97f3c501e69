/*
 * The hand-over dialog lays out its labels, amount box and buttons in code, fills them from the
 * shift figures read through its own data set each time it shows, and on 交班 hands the shift over,
 * refills the labels with the figures that hand-over returns, prints them and marks the main
 * window. The printout is built from the label texts, so 打印 always sends what the labels show at
 * that moment. The hidden Edit2 carries the amount due to the question and the hand-over call.
 */
#include "till/posxiaosou.h"

#include "platform/dataset/clientdataset.h"
#include "platform/device/printerport.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/bills/postingvalues.h"
#include "till/core/handover.h"
#include "till/core/tender.h"
#include "till/core/tillconfig.h"
#include "till/pos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Tolvin {

namespace {

// The separator line of 32 dashes, shown by Label13, Label14 and Label15.
const QString kHandoverRule = QString(32, u'-');

} // namespace

// The dialog is a child of the main window and keeps a reference to it for the operator, the
// socket connection and the Tag it writes on hand-over.
TForm2::TForm2(TForm1& mainWindow) : QDialog(&mainWindow), m_main(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("交班"));
    setFixedSize(277, 421);
    auto* panel = Platform::makeNamed<QWidget>(this, "Panel1");
    panel->setAutoFillBackground(true);
    // The selector names Panel1, so the white background stays on the panel itself while every
    // label on it is blue.
    panel->setStyleSheet(QStringLiteral("QWidget#Panel1 { background: white; } QLabel { color: blue; }"));
    auto* lines = new QVBoxLayout(panel);
    // Each call makes a named label and appends it to the one column, so the order of the calls
    // below is the order on screen.
    const auto label = [panel, lines](const char* name, const QString& text) {
        auto* l = Platform::makeNamed<QLabel>(panel, name, text);
        lines->addWidget(l);
        return l;
    };
    Label13 = label("Label13", kHandoverRule);
    Label1 = label("Label1", QStringLiteral("收银员："));
    Label2 = label("Label2", QStringLiteral("打印日期："));
    Label3 = label("Label3", QStringLiteral("当班时间从："));
    Label5 = label("Label5", QStringLiteral("至："));
    Label14 = label("Label14", kHandoverRule);
    Label6 = label("Label6", QStringLiteral("开单张数："));
    Label4 = label("Label4", QStringLiteral("当班时钱箱金额："));
    Label7 = label("Label7", QStringLiteral("Pos销售金额："));
    Label8 = label("Label8", QStringLiteral("实收金额："));
    Label9 = label("Label9", QStringLiteral("Pos退货金额："));
    Label10 = label("Label10", QStringLiteral("实付金额："));
    Label11 = label("Label11", QStringLiteral("应交金额："));
    auto* handedIn = new QHBoxLayout();
    // The handed-in caption and Edit1 share one row, and Edit1 takes the spare width.
    Label16 = Platform::makeNamed<QLabel>(panel, "Label16", QStringLiteral("实交金额："));
    Edit1 = Platform::makeNamed<QLineEdit>(panel, "Edit1");
    handedIn->addWidget(Label16);
    handedIn->addWidget(Edit1, 1);
    lines->addLayout(handedIn);
    Label15 = label("Label15", kHandoverRule);
    Label12 = label("Label12", QStringLiteral("收银员签名："));
    Edit2 = Platform::makeNamed<QLineEdit>(panel, "Edit2");
    // Never shown; ShowFigures writes the amount due into it and SpeedButton1Click reads it back.
    Edit2->hide();

    auto* buttons = new QHBoxLayout();
    const auto button = [panel, buttons](const char* name, const QString& caption) {
        auto* b = Platform::namedToolButton(panel, name, caption);
        buttons->addWidget(b);
        return b;
    };
    SpeedButton2 = button("SpeedButton2", QStringLiteral("打印"));
    SpeedButton1 = button("SpeedButton1", QStringLiteral("交班"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("取消"));
    lines->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    // Both the figures read on show and the hand-over go through this data set over the main
    // window's connection.
    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->SetRemoteServer(m_main.SocketConnection1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm2::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm2::SpeedButton3Click);
    // One preview serves the whole dialog: the first handler sees window keys (Escape), the second
    // the amount box's keys; a handler returning true drops the key.
    new Platform::KeyPreview(
        this, [this](QKeyEvent& key) { return FormKeyDown(key); },
        [this](QKeyEvent& key) { return Edit1KeyPress(key); });
}

// Runs on every show, so the figures are read afresh each time the dialog opens.
void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Platform::runGuarded([this] { FormActivate(); });
}

void TForm2::FormActivate() {
    const QString cashier = m_main.CurrentOperator();
    Label1->setText(QStringLiteral("收银员:") + cashier);
    const QDateTime now = QDateTime::currentDateTime();
    // The one `now` goes to both the read and the display, so the figures and the dates shown
    // belong to the same moment.
    const ShiftFigures f = ReadShiftFigures(*ClientDataSet1, cashier, now);
    ShowFigures(f, now);
    Edit1->setText(f.due);
    // The amount the cashier counted replaces the amount due shown: typed after it, his digits were
    // appended to it ("128.10" and 120 gave "128.10120").
    Edit1->setFocus();
    Edit1->selectAll();
}

void TForm2::ShowFigures(const ShiftFigures& f, const QDateTime& now) {
    Label2->setText(QStringLiteral("打印日期:") + Rules::billDateText(now));
    Label3->setText(QStringLiteral("当班日期从:") + f.start);
    Label5->setText(QStringLiteral("至:") + Rules::billDateText(now));
    Label6->setText(QStringLiteral("开单张数:") + f.bills);
    Label4->setText(QStringLiteral("当班时钱箱金额:") + f.drawer);
    Label7->setText(QStringLiteral("Pos销售金额:") + f.sales);
    Label8->setText(QStringLiteral("实收金额:") + f.received);
    Label9->setText(QStringLiteral("Pos退货金额:") + f.returns);
    Label10->setText(QStringLiteral("实付金额:") + f.paidOut);
    Label11->setText(QStringLiteral("应交金额:") + f.due);
    Edit2->setText(f.due);
}

void TForm2::SpeedButton1Click() {
    // A refused question leaves the dialog open and the shift untouched.
    if (!Platform::questionBox(HandoverQuestion(Edit2->text(), Edit1->text()), Platform::kInfoTitle, this))
        return;
    // The slip shows what was handed over, and when: a sale stored on the cashier's other till since the
    // window opened is in it, as in 班别查询, and 打印日期 is the moment of the hand-over, as 至 is.
    const QDateTime now = QDateTime::currentDateTime();
    // The labels are refilled before printing because SpeedButton2Click prints from the label
    // texts, not from these figures.
    ShowFigures(HandOverShift(*ClientDataSet1, m_main.CurrentOperator(), now, Edit2->text(), Edit1->text()),
                now);
    // A failed print only warns, so the Tag is still set and the dialog still closes.
    SpeedButton2Click();
    m_main.Tag = HandoverDone;
    accept();
}

// A printout the printer never had is said (the cashier keeps the figures on screen); the hand-over goes
// on without it.
void TForm2::SpeedButton2Click() {
    // The port settings are read from the till's ini file on each print, under the LPT1 entry.
    const Platform::PrinterPortConfig port =
        Platform::PrinterPortConfig::fromIni(TillIniPath(), QStringLiteral("LPT1"));
    // The lines go out with their captions, in screen order: Label6 comes before Label4 as it does
    // in the column.
    const QStringList shift{Label1->text(), Label2->text(), Label3->text(), Label5->text()};
    const QStringList figures{Label6->text(), Label4->text(),  Label7->text(), Label8->text(),
                              Label9->text(), Label10->text(), Label11->text()};
    QString error;
    if (!Platform::WriteToPort(
            port, Platform::PortMode::Text,
            HandoverPrintout(ReadTillTitles().title1, shift, figures, Edit1->text(), port.codePage), &error))
        Platform::warningBox(QStringLiteral("交班单打印失败：%1").arg(error), Platform::kInfoTitle, this);
}

void TForm2::SpeedButton3Click() {
    reject();
}

bool TForm2::FormKeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape)
        return false;
    SpeedButton3Click();
    return true;
}

// Filters only while Edit1 has focus; Return and Enter pass through, and any key IsAmountKey
// refuses is dropped.
bool TForm2::Edit1KeyPress(QKeyEvent& key) {
    if (QApplication::focusWidget() != Edit1 || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return false;
    return !IsAmountKey(key.key(), key.text(), key.modifiers());
}

} // namespace Tolvin
