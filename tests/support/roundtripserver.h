#pragma once
// An AppServer in front of another that passes each request waiting for an answer, a round trip, through
// roundTrip(); what the target holds back (executeLater, applyLater, readLater) goes with the next of them,
// so that a test or a benchmark counts and times the round trips of an operation.

#include "platform/dataset/appserver.h"

#include <functional>
#include <type_traits>

namespace TestSupport {

class RoundTripServer : public Platform::AppServer {
    template <typename F> auto through(const QString& kind, F f) {
        if constexpr (std::is_void_v<decltype(f())>) {
            roundTrip(kind, f);
        } else {
            decltype(f()) result;
            roundTrip(kind, [&] { result = f(); });
            return result;
        }
    }

public:
    explicit RoundTripServer(Platform::AppServer& target) : m_target(target) {}

    Platform::DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        return through(QStringLiteral("fetch"), [&] { return m_target.fetch(provider, sql, params); });
    }
    QList<Platform::DataPacket> fetchEach(const QList<Query>& queries) override {
        return through(QStringLiteral("fetch"), [&] { return m_target.fetchEach(queries); });
    }
    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        return through(QStringLiteral("apply"),
                       [&] { return m_target.apply(provider, sql, maxErrors, fields, changes); });
    }
    Platform::ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Platform::Param>& params) override {
        return through(QStringLiteral("execute"), [&] { return m_target.execute(provider, sql, params); });
    }
    QList<Platform::ExecuteResult> executeEach(const QString& provider, const std::optional<QString>& sql,
                                               const QList<QList<Platform::Param>>& calls) override {
        return through(QStringLiteral("execute"), [&] { return m_target.executeEach(provider, sql, calls); });
    }
    void executeLater(const QString& provider, const std::optional<QString>& sql,
                      const QList<Platform::Param>& params) override {
        m_target.executeLater(provider, sql, params);
    }
    void applyLater(const QString& provider, const QString& sql, const QList<Platform::FieldDef>& fields,
                    const QList<Platform::Change>& changes) override {
        m_target.applyLater(provider, sql, fields, changes);
    }
    qint64 readLater(const QString& provider, const QString& sql, const QList<Platform::Param>& params,
                     const QString& missing) override {
        return m_target.readLater(provider, sql, params, missing);
    }
    QVariantList earlierRow(qint64 read) const override { return m_target.earlierRow(read); }
    void beginTransaction() override { m_target.beginTransaction(); } // goes with the next round trip
    void commitTransaction() override {
        through(QStringLiteral("commit"), [&] { m_target.commitTransaction(); });
    }
    void rollbackTransaction() override { m_target.rollbackTransaction(); }

protected:
    // One round trip of the kind named ("fetch", "apply", "execute", "commit"); runs `call`.
    virtual void roundTrip(const QString& kind, const std::function<void()>& call) {
        Q_UNUSED(kind);
        call();
    }

private:
    Platform::AppServer& m_target;
};

} // namespace TestSupport
