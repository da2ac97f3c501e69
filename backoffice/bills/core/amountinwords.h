#pragma once
// AmountInWords: a bill total written in Chinese capital numerals, as bills, receipts and the till print
// it under 人民币大写. Every place from 分 up to 十亿 is written, zeros included ("1005.30" gives
// 壹仟零佰零拾伍元叁角零分), so that nothing can be added to the amount afterwards.

#include <QString>

namespace Kavrel {

// The total as the bill's total box shows it ("0.00"). A text that reads as a number is first brought to
// two decimals. Places above 十亿 are not written. A negative amount starts with "负".
QString AmountInWords(const QString& totalText);
QString AmountInWords(double total);

} // namespace Kavrel
