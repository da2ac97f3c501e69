#include "till/core/tillreceipt.h"

#include "platform/dataset/datetext.h"
#include "platform/dataset/formatfloat.h"

#include <QStringEncoder>

namespace Tolvin {

namespace {

class ReceiptWriter {
public:
    explicit ReceiptWriter(const QString& codePage) : m_encoder(codePage.toLatin1().constData()) {}

    QByteArray bytes(const QString& text) { return m_encoder.encode(text); }
    ReceiptWriter& raw(const QByteArray& b) {
        m_out += b;
        return *this;
    }
    ReceiptWriter& text(const QString& t) { return raw(bytes(t)); }
    ReceiptWriter& line(const QString& t = QString()) { return text(t).raw("\n"); }
    ReceiptWriter& blanks(int n) { return raw(QByteArray(n, ' ')); }
    // The text followed by blanks up to `width` bytes; a longer text stays whole.
    ReceiptWriter& leftAligned(const QString& t, int width) {
        const QByteArray b = bytes(t);
        return raw(b).blanks(int(qMax(0, width - int(b.size()))));
    }
    // Blanks, then the text, up to `width` bytes.
    QByteArray rightAligned(const QString& t, int width) {
        const QByteArray b = bytes(t);
        return QByteArray(qMax(0, width - int(b.size())), ' ') + b;
    }
    QByteArray result() const { return m_out; }

private:
    QStringEncoder m_encoder;
    QByteArray m_out;
};

QString receiptMoney(double value) {
    return Platform::formatFloat(QStringLiteral("0.00"), value);
}

QString printedAtText(const QDateTime& moment) {
    const QString date = Platform::dateText(moment.date());
    return moment.time() == QTime(0, 0) ? date : date + u' ' + Platform::timeText(moment.time());
}

// The columns of a 58 mm roll.
constexpr int kRollWidth = 32;
const QString kRule = QString(kRollWidth, u'-');

} // namespace

QByteArray TillReceiptText(const ReceiptData& r, const QString& codePage) {
    ReceiptWriter w(codePage);
    w.raw("\x1b\x40").raw("\x1c\x26").raw("\x1c\x0f");
    w.blanks(12).line(r.titles.title1).raw("\r");
    w.blanks(8).line(printedAtText(r.printedAt)).raw("\r");
    w.text(QStringLiteral("客户:") + r.customer).blanks(4).line(QStringLiteral("收银员:") + r.cashier);
    w.line(QStringLiteral("单号:") + r.billNumber);
    w.line(QStringLiteral("编号  品名  数量  单价   金额"));
    w.line(kRule);
    for (const ReceiptLine& l : r.lines) {
        if (l.name.isEmpty())
            break;
        // "可乐 2 45.00" alone reads as two bottles at 45.00 each: a case says so.
        w.leftAligned(l.code, 9).line(l.unit.isEmpty() ? l.name
                                                       : QStringLiteral("%1（%2）").arg(l.name, l.unit));
        const QByteArray figures =
            w.rightAligned(QString::number(l.quantity, 'g', 15) + QStringLiteral("  "), 5) +
            w.rightAligned(receiptMoney(l.price) + u' ', 7) + ' ' + w.rightAligned(receiptMoney(l.amount), 6);
        // Figures wider than their columns (a weighed 1.333, an amount of 1000.00) take from the blanks in
        // front, so that the line stays on the roll instead of wrapping under itself.
        w.blanks(qBound(0, kRollWidth - int(figures.size()), 12)).raw(figures).line();
    }
    w.line(kRule);
    if (!r.tendered && !r.paidOut)
        return w.result();
    w.leftAligned(QStringLiteral("数量:") + r.totalQuantity, 18).line(QStringLiteral("金额:") + r.due);
    // A return's customer takes money back: his roll says how much, not a tender he never gave.
    if (r.paidOut) {
        w.line(QStringLiteral("实付:") + *r.paidOut);
    } else {
        // A sale paid short leaves the customer owing: the roll says what he owes, not a change below
        // nothing.
        const QString change = r.change.trimmed();
        w.leftAligned(QStringLiteral("来款:") + *r.tendered, 18)
            .line(change.startsWith(u'-') ? QStringLiteral("欠款:") + change.mid(1)
                                          : QStringLiteral("找零:") + r.change);
    }
    w.line(r.titles.end1).line(r.titles.end2);
    w.raw("\n\n\n\n\n");
    return w.result();
}

} // namespace Tolvin
