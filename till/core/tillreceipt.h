#pragma once
// The till's receipt as the bytes of one text session on the receipt printer (ESC/POS): the printer's
// initialisation and Chinese mode, the heading, the moment, customer, cashier and number, the lines (code
// and name, a package unit beside the name, then quantity, price and amount), the totals, the tender and
// change, and the closing lines. Texts are in the port's code page; widths are counted in its bytes, so a
// Chinese character counts two. Line ends are LF: the text session sends them as CR LF.

#include "till/core/tillconfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace Tolvin {

struct ReceiptLine {
    QString code; // 编号
    QString name; // 名称; a line without one ends the list
    double quantity = 0;
    double price = 0;
    double amount = 0;
    QString unit; // a package (a case, a box) the line is sold in, beside the name; empty in the base unit
};

struct ReceiptData {
    TillTitles titles;
    QDateTime printedAt;
    QString customer;
    QString cashier;
    QString billNumber;
    QList<ReceiptLine> lines;
    QString totalQuantity; // as the window shows them
    QString due;
    std::optional<QString> tendered; // "0.00"; none when the tender box holds no number
    QString change;
    // A return's amount paid out to the customer ("0.00"), printed in place of the tender and change.
    std::optional<QString> paidOut;
};

// The bytes of the receipt in the code page (GBK, UTF-8, ...). Without a tender (or, for a return, the
// amount paid out) the receipt ends after the rule below the lines.
QByteArray TillReceiptText(const ReceiptData& receipt, const QString& codePage);

// The drawer pulse: ESC p, pin 2, 128 × 2 ms on and off. Sent in a raw session.
inline const QByteArray kDrawerPulse = QByteArray("\x1b\x70\x00\x80\x80", 5);

} // namespace Tolvin
