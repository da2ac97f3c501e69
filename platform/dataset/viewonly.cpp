/*
 * Marks windows with a dynamic property and finds the mark along the owner chain. Implements the
 * ViewOnlyServer refusals, and gives the connection beneath a guarded server to reads carried as
 * writes.
 */
#include "platform/dataset/viewonly.h"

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
    // Walks up through the parents, so a dialog owned by a marked window counts too.
    for (; object; object = object->parent()) {
        if (object->property(kViewOnlyProperty).toBool())
            return true;
    }
    return false;
}

AppServer* ReadingServer(AppServer* server) {
    if (auto* guarded = dynamic_cast<GuardedServer*>(server))
        return &guarded->connection();
    return server;
}

void ViewOnlyServer::beforeWrite() {
    refuse();
}

// A commit also refuses, on top of the refusal at begin.
void ViewOnlyServer::commitTransaction() {
    refuse();
}

} // namespace Platform
