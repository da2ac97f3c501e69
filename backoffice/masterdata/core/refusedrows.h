#pragma once
// What the master data windows say of rows the server refused to store: how many, then the server's
// reasons, each once ("有1条记录未能保存:" over "Record not found or changed by another user").

#include <QList>
#include <QString>

namespace Platform {
struct UpdateError;
}

namespace Kavrel {

QString RefusedRowsText(const QList<Platform::UpdateError>& errors);

} // namespace Kavrel
