#pragma once
// The persistent fields of fact_kuchun's rows as the stock status and the stock limit report show them,
// in grid order.

#include "platform/dataset/declarefields.h"

namespace Kavrel {

QList<Platform::FieldDecl> stockStatusFields();
QList<Platform::FieldDecl> stockLimitFields();

} // namespace Kavrel
