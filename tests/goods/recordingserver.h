#pragma once
// An AppServer that passes every request on to a real connection and keeps the procedure calls, so a
// test sees the parameters exactly as they left the client, and the order of the change packets.

#include "platform/dataset/appserver.h"

namespace GoodsTests {

struct Call {
    QString provider;
    QList<Platform::Param> params;

    QVariant value(const QString& name) const {
        for (const Platform::Param& param : params) {
            if (param.name == name)
                return param.value;
        }
        return QVariant(QStringLiteral("<no such parameter>"));
    }
};

class RecordingServer : public Platform::AppServer {
public:
    explicit RecordingServer(Platform::AppServer* target) : m_target(target) {}

    QList<Call> calls;   // fetches and executes with parameters, in order
    QStringList applied; // the providers of the change packets applied, in order

    QList<Call> callsInMode(const QString& mode) const {
        QList<Call> found;
        for (const Call& call : calls) {
            if (call.value(QStringLiteral("@dianliexin")) == mode)
                found << call;
        }
        return found;
    }

    Platform::DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        calls.append({provider, params});
        return m_target->fetch(provider, sql, params);
    }
    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        applied.append(provider);
        return m_target->apply(provider, sql, maxErrors, fields, changes);
    }
    Platform::ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Platform::Param>& params) override {
        calls.append({provider, params});
        return m_target->execute(provider, sql, params);
    }
    void beginTransaction() override { m_target->beginTransaction(); }
    void commitTransaction() override { m_target->commitTransaction(); }
    void rollbackTransaction() override { m_target->rollbackTransaction(); }

private:
    Platform::AppServer* m_target;
};

} // namespace GoodsTests
