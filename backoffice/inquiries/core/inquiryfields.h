#pragma once
// The persistent fields of the inquiries' datasets: the stored bill lines (shanchaxin) as the bill
// inquiry shows them, and the order lines (shanding) as the order inquiry does. Hidden fields have no
// grid width; the column settings change what is shown.

#include "platform/dataset/declarefields.h"

namespace Kavrel {

QList<Platform::FieldDecl> billInquiryFields();
QList<Platform::FieldDecl> orderInquiryFields();
// The trade detail lists' lines: 金额 calculated on the client.
QList<Platform::FieldDecl> tradeDetailFields();

} // namespace Kavrel
