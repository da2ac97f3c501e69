#pragma once
// The duplicate checks of the record input boxes, one strategy each:
//  - ProcedureDuplicateCheck: `Fact_ku` through DataSetProvider33 in a mode such as "gyedit", the name
//    followed by 36 blanks as the procedure expects; the procedure ignores trailing blanks.
//  - FilterDuplicateCheck: a fresh copy of the table, filtered on the client for the trimmed value.
//  - QueryDuplicateCheck: a query of the window's own with one '?' bound to the trimmed value.
// Exists() throws DataError when the server cannot answer.

#include <QString>
#include <memory>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

class DuplicateCheck {
public:
    virtual ~DuplicateCheck() = default;
    virtual bool Exists(Platform::AppServer* server, const QString& value) = 0;
};

class ProcedureDuplicateCheck : public DuplicateCheck {
public:
    explicit ProcedureDuplicateCheck(QString mode) : m_mode(std::move(mode)) {}
    bool Exists(Platform::AppServer* server, const QString& value) override;

private:
    QString m_mode;
};

class FilterDuplicateCheck : public DuplicateCheck {
public:
    FilterDuplicateCheck(QString provider, QString table, QString field);
    bool Exists(Platform::AppServer* server, const QString& value) override;

private:
    QString m_provider, m_table, m_field;
};

class QueryDuplicateCheck : public DuplicateCheck {
public:
    QueryDuplicateCheck(QString provider, QString sql)
        : m_provider(std::move(provider)), m_sql(std::move(sql)) {}
    bool Exists(Platform::AppServer* server, const QString& value) override;

private:
    QString m_provider, m_sql;
};

} // namespace Kavrel
