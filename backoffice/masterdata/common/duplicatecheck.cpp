/*
 * Three ways to ask the server whether a value is already stored: a stored procedure through
 * DataSetProvider33, a client-side filter over a full copy of a table, and a window's own query
 * with one bound value. Each opens a fresh ClientDataSet on the given server and answers true when
 * any row is left.
 */
#include "backoffice/masterdata/common/duplicatecheck.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

using namespace Platform;

bool ProcedureDuplicateCheck::Exists(AppServer* server, const QString& value) {
    ClientDataSet procedure;
    procedure.SetRemoteServer(server);
    procedure.ProviderName = QStringLiteral("DataSetProvider33");
    procedure.AddParam(QStringLiteral("@RETURN_VALUE"), FieldType::Int, ParamDirection::ReturnValue);
    procedure.AddParam(QStringLiteral("@minchen"), FieldType::Text).value = value + QString(36, u' ');
    procedure.AddParam(QStringLiteral("@dianliexin"), FieldType::Text).value = m_mode;
    procedure.Open();
    return !procedure.IsEmpty();
}

FilterDuplicateCheck::FilterDuplicateCheck(QString provider, QString table, QString field)
    : m_provider(std::move(provider)), m_table(std::move(table)), m_field(std::move(field)) {}

bool FilterDuplicateCheck::Exists(AppServer* server, const QString& value) {
    ClientDataSet copy;
    copy.SetRemoteServer(server);
    copy.ProviderName = m_provider;
    // The whole table is fetched, and the match is made locally by the filter below.
    copy.CommandText = QStringLiteral("select * from ") + m_table;
    copy.Open();
    const QString wanted = value.trimmed();
    const Field* field = copy.FieldByName(m_field);
    // Both sides are trimmed, so " abc" and "abc " match. The lambda captures locals by reference,
    // which holds only because the dataset dies with this function.
    copy.OnFilterRecord = [&](ClientDataSet&) { return field->AsString().trimmed() == wanted; };
    copy.SetFiltered(true);
    return !copy.IsEmpty();
}

bool QueryDuplicateCheck::Exists(AppServer* server, const QString& value) {
    ClientDataSet query;
    query.SetRemoteServer(server);
    query.ProviderName = m_provider;
    query.CommandText = m_sql;
    // Replaces any params with a single unnamed text param, which fills the one '?' in m_sql.
    query.Params() = {Param{QString(), FieldType::Text, value.trimmed()}};
    query.Open();
    return !query.IsEmpty();
}

} // namespace Kavrel
