#pragma once
// The 58 menu rights of a back-office operator in their fixed order: the i-th `qian` row of an
// operator governs the i-th caption. The installation and the rights editor create rows from it.

#include <QStringList>

namespace Sedran {
const QStringList& operatorRightCaptions();
}
