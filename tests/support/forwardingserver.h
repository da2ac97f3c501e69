#pragma once
// An AppServer that hands every request on to another one, so that a test can make one operation fail
// as a server or a broken connection would and let the rest through. Batches of executions go through
// execute one by one, so an override of execute sees every call.

#include "platform/dataset/appserver.h"

namespace TestSupport {

class ForwardingServer : public Platform::AppServer {
public:
    explicit ForwardingServer(Platform::AppServer& target) : m_target(target) {}

    Platform::DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        return m_target.fetch(provider, sql, params);
    }
    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        return m_target.apply(provider, sql, maxErrors, fields, changes);
    }
    Platform::ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Platform::Param>& params) override {
        return m_target.execute(provider, sql, params);
    }
    void beginTransaction() override { m_target.beginTransaction(); }
    void commitTransaction() override { m_target.commitTransaction(); }
    void rollbackTransaction() override { m_target.rollbackTransaction(); }

private:
    Platform::AppServer& m_target;
};

} // namespace TestSupport
