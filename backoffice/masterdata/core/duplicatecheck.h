#pragma once
// The duplicate checks of the record boxes, one strategy each:
//  - ProcedureDuplicateCheck: `Fact_ku` in a mode such as "gyedit", the name followed by the run of
//    blanks the procedure expects, in the parameter the mode reads; the procedure ignores trailing blanks.
//  - QueryDuplicateCheck: a query of the window's own with one '?' bound to the trimmed value.
//  - ListDuplicateCheck: the list's own rows, unsent ones too, and the server's (ValueTaken).
// Exists() throws DataError when the server cannot answer.

#include <QString>
#include <memory>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

// What a check sees: the server, the list the record goes into and whether its current row is the one
// being edited.
struct CheckContext {
    Platform::AppServer* server = nullptr;
    Platform::ClientDataSet* list = nullptr;
    bool editing = false;
};

class DuplicateCheck {
public:
    virtual ~DuplicateCheck() = default;
    virtual bool Exists(const CheckContext& context, const QString& value) = 0;
};

class ProcedureDuplicateCheck : public DuplicateCheck {
public:
    explicit ProcedureDuplicateCheck(QString mode, int blanks = 36,
                                     QString param = QStringLiteral("@minchen"))
        : m_mode(std::move(mode)), m_blanks(blanks), m_param(std::move(param)) {}
    bool Exists(const CheckContext& context, const QString& value) override;

private:
    QString m_mode;
    int m_blanks;
    QString m_param; // the parameter that carries the value
};

class QueryDuplicateCheck : public DuplicateCheck {
public:
    QueryDuplicateCheck(QString provider, QString sql)
        : m_provider(std::move(provider)), m_sql(std::move(sql)) {}
    bool Exists(const CheckContext& context, const QString& value) override;

private:
    QString m_provider, m_sql;
};

class ListDuplicateCheck : public DuplicateCheck {
public:
    explicit ListDuplicateCheck(QString field) : m_field(std::move(field)) {}
    bool Exists(const CheckContext& context, const QString& value) override;

private:
    QString m_field;
};

} // namespace Kavrel
