#pragma once
// The member levels: the level record, and the save of the levels' changes. A card names its level by
// 卡等级 = 等级名称, so a level renamed takes its cards along in the same transaction; a card never loses
// its level to a rename. The cards of a level whose 折扣率 changed take the new one, as their batch took it.

#include "rules/providers/catalogue.h"

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

void DeclareLevelRecord(Platform::ClientDataSet& levels);

// Sends the levels' changes and renames the cards of every renamed level that was stored (and sets their
// 折扣率 where the level's changed), in one transaction. Returns the server's reasons for the rows it refused
// (empty: all stored); those rows stay pending. Levels with an empty or a repeated name send nothing and say
// so. Throws DataError when the save fails as a whole; nothing is then stored.
QString SaveLevels(Platform::ClientDataSet& levels);

} // namespace Kavrel
