/*
 * Three duplicate checks behind one interface. The procedure check passes its mode, padding and
 * parameter to Rules::NameTaken. The query check runs a bound query on a fresh dataset. The list
 * check defers to ValueTaken with the context's list and editing flag.
 */
#include "backoffice/masterdata/core/duplicatecheck.h"

#include "backoffice/masterdata/core/valuetaken.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/masterdata/factku.h"

namespace Kavrel {

using namespace Platform;

bool ProcedureDuplicateCheck::Exists(const CheckContext& context, const QString& value) {
    return Rules::NameTaken(context.server, m_mode, value, m_blanks, m_param);
}

bool QueryDuplicateCheck::Exists(const CheckContext& context, const QString& value) {
    ClientDataSet query;
    query.SetRemoteServer(context.server);
    query.ProviderName = m_provider;
    // The trimmed value is bound to the one '?'.
    OpenQuery(query, {m_sql, {value.trimmed()}});
    return !query.IsEmpty();
}

bool ListDuplicateCheck::Exists(const CheckContext& context, const QString& value) {
    return ValueTaken(*context.list, m_field, value, context.editing);
}

} // namespace Kavrel
