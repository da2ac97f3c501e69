#pragma once
// The nine lookup lists of the 基础数据 window: small tables of names that other windows offer in their
// pick lists. Each entry is read and saved with its own command text, naming its own table.

#include <QList>
#include <QString>

namespace Kavrel {

struct LookupList {
    QString caption;     // the tree entry
    QString commandText; // "Select * from dianwei"
};

const QList<LookupList>& LookupLists();

} // namespace Kavrel
