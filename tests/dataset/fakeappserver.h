/*
 * Stands in for the remote server. fetch hands back the stored packet, execute hands back the
 * stored result, and apply logs each batch and answers with one failure per refused index that
 * falls inside that batch. fetch and execute record provider, SQL and parameters through one
 * helper. A non-empty failWith makes fetch, execute and apply throw DataError before anything is
 * recorded. The three transaction calls do nothing.
 */
#pragma once
// An in-memory AppServer for the dataset tests: serves one packet, records what it was asked and
// refuses the changes a test names.

#include "platform/dataset/appserver.h"
#include "platform/dataset/dataerror.h"

#include <QHash>

class FakeAppServer : public Platform::AppServer {
public:
    // One batch exactly as apply received it, so a test can check what the dataset sent.
    struct ApplyCall {
        QString provider;
        QString sql;
        int maxErrors = 0;
        QList<Platform::FieldDef> fields;
        QList<Platform::Change> changes;
    };

    Platform::DataPacket packet;
    QHash<int, QString> refuse; // change index -> message
    QString failWith;           // a non-empty text makes every request fail with it
    Platform::ExecuteResult executeResult;

    QString lastProvider;
    std::optional<QString> lastSql;
    QList<Platform::Param> lastParams;
    // One entry per apply call that got past failWith, in call order.
    QList<ApplyCall> applied;
    int fetchCount = 0;

    Platform::DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        record(provider, sql, params);
        ++fetchCount;
        return packet;
    }

    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        // Throwing before the append leaves applied untouched when a request fails.
        if (!failWith.isEmpty())
            throw Platform::DataError(failWith);
        applied.append({provider, sql, maxErrors, fields, changes});
        QList<Platform::ApplyFailure> failures;
        // Indexes at or beyond the batch size are skipped. With refuse {1, 3} and a batch of two
        // changes, only index 1 comes back. Failures follow QHash iteration order, which is not
        // sorted by index.
        for (auto it = refuse.cbegin(); it != refuse.cend(); ++it)
            if (it.key() < changes.size())
                failures.append({it.key(), it.value()});
        return failures;
    }

    Platform::ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Platform::Param>& params) override {
        record(provider, sql, params);
        return executeResult;
    }

    void beginTransaction() override {}
    void commitTransaction() override {}
    void rollbackTransaction() override {}

private:
    void record(const QString& provider, const std::optional<QString>& sql,
                const QList<Platform::Param>& params) {
        // Checked before recording, so a failing request keeps the last* fields from the previous
        // call.
        if (!failWith.isEmpty())
            throw Platform::DataError(failWith);
        lastProvider = provider;
        lastSql = sql;
        lastParams = params;
    }
};
