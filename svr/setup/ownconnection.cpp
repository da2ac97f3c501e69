/*
 * Runs one piece of work on a uniquely named connection and removes that connection whether the
 * work returns or throws.
 */
#include "svr/setup/ownconnection.h"

#include <QSqlError>
#include <QUuid>

namespace Sedran::Setup {

QString withConnection(const DbSettings& settings, const std::function<void(QSqlDatabase&)>& fn) {
    const QString name = QStringLiteral("sedran-setup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    try {
        {
            QSqlDatabase db = openConnection(settings, name);
            if (db.isOpen()) {
                fn(db);
                db.close();
            } else {
                error = db.lastError().text().trimmed();
            }
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    return error;
}

} // namespace Sedran::Setup
