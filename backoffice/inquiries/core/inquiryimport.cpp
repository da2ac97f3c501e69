/*
 * Maps a stored bill's type to the BillTypeCode that sets the bill window up to show it. A type
 * that is not in the table yields none.
 */
#include "backoffice/inquiries/core/inquiryimport.h"

#include <utility>

namespace Kavrel {

std::optional<int> viewBillTypeCode(const QString& billType) {
    static const std::pair<const char16_t*, int> codes[] = {
        {u"销售单", 1},     {u"销售退货单", 3}, {u"批发销售单", 73}, {u"进货单", 2},
        {u"进货退货单", 4}, {u"报损单", 7},     {u"盘点单", 9},
    };
    // The comparison is exact, so any blank or other character around the type text finds no code.
    for (const auto& [type, code] : codes)
        if (billType == QString::fromUtf16(type))
            return code;
    return std::nullopt;
}

} // namespace Kavrel
