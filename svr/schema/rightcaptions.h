#pragma once
// The 61 menu rights of a back-office operator in their fixed order: the i-th `qian` row of an
// operator governs the i-th caption. The installation and the rights editor create rows from it. New
// rights go at the end, so that the rows of an operator stored before them keep their meaning.

#include <QStringList>

namespace Sedran {
const QStringList& operatorRightCaptions();
}
