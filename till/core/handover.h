#pragma once
// The cashier's hand-over: the figures of his open shift as the database sums them (pilianluri mode
// "11"), the hand-over itself (mode "22": the shift row in banbei, the journal rows marked handed over),
// and the hand-over printout on the receipt printer.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace Platform {
class ClientDataSet;
struct Param;
} // namespace Platform

namespace Tolvin {

// The parameters of a shift call: mode "11" reads the figures, "22" hands over with the amount due and
// the amount handed in (texts as the window holds them).
QList<Platform::Param> ShiftCallParams(const QString& mode, const QString& cashier, const QDateTime& now,
                                       const QString& due = QStringLiteral("0"),
                                       const QString& handedIn = QStringLiteral("0"));

struct ShiftFigures {
    QString sales;    // Pos销售
    QString received; // 实收
    QString returns;  // Pos退货
    QString paidOut;  // 实付
    QString bills;    // bills written in the shift, "0"
    QString start;    // the start of the shift
    QString drawer;   // cash in the drawer at the start
    QString due;      // received − paid out + drawer, "0.00"
};

// Mode "11" on the procedure dataset (provider DataSetProvider25).
ShiftFigures ReadShiftFigures(Platform::ClientDataSet& procedure, const QString& cashier,
                              const QDateTime& now);
// Mode "22": the shift is handed over. The figures handed over, as the database summed them then: a sale
// stored on the cashier's other till since the window opened counts in them.
ShiftFigures HandOverShift(Platform::ClientDataSet& procedure, const QString& cashier, const QDateTime& now,
                           const QString& due, const QString& handedIn);

// The question before the hand-over, with the amount due and the amount handed in (as typed) above it:
// a typing slip (16162 for 162) is seen before it is stored.
QString HandoverQuestion(const QString& due, const QString& handedIn);

// The printout: the heading, the window's lines 2 to 5 and 7 to 13 as shown, the amount handed in and the
// signature line, in the code page; LF line ends for a text session.
QByteArray HandoverPrintout(const QString& title, const QStringList& shiftLines,
                            const QStringList& figureLines, const QString& handedIn, const QString& codePage);

} // namespace Tolvin
