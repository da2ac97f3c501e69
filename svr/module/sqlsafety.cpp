#include "svr/module/sqlsafety.h"

#include "platform/dataset/dataerror.h"

#include <QSet>

namespace Sedran {

namespace {

using Platform::DataError;
using Sedran::SqlToken;

const QSet<QString> kSchemaWords{
    QStringLiteral("create"),   QStringLiteral("alter"),  QStringLiteral("drop"),
    QStringLiteral("truncate"), QStringLiteral("rename"), QStringLiteral("comment"),
    QStringLiteral("grant"),    QStringLiteral("revoke"), QStringLiteral("reindex")};
// Words that have no place anywhere in a client's text.
const QSet<QString> kForbiddenWords{QStringLiteral("attach"),         QStringLiteral("detach"),
                                    QStringLiteral("pragma"),         QStringLiteral("vacuum"),
                                    QStringLiteral("load_extension"), QStringLiteral("set_config"),
                                    QStringLiteral("dblink"),         QStringLiteral("copy")};
// Prefixes of administration functions and table-valued pragmas.
const QStringList kForbiddenPrefixes{QStringLiteral("pg_"), QStringLiteral("lo_"), QStringLiteral("pragma_"),
                                     QStringLiteral("dblink_")};
// Words that make a query write (a data-modifying WITH, SELECT ... INTO a new table).
const QSet<QString> kWritingWords{QStringLiteral("insert"), QStringLiteral("update"),
                                  QStringLiteral("delete"), QStringLiteral("into"), QStringLiteral("merge")};

const QSet<QString> kFetchStarts{QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values")};
const QSet<QString> kExecuteStarts{QStringLiteral("select"), QStringLiteral("with"),
                                   QStringLiteral("values"), QStringLiteral("insert"),
                                   QStringLiteral("update"), QStringLiteral("delete")};

} // namespace

void checkClientSql(const Sedran::SqlText& sql, SqlUse use) {
    if (sql.unterminated())
        throw DataError(QStringLiteral("SQL语句中的引号、方括号或注释没有结束"));
    if (sql.statementCount() == 0)
        throw DataError(QStringLiteral("没有指定SQL语句"));
    if (sql.statementCount() > 1)
        throw DataError(QStringLiteral("一次只能执行一条SQL语句"));

    const QList<SqlToken>& tokens = sql.tokens();
    const SqlToken& first = tokens.first();
    const QString start = first.kind == SqlToken::Word ? first.text : QString();
    if (kSchemaWords.contains(start))
        throw DataError(QStringLiteral("客户端不能修改数据库结构 (%1)").arg(start.toUpper()));
    for (const SqlToken& tok : tokens) {
        if (tok.kind != SqlToken::Word)
            continue;
        bool forbidden = kForbiddenWords.contains(tok.text);
        for (const QString& prefix : kForbiddenPrefixes)
            forbidden = forbidden || tok.text.startsWith(prefix);
        if (forbidden)
            throw DataError(QStringLiteral("客户端不能在SQL语句中使用 %1").arg(tok.text.toUpper()));
    }
    if (use == SqlUse::Fetch) {
        if (!kFetchStarts.contains(start))
            throw DataError(QStringLiteral("打开数据集只能执行返回记录的查询语句"));
        for (const SqlToken& tok : tokens)
            if (tok.kind == SqlToken::Word && kWritingWords.contains(tok.text))
                throw DataError(QStringLiteral("打开数据集只能执行返回记录的查询语句"));
    } else if (!kExecuteStarts.contains(start)) {
        throw DataError(
            QStringLiteral("客户端不能执行 %1 语句").arg(start.isEmpty() ? first.text : start.toUpper()));
    }
}

} // namespace Sedran
