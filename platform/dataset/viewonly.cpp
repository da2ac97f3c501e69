#include "platform/dataset/viewonly.h"

#include "platform/dataset/writeguard.h"

#include <QObject>
#include <QVariant>

namespace Platform {

namespace {

constexpr char kViewOnlyProperty[] = "kvViewOnly";

[[noreturn]] void refuse() {
    throw DataError(kViewOnlyMessage);
}

} // namespace

void MarkViewOnly(QObject& window) {
    window.setProperty(kViewOnlyProperty, true);
}

bool IsViewOnly(const QObject* object) {
    for (; object; object = object->parent()) {
        if (object->property(kViewOnlyProperty).toBool())
            return true;
    }
    return false;
}

AppServer* ReadingServer(AppServer* server) {
    if (auto* viewOnly = dynamic_cast<ViewOnlyServer*>(server))
        return &viewOnly->m_server;
    if (auto* guard = dynamic_cast<WriteGuardServer*>(server))
        return &guard->m_server;
    return server;
}

DataPacket ViewOnlyServer::fetch(const QString& provider, const std::optional<QString>& sql,
                                 const QList<Param>& params) {
    return m_server.fetch(provider, sql, params);
}

QList<DataPacket> ViewOnlyServer::fetchEach(const QList<Query>& queries) {
    return m_server.fetchEach(queries);
}

QList<ApplyFailure> ViewOnlyServer::apply(const QString&, const QString&, int, const QList<FieldDef>&,
                                          const QList<Change>&) {
    refuse();
}

ExecuteResult ViewOnlyServer::execute(const QString&, const std::optional<QString>&, const QList<Param>&) {
    refuse();
}

QList<ExecuteResult> ViewOnlyServer::executeEach(const QString&, const std::optional<QString>&,
                                                 const QList<QList<Param>>&) {
    refuse();
}

void ViewOnlyServer::executeLater(const QString&, const std::optional<QString>&, const QList<Param>&) {
    refuse();
}

void ViewOnlyServer::applyLater(const QString&, const QString&, const QList<FieldDef>&,
                                const QList<Change>&) {
    refuse();
}

void ViewOnlyServer::beginTransaction() {
    refuse();
}

void ViewOnlyServer::commitTransaction() {
    refuse();
}

} // namespace Platform
