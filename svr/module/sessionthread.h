#pragma once
// One client session on a thread of its own: takes over the accepted socket, builds its Tcomtest and
// serves requests until the peer closes or the host stops it; then rolls back what is left open.

#include "svr/module/tcomtest.h"

#include <QThread>

namespace Sedran {

class SessionThread : public QThread {
    Q_OBJECT
public:
    enum class Transport { Tcp, Local };

    SessionThread(Transport transport, qintptr descriptor, const DbSettings& settings,
                  const QString& connectionName, Tcomtest::DbHook initHook,
                  QHash<QString, Tcomtest::DbHook> afterApplyHooks, QObject* parent);

protected:
    void run() override;

private:
    Transport m_transport;
    qintptr m_descriptor;
    DbSettings m_settings;
    QString m_connectionName;
    Tcomtest::DbHook m_initHook;
    QHash<QString, Tcomtest::DbHook> m_afterApply;
};

} // namespace Sedran
