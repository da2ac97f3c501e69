#include "svr/execution/sqlerror.h"

#include "platform/dataset/dataerror.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace Sedran {

namespace {

// SQLite's SQLITE_READONLY with any of its extended codes; PostgreSQL's read_only_sql_transaction.
bool readOnlyCode(QSqlDriver::DbmsType dbms, const QString& code) {
    switch (dbms) {
    case QSqlDriver::SQLite:
        return sqliteReadOnly(code.toInt());
    case QSqlDriver::PostgreSQL:
        return code == QLatin1String("25006");
    default:
        return false;
    }
}

bool conflictCode(QSqlDriver::DbmsType dbms, const QString& code) {
    switch (dbms) {
    case QSqlDriver::SQLite: {
        const int primary = code.toInt() & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    case QSqlDriver::PostgreSQL:
        return code == QLatin1String("40P01") || code == QLatin1String("40001") ||
               code == QLatin1String("55P03");
    default:
        return false;
    }
}

// A line of PostgreSQL's report that libpq labels ("DETAIL:  ...", in the client's language): the label.
QString labelOf(const QString& line) {
    const qsizetype colon = line.indexOf(QLatin1String(":  "));
    if (colon <= 0 || line.at(0).isSpace())
        return QString();
    const QString label = line.left(colon);
    return label.contains(u' ') && !label.startsWith(QLatin1String("SCHEMA")) ? QString() : label;
}

// The caret under a statement's text that points at the error's place.
bool caretLine(const QString& line) {
    const QString bare = line.trimmed();
    return bare == QLatin1String("^");
}

// PostgreSQL's report as libpq writes it: the severity and the message, then the statement's line that
// the error points into with a caret under it, the detail, a hint, an inner query, the context. A client
// is told the message, the detail and the hint: the statement's text is the server's own (a prepared
// statement's name, SQL the client never sent) and says nothing to a shop.
QString postgresMessage(const QString& report) {
    QString text = report.trimmed();
    // Qt's driver adds the SQLSTATE in brackets.
    static const QRegularExpression code(QStringLiteral("\\(([0-9A-Z]{5})\\)$"));
    text.remove(code);
    const QStringList lines = text.split(u'\n');
    QStringList kept;
    bool keeping = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (i + 1 < lines.size() && caretLine(lines.at(i + 1))) {
            ++i; // the statement's line and the caret under it
            keeping = false;
            continue;
        }
        if (caretLine(line))
            continue;
        if (i == 0) {
            // The severity ("ERROR", "错误") before the message.
            const QString label = labelOf(line);
            kept << (label.isEmpty() ? line : line.mid(label.size() + 3)).trimmed();
            continue;
        }
        if (const QString label = labelOf(line); !label.isEmpty()) {
            // The detail and the hint, in English or in the Chinese of libpq's catalogue.
            static const QStringList told{QStringLiteral("DETAIL"), QStringLiteral("HINT"),
                                          QStringLiteral("描述"), QStringLiteral("提示")};
            keeping = told.contains(label);
            if (keeping)
                kept << line.trimmed();
            continue;
        }
        if (keeping && !line.trimmed().isEmpty())
            kept << line.trimmed();
    }
    return kept.join(u'\n');
}

QSqlDriver::DbmsType dbmsOf(const QSqlQuery& query) {
    return query.driver() ? query.driver()->dbmsType() : QSqlDriver::UnknownDbms;
}

} // namespace

bool conflictError(const QSqlQuery& query) {
    return conflictCode(dbmsOf(query), query.lastError().nativeErrorCode());
}

QString conflictMessage() {
    return QStringLiteral("其他用户正在修改同样的数据，本次保存未完成，已全部撤销，请重新保存。");
}

bool sqliteReadOnly(int extendedCode) {
    return (extendedCode & 0xff) == SQLITE_READONLY;
}

QString readOnlyMessage() {
    return QStringLiteral("数据库是只读的, 无法保存: 请检查数据库文件或数据库的写权限");
}

QString databaseMessage(QSqlDriver::DbmsType dbms, const QString& code, const QString& databaseText) {
    if (readOnlyCode(dbms, code))
        return readOnlyMessage();
    if (conflictCode(dbms, code))
        return conflictMessage();
    if (dbms == QSqlDriver::PostgreSQL) {
        const QString told = postgresMessage(databaseText);
        // The whole report stays in the server's log, statement and all.
        if (told != databaseText.trimmed())
            qWarning("sedran: 数据库报告的错误: %s", qPrintable(databaseText.trimmed()));
        return told;
    }
    QString text = databaseText.trimmed();
    if (text.startsWith(QStringLiteral("ERROR:")))
        text = text.mid(6).trimmed();
    return text;
}

bool resultShapeChanged(const QSqlQuery& query) {
    // feature_not_supported: of what a prepared statement runs, only its plan's changed result.
    return dbmsOf(query) == QSqlDriver::PostgreSQL &&
           query.lastError().nativeErrorCode() == QLatin1String("0A000");
}

QString databaseMessage(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    return databaseMessage(dbmsOf(query), error.nativeErrorCode(), text.isEmpty() ? error.text() : text);
}

void execStatement(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Platform::DataError(databaseMessage(q));
}

} // namespace Sedran
