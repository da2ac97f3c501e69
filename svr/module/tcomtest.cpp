#include "svr/module/tcomtest.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/earliervalue.h"
#include "svr/execution/changeapplier.h"
#include "svr/execution/providersql.h"
#include "svr/execution/sqlerror.h"
#include "svr/execution/sqltext.h"
#include "svr/execution/transactionguard.h"
#include "svr/execution/widthcheck.h"
#include "svr/execution/writerturn.h"
#include "svr/module/catalogue.h"
#include "svr/module/sessionlimit.h"
#include "svr/procedures/declaredcolumn.h"
#include "svr/procedures/factku.h"
#include "svr/procedures/goodsrows.h"
#include "svr/procedures/procedure.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/schema/schema.h"
#include "svr/schema/sqldialect.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Sedran {

using Platform::DataError;
using Sedran::TransactionGuard;
namespace Wire = Platform::Wire;

namespace {

// An identifier, with an optional ";number" and blanks around it: every line of a save asks this.
bool isProcedureName(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto letter = [](QChar c) {
        return c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text[i]))
        ++i;
    if (i == n || !letter(text[i]))
        return false;
    while (i < n && (letter(text[i]) || digit(text[i])))
        ++i;
    if (i < n && text[i] == u';') {
        const qsizetype number = ++i;
        while (i < n && digit(text[i]))
            ++i;
        if (i == number)
            return false;
    }
    while (i < n && blank(text[i]))
        ++i;
    return i == n;
}

const QString kClientLeftMessage = QStringLiteral("客户端已断开连接, 修改已撤销");

// The requests that end the client's transaction, and those that begin one.
bool endsTransaction(const Wire::Request& request) {
    return request.op == Wire::Op::Commit || request.op == Wire::Op::Rollback ||
           (request.op == Wire::Op::Batch && !request.requests.isEmpty() &&
            request.requests.constLast().op == Wire::Op::Commit);
}

bool beginsTransaction(const Wire::Request& request) {
    return request.op == Wire::Op::Begin || (request.op == Wire::Op::Batch && !request.requests.isEmpty() &&
                                             request.requests.constFirst().op == Wire::Op::Begin);
}

} // namespace

Tcomtest::Tcomtest(const DbSettings& settings, const QString& connectionName, DbHook initHook,
                   QHash<QString, DbHook> afterApplyHooks)
    : m_settings(settings), m_dialect(SqlDialect::of(settings.kind)), m_connectionName(connectionName),
      m_initHook(std::move(initHook)) {
    for (auto it = afterApplyHooks.cbegin(); it != afterApplyHooks.cend(); ++it)
        m_afterApply.insert(it.key().toLower(), it.value());
}

Tcomtest::~Tcomtest() {
    if (m_inTransaction && m_connected)
        rollback();
    releaseConnection();
    forgetSession(m_connectionName);
}

void Tcomtest::ensureOpen() {
    if (m_connected && !m_dialect.connectionLost(m_db))
        return;
    // The client's transaction: one that reached the database went with the connection, and the client
    // must end it before anything else runs, or the rest of its save would be stored without its start.
    // One still waiting for its first step moves to the new connection.
    const bool transactionLost = m_inTransaction && TransactionGuard::transactionEnds(m_db);
    if (m_connected)
        dropLostConnection();
    if (transactionLost)
        throw DataError(connectionLostMessage());
    connectAnew();
    if (m_inTransaction)
        TransactionGuard::openWithFirstStep(m_db, m_dialect.beginClientTransaction());
}

void Tcomtest::dropLostConnection() {
    qWarning("sedran: %s: 与数据库的连接已断开", qPrintable(m_connectionName));
    releaseConnection();
}

void Tcomtest::releaseConnection() {
    // The connection goes before its kept statements: without their driver they are dropped quietly
    // instead of each being freed, in vain, on a connection that is gone.
    m_connected = false;
    if (m_watch)
        m_watch->setInterrupt({});
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_statements.clear();
    m_joined.forget();
    m_checked.clear();
    m_tables.clear();
}

void Tcomtest::connectAnew() {
    releaseConnection();
    if (const QString missing = missingDatabase(m_settings); !missing.isEmpty())
        throw DataError(QStringLiteral("无法连接数据库: %1").arg(missing));
    m_db = openConnection(m_settings, m_connectionName);
    if (!m_db.isOpen()) {
        const QString reason = m_db.lastError().text().trimmed();
        // Out of descriptors, the settings are not at fault: said as what it is.
        if (descriptorsRunOut()) {
            const QString message = descriptorsRunOutMessage(QStringLiteral("无法打开数据库连接"));
            qWarning("sedran: %s: %s (%s)", qPrintable(m_connectionName), qPrintable(message),
                     qPrintable(reason));
            throw DataError(message);
        }
        if (m_fault.isEmpty()) {
            m_fault = m_hadConnection
                          ? connectionLostMessage()
                          : QStringLiteral("无法连接数据库: %1")
                                .arg(connectionAdvice(diagnoseConnection(m_settings, reason), m_settings));
            qWarning("sedran: %s: %s (%s)", qPrintable(m_connectionName), qPrintable(m_fault),
                     qPrintable(reason));
        }
        throw DataError(m_fault);
    }
    if (m_hadConnection)
        qWarning("sedran: %s: 已重新连接数据库", qPrintable(m_connectionName));
    m_connected = true;
    m_hadConnection = true;
    m_fault.clear();
    TransactionGuard::transactionEnds(m_db);
    if (m_watch) {
        m_dialect.limitStatementTime(m_db, m_watch->timeLimit());
        m_watch->setInterrupt(m_dialect.interrupter(m_db));
    }
    if (m_initHook)
        m_initHook(m_db);
}

QString Tcomtest::existingTable(const QString& name) {
    const auto find = [&] {
        for (const QString& t : std::as_const(m_tables)) {
            const QString bare = t.mid(t.lastIndexOf(u'.') + 1);
            if (bare.compare(name, Qt::CaseInsensitive) == 0)
                return bare;
        }
        return QString();
    };
    QString table = find();
    if (table.isEmpty()) {
        m_tables = m_db.tables();
        table = find();
    }
    return table;
}

const ProviderDef& Tcomtest::provider(const QString& name) const {
    const ProviderDef* p = findProvider(name);
    if (!p)
        throw DataError(QStringLiteral("数据服务器没有名为 %1 的数据提供者").arg(name));
    return *p;
}

QString Tcomtest::commandText(const ProviderDef& provider) const {
    return m_commandTexts.value(&provider, provider.isProcedure() ? provider.procedure : provider.sql);
}

QString Tcomtest::takeCommandText(const ProviderDef& provider, const std::optional<QString>& sql) {
    if (!sql || sql->trimmed().isEmpty())
        return commandText(provider);
    m_commandTexts.insert(&provider, *sql);
    return *sql;
}

Wire::Response Tcomtest::handle(const Wire::Request& request) {
    if (m_failure && request.op != Wire::Op::Hello)
        return answerFailedTransaction(request);
    if (m_watch)
        m_watch->started();
    try {
        Wire::Response response = serveConnected(request);
        if (m_watch)
            m_watch->finished();
        return response;
    } catch (const DataError& e) {
        const QString message = m_watch ? stoppedMessage(m_watch->finished(), e.message()) : e.message();
        // A transaction whose begin failed, whose connection went, or one of whose requests failed cannot
        // be stored whole: the rest of it must not run, on its own, in a transaction of its own or on a
        // new connection. A failed begin and a lost connection are said as they are; otherwise the later
        // requests are told that the transaction failed, and why.
        if (!endsTransaction(request) && (m_inTransaction || beginsTransaction(request)))
            failTransaction(m_inTransaction && m_connected ? failedRequestMessage(message) : message);
        if (message == e.message())
            throw;
        throw DataError(message);
    }
}

QString Tcomtest::stoppedMessage(Sedran::RequestWatch::Stop stop, const QString& failure) const {
    using Stop = Sedran::RequestWatch::Stop;
    const int limitMs = m_watch->timeLimit();
    // PostgreSQL's own limit stops a statement as the watch would: a request that failed after running
    // that long was stopped by it.
    if (stop == Stop::TimeLimit || (stop == Stop::None && limitMs > 0 && m_watch->elapsed() >= limitMs))
        return statementTimeLimitMessage(limitMs);
    if (stop == Stop::ClientLeft)
        return kClientLeftMessage;
    if (stop == Stop::Ending)
        return QStringLiteral("数据服务器正在关闭，本次请求已被停止，没有保存任何内容。");
    return failure;
}

QString Tcomtest::failedRequestMessage(const QString& failure) {
    return QStringLiteral("本事务中的一个请求已失败，数据服务器已将整个事务撤销，没有保存任何内容；在客户端"
                          "回滚（rollback）之前，它的其他请求一律拒绝。失败的原因：%1")
        .arg(failure);
}

QString Tcomtest::statementTimeLimitMessage(int limitMs) {
    return QStringLiteral("本次请求运行超过了 %1 秒的限制，数据服务器已将其停止，没有保存任何内容"
                          "（限制由 Server.ini [server] 的 statement_timeout 设定）。")
        .arg((limitMs + 999) / 1000);
}

void Tcomtest::failTransaction(const QString& why) {
    m_failure = why;
    try {
        rollback();
    } catch (const DataError&) {
        // A rollback refused leaves the connection's state unknown: closing it undoes the transaction.
        releaseConnection();
    }
}

Wire::Response Tcomtest::answerFailedTransaction(const Wire::Request& request) {
    const QString why = *m_failure;
    if (endsTransaction(request))
        m_failure.reset();
    if (request.op != Wire::Op::Rollback)
        throw DataError(why);
    Wire::Response response;
    response.id = request.id;
    return response;
}

void Tcomtest::clientSilent(int silenceMs) {
    if (!m_inTransaction)
        return;
    const int seconds = (silenceMs + 999) / 1000;
    qWarning("sedran: %s: 客户端的事务 %d 秒没有继续, 已撤销", qPrintable(m_connectionName), seconds);
    // A transaction the database has lost meanwhile failed with the connection.
    failTransaction(
        m_connected && !m_dialect.connectionLost(m_db)
            ? QStringLiteral("本次保存超过 %1 秒没有继续，数据服务器已将其全部撤销，没有保存任何内容，"
                             "请重新保存。")
                  .arg(seconds)
            : connectionLostMessage());
}

Wire::Response Tcomtest::serveConnected(const Wire::Request& request) {
    try {
        return serve(request);
    } catch (const DataError&) {
        if (!m_connected || !m_dialect.connectionLost(m_db, true))
            throw;
    }
    // The connection broke under this request; whatever it had begun, the database has undone. It is not
    // run again: what broke the connection may be the request itself (a query that an administrator
    // ended by ending its session), and the client decides whether to ask again.
    dropLostConnection();
    if (m_inTransaction)
        throw DataError(connectionLostMessage());
    ensureOpen(); // once, before answering: the client's next request finds the session connected
    throw DataError(connectionLostMessage());
}

Wire::Response Tcomtest::serve(const Wire::Request& request) {
    Wire::Response response;
    response.id = request.id;
    if (request.op != Wire::Op::Execute)
        sendHeld();
    switch (request.op) {
    case Wire::Op::Hello:
        if (!request.server.isEmpty() && request.server.compare(kProgId, Qt::CaseInsensitive) != 0)
            throw DataError(QStringLiteral("服务器 %1 没有注册").arg(request.server));
        if (!request.guid.isEmpty() && request.guid.compare(kClassId, Qt::CaseInsensitive) != 0)
            throw DataError(QStringLiteral("类标识 %1 没有注册").arg(request.guid));
        response.server = kProgId;
        response.version = QStringLiteral("1.1"); // 1.1: reads inside a batch
        response.writersTakeTurns = m_dialect.writersTakeTurns();
        return response;
    case Wire::Op::Fetch:
        fetch(request, response);
        return response;
    case Wire::Op::Apply:
        response.failed = apply(request);
        return response;
    case Wire::Op::Execute:
        response.result = execute(request);
        return response;
    case Wire::Op::Begin:
        begin();
        return response;
    case Wire::Op::Commit:
        commit();
        return response;
    case Wire::Op::Rollback:
        rollback();
        return response;
    case Wire::Op::Batch:
        response.reads = batch(request.requests);
        return response;
    }
    return response;
}

namespace {

ProcedureFn procedureNamed(const QString& name) {
    const ProcedureFn fn = findProcedure(name);
    if (!fn)
        throw DataError(QStringLiteral("存储过程 %1 不可用").arg(name));
    return fn;
}

} // namespace

void Tcomtest::fetch(const Wire::Request& request, Wire::Response& response) {
    const ProviderDef& p = provider(request.provider);
    ensureOpen();
    const QString text = takeCommandText(p, request.sql);
    if (p.isProcedure() && isProcedureName(text)) {
        // A procedure read among a batch's writes runs after those sent before it.
        sendHeld();
        const ProcedureFn fn = procedureNamed(text.trimmed());
        ProcedureCall call{m_db, request.params, true};
        response.packet = asOneStep([&] { return fn(call); }).rows;
        return;
    }
    const Sedran::SqlText sql = m_checked.fetch(text);
    Sedran::KeptStatement* statement = nullptr;
    const auto run = [&] {
        return insideTransaction([&] {
            statement = &m_statements.statement(m_db, sql.text());
            return Sedran::fetchRows(statement->query, sql, request.params, declaredColumn,
                                     &statement->fields);
        });
    };
    Sedran::FetchResult rows;
    try {
        rows = run();
    } catch (const DataError&) {
        // A statement kept from before a table changed (a column added under a running session) keeps
        // its old result's shape, which PostgreSQL then refuses to run: it is prepared again, once, with
        // its new field definitions. Inside a batch the failure has ended the batch's work (no savepoint
        // of its own to undo it to), so it is left to fail.
        if (m_inBatch || !statement || !Sedran::resultShapeChanged(statement->query))
            throw;
        m_statements.forget(sql.text());
        statement = nullptr;
        rows = run();
    }
    // A client that holds these definitions from an earlier answer is not sent them again.
    response.fieldsId = m_statements.fieldsNumber(*statement, rows.fields);
    response.fieldsLeftOut = request.knownFieldsId == response.fieldsId;
    response.packet.fields = std::move(rows.fields);
    response.encodedRows = std::move(rows.encodedRows);
}

Platform::ExecuteResult Tcomtest::execute(const Wire::Request& request) {
    const ProviderDef& p = provider(request.provider);
    ensureOpen();
    const QString text = takeCommandText(p, request.sql);
    Platform::ExecuteResult result;
    if (p.isProcedure() && isProcedureName(text)) {
        sendHeld();
        const ProcedureFn fn = procedureNamed(text.trimmed());
        ProcedureCall call{m_db, request.params, false};
        const ProcedureResult r = asOneStep([&] { return fn(call); });
        result.rowsAffected = r.rowsAffected;
        result.params = r.outParams;
        return result;
    }
    const CheckedTexts::Write checked = m_checked.execute(text, m_db);
    const Sedran::SqlText& sql = checked.sql;
    const std::optional<Sedran::CheckedWrite>& widths = checked.widths;
    // Inside a batch nothing waits for a write's answer: where the database takes several statements in
    // one call, it goes with the next statement that is answered.
    if (joinsStatements() &&
        m_joined.hold(widths ? widths->sql : text, Sedran::boundValues(sql, request.params),
                      widths ? &*widths : nullptr))
        return result;
    sendHeld();
    if (!widths) {
        result.rowsAffected = insideTransaction(
            [&] { return Sedran::executeSql(m_statements.prepared(m_db, text), sql, request.params); });
        return result;
    }
    // The texts are checked after the statement ran, so it runs as a step of its own.
    result.rowsAffected = asOneStep([&] {
        return Sedran::executeSql(m_statements.prepared(m_db, widths->sql), sql, request.params, &*widths);
    });
    return result;
}

QList<Platform::ApplyFailure> Tcomtest::apply(const Wire::Request& request) {
    const ProviderDef& p = provider(request.provider);
    ensureOpen();
    const QString text = request.sql && !request.sql->trimmed().isEmpty() ? *request.sql : commandText(p);
    const QString named = Sedran::SqlText(text).tableOfSelect();
    const QString table = named.isEmpty() ? QString() : existingTable(named);
    if (table.isEmpty())
        throw DataError(named.isEmpty() ? QStringLiteral("无法从命令文本确定要保存的表: %1").arg(text)
                                        : QStringLiteral("数据库中没有表 %1").arg(named));

    // A step of its own, as asOneStep runs one: a packet refused undoes only itself.
    std::optional<TransactionGuard> guard;
    if (!m_inBatch)
        guard.emplace(m_db, m_dialect, m_inTransaction);
    const auto hook = m_afterApply.constFind(p.name.toLower());
    // A batch's new rows go with its next statement that is answered, as its other writes do, unless
    // something runs on the table after them.
    Sedran::HoldWrite hold;
    if (joinsStatements() && hook == m_afterApply.cend())
        hold = [this](const QString& sql, const QVariantList& binds) {
            return m_joined.hold(sql, binds, nullptr);
        };
    const Sedran::ApplyOutcome outcome =
        Sedran::applyChanges(m_db, m_dialect, table, request.maxErrors, request.fields, request.changes,
                             declaredColumn, &m_statements, hold);
    // A row refused because another save holds what it writes is said to have undone the whole save:
    // so it does, and the request fails (a client transaction with it).
    if (outcome.conflict) {
        if (guard)
            guard->rollback();
        throw DataError(Sedran::conflictMessage());
    }
    if (outcome.aborted) {
        if (guard)
            guard->rollback();
        QList<Platform::ApplyFailure> failed = outcome.failed;
        QList<bool> listed(request.changes.size(), false);
        for (const auto& f : failed)
            listed[f.index] = true;
        for (int i = 0; i < request.changes.size(); ++i)
            if (!listed[i])
                failed.append({i, QStringLiteral("出错的记录超过允许的数目, 本次修改全部撤销")});
        return failed;
    }
    if (guard)
        guard->commit();
    if (hook != m_afterApply.cend())
        hook.value()(m_db);
    return outcome.failed;
}

// The batch runs within a savepoint of its own. A failure undoes what the batch did: a batch that ends in
// a commit, or that runs outside the client's transaction, takes the whole transaction with it; one that
// began the transaction leaves it open, so that requests sent behind the batch stay inside it until the
// client rolls back.
//
// A fetch of the batch keeps its first row; the later requests' EarlierValues take their values from the
// rows the transaction kept, so that a number or balance drawn by the batch's writes reaches the rows
// written with it while the batch holds what it drew.
QList<QVariantList> Tcomtest::batch(const QList<Wire::Request>& requests) {
    if (joinsGroup(requests))
        return storeInGroup(requests);
    const bool begins = requests.constFirst().op == Wire::Op::Begin;
    const bool commits = requests.constLast().op == Wire::Op::Commit;
    const bool own = !m_inTransaction && !begins;
    if (!m_inTransaction || begins)
        begin();
    QList<QVariantList> reads;
    try {
        reads = runBatch(requests, {}, own || commits);
    } catch (...) {
        if (own || commits)
            rollback();
        throw;
    }
    if (own || commits)
        commit();
    return reads;
}

void Tcomtest::sendHeld() {
    if (!m_joined.holding())
        return;
    for (const Sedran::JoinedWrites::ReadRow& read : m_joined.send(m_db, m_dialect).reads) {
        if (!read.missing.isEmpty() && read.row.value(0).isNull())
            throw DataError(read.missing);
        m_reads[read.slot] = read.row;
    }
}

bool Tcomtest::holdRead(const Wire::Request& request) {
    if (!joinsStatements() || !m_joined.holding())
        return false;
    const ProviderDef& p = provider(request.provider);
    const QString text = takeCommandText(p, request.sql);
    if (p.isProcedure() && isProcedureName(text))
        return false;
    const Sedran::SqlText sql = m_checked.fetch(text);
    const Sedran::KeptStatement& statement = m_statements.statement(m_db, sql.text());
    if (statement.fields.columns < 0 ||
        !m_joined.holdRead(sql.text(), Sedran::boundValues(sql, request.params), statement.fields.described,
                           m_reads.size(), request.missing))
        return false;
    m_reads.append(QVariantList());
    return true;
}

QList<QVariantList> Tcomtest::runBatch(const QList<Wire::Request>& requests,
                                       const std::function<bool()>& clientLeft, bool commitFollows) {
    const qsizetype first = m_reads.size();
    TransactionGuard guard(m_db, m_dialect, true);
    holdGoodsFirst(requests);
    m_inBatch = true;
    bool ran = false;
    const auto batchEnds = qScopeGuard([&] {
        m_inBatch = false;
        if (!ran)
            m_joined.drop();
    });
    for (const Wire::Request& request : requests) {
        if (request.op == Wire::Op::Begin || request.op == Wire::Op::Commit)
            continue;
        const bool refers = Platform::holdsEarlierValues(request.params, request.changes);
        Wire::Request resolved;
        if (refers) {
            // A value of a read held back is there once it was sent.
            if (m_joined.holdsReads())
                sendHeld();
            resolved = request;
            Platform::resolveEarlierValues(resolved.params, m_reads);
            Platform::resolveEarlierValues(resolved.changes, m_reads);
        }
        const Wire::Request& asked = refers ? resolved : request;
        if (asked.op == Wire::Op::Fetch && holdRead(asked))
            continue;
        const Wire::Response answer = serve(asked);
        if (!answer.failed.isEmpty())
            throw DataError(answer.failed.constFirst().message);
        if (request.op != Wire::Op::Fetch)
            continue;
        QVariantList row = answer.encodedRows.isEmpty() ? answer.packet.rows.value(0)
                                                        : Wire::firstEncodedRow(answer.encodedRows);
        if (!request.missing.isEmpty() && row.value(0).isNull())
            throw DataError(request.missing);
        m_reads.append(std::move(row));
    }
    // The batch's answer carries its reads' rows.
    if (!commitFollows || m_joined.holdsReads())
        sendHeld();
    if (clientLeft && clientLeft())
        throw DataError(kClientLeftMessage);
    guard.commit();
    ran = true;
    return m_reads.mid(first);
}

void Tcomtest::holdGoodsFirst(const QList<Wire::Request>& requests) {
    if (m_dialect.writersTakeTurns())
        return;
    QStringList goods;
    for (const Wire::Request& request : requests) {
        if (request.op != Wire::Op::Execute && request.op != Wire::Op::Fetch)
            continue;
        const ProviderDef* p = findProvider(request.provider);
        if (!p || !p->isProcedure())
            continue;
        const QString text =
            request.sql && !request.sql->trimmed().isEmpty() ? *request.sql : commandText(*p);
        if (!isProcedureName(text))
            continue;
        if (const std::optional<QString> name = goodsTakenBy(text.trimmed(), request.params))
            goods.append(*name);
    }
    holdGoodsRowsInOrder(SqlRunner(m_db), goods);
}

bool Tcomtest::joinsGroup(const QList<Wire::Request>& requests) const {
    if (!m_dialect.writersTakeTurns() || m_inTransaction || requests.size() < 2 ||
        requests.constFirst().op != Wire::Op::Begin || requests.constLast().op != Wire::Op::Commit)
        return false;
    return std::all_of(requests.cbegin() + 1, requests.cend() - 1, [](const Wire::Request& r) {
        return r.op != Wire::Op::Begin && r.op != Wire::Op::Commit && r.sql && !r.sql->trimmed().isEmpty();
    });
}

QList<QVariantList> Tcomtest::storeInGroup(const QList<Wire::Request>& requests) {
    Sedran::GroupCommit::Save save;
    save.requests = requests.mid(1, requests.size() - 2);
    save.clientLeft = m_clientLeft;
    Sedran::GroupCommit::store(save, [this](const Sedran::GroupCommit::NextSave& next) { runGroup(next); });
    if (save.error)
        throw DataError(*save.error);
    return save.reads;
}

// Runs on the session that leads the group, on its connection. Each save sees the ones before it as a
// save after them would; one that fails is undone alone. A connection lost under the group, or a commit
// refused, leaves every save of it unstored.
void Tcomtest::runGroup(const Sedran::GroupCommit::NextSave& next) {
    QList<Sedran::GroupCommit::Save*> saves;
    const auto failAll = [&](const QString& message) {
        while (Sedran::GroupCommit::Save* save = next())
            saves.append(save);
        for (Sedran::GroupCommit::Save* save : saves) {
            save->error = message;
            save->reads.clear();
        }
    };
    try {
        begin();
    } catch (const DataError& e) {
        failAll(e.message());
        return;
    }
    // Whatever else stops the group undoes it; GroupCommit tells every save of it.
    const auto undone = qScopeGuard([this] {
        if (m_inTransaction)
            rollback();
    });
    // The saves name their texts; the provider texts this session ran last stay its own.
    const auto texts = m_commandTexts;
    const auto textsBack = qScopeGuard([&] { m_commandTexts = texts; });
    while (Sedran::GroupCommit::Save* save = next()) {
        saves.append(save);
        m_reads.clear();
        try {
            save->reads = runBatch(save->requests, save->clientLeft);
        } catch (const DataError& e) {
            save->error = e.message();
            if (!m_connected) {
                failAll(e.message());
                rollback();
                return;
            }
        }
    }
    try {
        commit(false);
    } catch (const DataError& e) {
        failAll(e.message());
    }
}

void Tcomtest::begin() {
    ensureOpen();
    if (m_inTransaction)
        throw DataError(QStringLiteral("已经有一个未结束的事务"));
    TransactionGuard::transactionEnds(m_db);
    if (m_dialect.writersTakeTurns() && !m_turn.take(kWriterWaitMs))
        throw DataError(Sedran::conflictMessage());
    // A begin that fails gives the turn back; the transaction's end gives it otherwise.
    auto giveBack = qScopeGuard([this] { m_turn.release(); });
    if (m_dialect.runsSeveralStatementsInOneCall()) {
        // The client's next request waits for the turn, not this answer: a save that had to wait starts
        // at once when its turn comes, instead of a round trip to the client later.
        TransactionGuard::openWithFirstStep(m_db, m_dialect.beginClientTransaction());
    } else {
        Sedran::execStatement(m_db, m_dialect.beginClientTransaction());
    }
    giveBack.dismiss();
    m_inTransaction = true;
    m_reads.clear();
}

void Tcomtest::commit(bool askClient) {
    if (!m_inTransaction)
        throw DataError(QStringLiteral("没有未结束的事务可以提交"));
    const auto giveTurn = qScopeGuard([this] { m_turn.release(); });
    {
        // A commit ends the transaction whatever comes of it, also one that the connection lost.
        const auto ends = qScopeGuard([this] { m_inTransaction = false; });
        ensureOpen();
    }
    if (!TransactionGuard::transactionEnds(m_db)) {
        m_joined.drop();
        return; // nothing was asked of the database
    }
    if (askClient && m_clientLeft && m_clientLeft()) {
        m_joined.drop();
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw DataError(kClientLeftMessage);
    }
    QString refused;
    try {
        // The writes a batch held back go in the commit's call; one that fails leaves the commit unrun.
        refused = m_joined.send(m_db, m_dialect, QStringLiteral("COMMIT")).tailRefused;
    } catch (const DataError&) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!refused.isEmpty()) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw DataError(QStringLiteral("提交事务失败, 修改已撤销: %1").arg(refused));
    }
}

void Tcomtest::rollback() {
    m_joined.drop();
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    const auto giveTurn = qScopeGuard([this] { m_turn.release(); });
    // A transaction whose connection was lost, the database has rolled back already.
    if (TransactionGuard::transactionEnds(m_db) && m_connected && !m_dialect.connectionLost(m_db))
        Sedran::execStatement(m_db, QStringLiteral("ROLLBACK"));
}

} // namespace Sedran
