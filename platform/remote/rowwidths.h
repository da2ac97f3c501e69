#pragma once
// A client's check of declared widths before it writes a row: each text must fit the column it goes
// to, by the server's own rule (fitDeclaredWidth), so that a row the server would refuse is never
// written into the change log at all. The widths are those the server gave with the rows.

#include <QHash>
#include <QString>
#include <optional>

namespace Platform {

class ClientDataSet;

struct WidthStop {
    QString field;
    QString message; // the server's words: "字段“…”的内容过长: 最多 … 个字节 …"
};

// The first text, in the dataset's field order, that its column cannot hold; nullopt when all fit.
// Texts of fields the dataset lacks, and columns without a declared width, are not checked.
std::optional<WidthStop> FirstTooWide(const ClientDataSet& data, const QHash<QString, QString>& texts);

} // namespace Platform
