#pragma once
// What the master data windows say of rows the server refused to store: how many, then the server's
// reasons, each once ("有1条记录未能保存:" over "记录已被其他用户修改或删除，请刷新后重新输入。").

#include <QList>
#include <QString>

namespace Platform {
struct UpdateError;
}

namespace Kavrel {

QString RefusedRowsText(const QList<Platform::UpdateError>& errors);

} // namespace Kavrel
