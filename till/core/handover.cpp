/*
 * Runs the shift procedure through the batch-entry provider: in mode "11" it reads the open
 * shift's figures, and in mode "22" it hands the shift over. It also builds the question and the
 * printer bytes of the hand-over. ReadShiftFigures and HandOverShift both build their parameters
 * with ShiftCallParams. Each then reopens the same procedure dataset through runShiftCall and
 * reads the first result row with figuresOf. The procedure dataset is therefore closed and
 * reconfigured on every call.
 */
#include "till/core/handover.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/postingvalues.h"
#include "rules/bills/shiftfigures.h"
#include "rules/providers/catalogue.h"

#include <QStringEncoder>

namespace Tolvin {

using Platform::FieldType;
using Platform::Param;

namespace {

// Appended to the cashier's name in @chaominchen.
const QString kShiftKeyBlanks(30, u' ');

Param shiftText(const char* name, const QString& value) {
    return {QString::fromUtf8(name), FieldType::Text, value};
}

Param shiftNumber(const char* name) {
    return {QString::fromUtf8(name), FieldType::Int, 0};
}

void runShiftCall(Platform::ClientDataSet& procedure, const QList<Param>& params) {
    // The dataset must be closed before its provider and parameters are replaced. The command text
    // is emptied so that nothing left from an earlier use goes with the call.
    procedure.Close();
    procedure.ProviderName = Rules::Providers::kBatchEntry;
    procedure.CommandText.clear();
    procedure.Params() = params;
    procedure.Open();
}

} // namespace

QList<Param> ShiftCallParams(const QString& mode, const QString& cashier, const QDateTime& now,
                             const QString& due, const QString& handedIn) {
    // One moment stands for the entry time, the start date and the end date alike.
    const QString moment = Rules::billDateText(now);
    // Only @jinhe, @jiange and @kazhuantai depend on the arguments; the other texts are fixed and
    // the three numeric parameters are always 0.
    return {Param{QStringLiteral("@RETURN_VALUE"), FieldType::Int, 0, Platform::ParamDirection::ReturnValue},
            shiftText("@kahao1", QStringLiteral("1")),
            shiftText("@kahao2", QStringLiteral("0")),
            shiftText("@minchen", QStringLiteral("0")),
            shiftText("@jinhe", due),
            shiftText("@lurishijian", moment),
            shiftText("@chaominchen", cashier + kShiftKeyBlanks),
            shiftText("@kairiqi", moment),
            shiftText("@jieriqi", moment),
            shiftText("@jiange", handedIn),
            shiftText("@kadenji", QStringLiteral("0")),
            shiftText("@kazhuantai", mode),
            shiftNumber("@zhekon"),
            shiftNumber("@chuzhi"),
            shiftNumber("@jifen")};
}

namespace {

// The figures of the call's row: column1 to column8 by name, column7 unread.
ShiftFigures figuresOf(Platform::ClientDataSet& procedure) {
    // The figures are taken from the first row only.
    procedure.First();
    const auto column = [&procedure](int n) {
        return procedure.FieldByName(QStringLiteral("column%1").arg(n));
    };
    ShiftFigures f;
    f.sales = column(1)->AsString();
    f.received = column(2)->AsString();
    f.returns = column(3)->AsString();
    f.paidOut = column(4)->AsString();
    // The bill count is column5 minus one, with no decimals: 8 shows "7".
    f.bills = Platform::formatFloat(QStringLiteral("0"), column(5)->AsFloat() - 1);
    f.start = column(6)->AsString();
    f.drawer = column(8)->AsString();
    // The amount due is not read from the row but computed from columns 2, 4 and 8, then shown
    // with two decimals.
    f.due = Platform::formatFloat(
        QStringLiteral("0.00"),
        Rules::ShiftAmountDue(column(2)->AsFloat(), column(4)->AsFloat(), column(8)->AsFloat()));
    return f;
}

} // namespace

ShiftFigures ReadShiftFigures(Platform::ClientDataSet& procedure, const QString& cashier,
                              const QDateTime& now) {
    // Mode "11" leaves the amount due and the amount handed in at their default "0".
    runShiftCall(procedure, ShiftCallParams(QStringLiteral("11"), cashier, now));
    return figuresOf(procedure);
}

ShiftFigures HandOverShift(Platform::ClientDataSet& procedure, const QString& cashier, const QDateTime& now,
                           const QString& due, const QString& handedIn) {
    // The amounts go in as the caller's texts, unchanged.
    runShiftCall(procedure, ShiftCallParams(QStringLiteral("22"), cashier, now, due, handedIn));
    return figuresOf(procedure);
}

QString HandoverQuestion(const QString& due, const QString& handedIn) {
    return QStringLiteral("应交金额:%1\n实交金额：%2\n\n确实要交班吗?").arg(due, handedIn);
}

QByteArray HandoverPrintout(const QString& title, const QStringList& shiftLines,
                            const QStringList& figureLines, const QString& handedIn,
                            const QString& codePage) {
    // A line of 32 dashes separates the heading, the shift lines, the figures and the signature
    // part.
    const QString rule = QString(32, u'-') + u'\n';
    QString text = title + u'\n' + rule;
    for (const QString& line : shiftLines)
        text += line + u'\n';
    text += rule;
    for (const QString& line : figureLines)
        text += line + u'\n';
    // The blank lines after the signature heading leave room to sign.
    text += QStringLiteral("实交金额：") + handedIn + u'\n' + rule + QStringLiteral("收银员签名：\n\n\n\n\n");
    // The code page name is handed to QStringEncoder as given; only the text is encoded with it.
    QStringEncoder encoder(codePage.toLatin1().constData());
    // The fixed command bytes are prepended raw, ahead of the encoded text, so they are never
    // passed through the code page.
    return QByteArray("\x1b\x40\x1c\x26\x1c\x0f") + QByteArray(encoder.encode(text));
}

} // namespace Tolvin
