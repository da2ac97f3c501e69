#pragma once
// A card's level: 卡等级 names a row of vipdenji by its 等级名称, whose 消费 and 积分 are the rate at which
// the card's sales earn points. A card whose level is empty, or names a level deleted since, earns none:
// the batch makes no such card, and the till names one it reads, so that nobody loses points unawares.

#include <QString>
#include <QStringList>

namespace Rules {

enum class CardLevelCheck { Known, NoLevels, Empty, Missing };

// The verdict on a level typed or chosen for new cards among the shop's level names, blanks dropped.
CardLevelCheck CheckCardLevel(const QString& level, const QStringList& levels);
// Why no card is made on that level; empty for Known. A shop without levels is sent to set them up first.
QString CardLevelRefusal(CardLevelCheck check, const QString& level);
// The till's hint for a card read whose level is empty or not stored: its sales earn no points.
QString CardWithoutLevelHint(const QString& level);

} // namespace Rules
