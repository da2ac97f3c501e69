#pragma once
// The arrears list: customers whose payment deadline (huankuanriqi) lies before the present moment and
// whose balance F5 is above zero. The deadline is compared with the moment the statement is built.

#include "platform/dataset/boundquery.h"

#include <QDateTime>

namespace Kavrel {

using Platform::BoundQuery;

// Every overdue customer, as the list opens.
BoundQuery OverdueQuery(const QDateTime& now);
// The overdue customers whose 编号 or 姓名 contains the text (blanks around it dropped); an empty text
// lists every overdue customer that has a 编号 or a 姓名.
BoundQuery OverdueSearchQuery(const QString& text, const QDateTime& now);

} // namespace Kavrel
