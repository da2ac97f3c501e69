/*
 * Answers a box's duplicate check from its own list through ValueTaken. The server argument is
 * unused, and the box's edit mode is passed along.
 */
#include "backoffice/masterdata/lists/listduplicatecheck.h"

#include "backoffice/masterdata/common/recordinputbox.h"
#include "backoffice/masterdata/lists/valuetaken.h"

namespace Kavrel {

bool ListDuplicateCheck::Exists(Platform::AppServer*, const QString& value) {
    return ValueTaken(m_box->List(), m_field, value, m_box->Mode() == BoxMode::Edit);
}

} // namespace Kavrel
