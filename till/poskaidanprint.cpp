// The sale window's printing: the print command, the receipt on the printer port "LPT1" and the cash
// drawer. The port's target and code page come from "Pos.ini" [printer].

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"
#include "platform/device/printerlist.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messagebox.h"
#include "till/core/tillconfig.h"
#include "till/core/tillreceipt.h"
#include "till/mima.h"
#include "till/pos.h"
#include "till/poskaidan.h"

namespace Tolvin {

namespace {

const QString kReceiptPort = QStringLiteral("LPT1");

Platform::PrinterPortConfig receiptPort() {
    return Platform::PrinterPortConfig::fromIni(TillIniPath(), kReceiptPort);
}

// The system's printers, or a receipt printer on the port: the drawer pulse and the hand-over slip go
// to the port's printer too, so a receipt printer there is installed whatever the system lists.
bool receiptPrinterInstalled() {
    return !Platform::InstalledPrinters().isEmpty() ||
           Platform::PortHasPrinter(
               Platform::IniFile::readValue(TillIniPath(), QStringLiteral("printer"), kReceiptPort));
}

} // namespace

void TForm9::SpeedButton3Click() {
    // A reprint opens no drawer: the drawer's password (End) would be one question away otherwise.
    const bool reprint = Printed();
    if (reprint &&
        !Platform::questionBox(QStringLiteral("已打印。是否再次打印?"), Platform::kInfoTitle, this))
        return;
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty())
        return;
    if (!receiptPrinterInstalled()) {
        Platform::messageBox(QStringLiteral("系统没有安装打印机!"), QStringLiteral("提示信息!"),
                             Platform::MbIconInformation, this);
        return;
    }
    if (SpeedButton1->isEnabled()) {
        SpeedButton1Click();
        if (SpeedButton1->isEnabled())
            return;
    }
    const bool printed = Button9Click();
    if (!reprint)
        OpenDrawerAfterSale();
    // A receipt the printer never had leaves the sale unprinted.
    if (printed)
        SetPrinted(true);
}

bool TForm9::Button9Click() {
    ReceiptData receipt;
    receipt.titles = ReadTillTitles();
    receipt.printedAt = QDateTime::currentDateTime();
    receipt.customer = Edit2->text();
    receipt.cashier = m_main.CurrentOperator();
    receipt.billNumber = Edit1->text();
    Platform::ForEachRow(*ClientDataSet1, [&] {
        const auto field = [this](const char* name) {
            return ClientDataSet1->FieldByName(QString::fromUtf8(name));
        };
        const bool package = field("附加数量")->AsFloat() > 0;
        receipt.lines.append({field("编号")->AsString(), field("名称")->AsString(),
                              field("领取数量")->AsFloat(), field("单价")->AsFloat(),
                              field("金额")->AsFloat(),
                              package ? field("单位")->AsString().trimmed() : QString()});
    });
    receipt.totalQuantity = Edit4->text();
    receipt.due = Edit6->text();
    if (m_return) {
        const Platform::NumberText paidOut = Platform::ReadNumberText(Edit7->text());
        if (paidOut.isNumber())
            receipt.paidOut = Platform::formatFloat(QStringLiteral("0.00"), paidOut.value);
    } else if (const Platform::NumberText tendered = Platform::ReadNumberText(Edit13->text());
               tendered.isNumber()) {
        Edit13->setText(Platform::formatFloat(QStringLiteral("0.00"), tendered.value));
        receipt.tendered = Edit13->text();
    }
    receipt.change = Edit14->text();

    const Platform::PrinterPortConfig port = receiptPort();
    QString error;
    if (Platform::WriteToPort(port, Platform::PortMode::Text, TillReceiptText(receipt, port.codePage),
                              &error))
        return true;
    Platform::warningBox(QStringLiteral("小票打印失败：%1").arg(error), Platform::kInfoTitle, this);
    return false;
}

void TForm9::Button14Click() {
    if (!Platform::WriteToPort(receiptPort(), Platform::PortMode::Raw, kDrawerPulse))
        Platform::plainBox(QStringLiteral("开钱箱失败"), this);
}

void TForm9::OpenDrawerAfterSale() {
    QString error;
    m_notice.clear();
    if (!Platform::WriteToPort(receiptPort(), Platform::PortMode::Raw, kDrawerPulse, &error))
        m_notice = QStringLiteral("开钱箱失败：%1").arg(error);
    ShowHint();
}

void TForm9::OpenDrawerAfterPassword() {
    TForm6 dialog(*this, m_main);
    Platform::execDialog(dialog);
}

} // namespace Tolvin
