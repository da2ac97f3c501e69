#pragma once
// The save's status as a test's data column, declared once for the tests that compare it.

#include "backoffice/settlement/core/settlementsave.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Kavrel::SettlementStatus)
