/*
 * Judges a level name for new cards against the shop's level names, and words the refusal or the
 * till's hint that goes with each verdict. CheckCardLevel's verdict is what CardLevelRefusal turns
 * into words; CardWithoutLevelHint stands alone, for a card already read.
 */
#include "rules/membership/cardlevel.h"

#include "platform/dataset/blanks.h"

namespace Rules {

CardLevelCheck CheckCardLevel(const QString& level, const QStringList& levels) {
    QStringList names;
    for (const QString& name : levels)
        if (const QString trimmed = Platform::TrimBlanks(name); !trimmed.isEmpty())
            names << trimmed;
    // Only names that are still non-empty after trimming count, and this is checked before the
    // level itself. So a list of blanks alone is NoLevels, and an empty level in a shop without
    // levels is NoLevels, not Empty.
    if (names.isEmpty())
        return CardLevelCheck::NoLevels;
    const QString wanted = Platform::TrimBlanks(level);
    if (wanted.isEmpty())
        return CardLevelCheck::Empty;
    // The database compares names without letter case, as the points find the level.
    return names.contains(wanted, Qt::CaseInsensitive) ? CardLevelCheck::Known : CardLevelCheck::Missing;
}

QString CardLevelRefusal(CardLevelCheck check, const QString& level) {
    switch (check) {
    case CardLevelCheck::Known:
        return {};
    case CardLevelCheck::NoLevels:
        return QStringLiteral("还没有会员等级，请先在“会员等级设置”中设置会员等级，再制卡。");
    case CardLevelCheck::Empty:
        return QStringLiteral("卡等级不能为空，请选择卡等级。");
    case CardLevelCheck::Missing:
        return QStringLiteral("卡等级“%1”不存在，请从列表中选择卡等级。").arg(Platform::TrimBlanks(level));
    }
    return {};
}

QString CardWithoutLevelHint(const QString& level) {
    const QString name = Platform::TrimBlanks(level);
    if (name.isEmpty())
        return QStringLiteral("提示：该卡没有卡等级，本单不积分。");
    return QStringLiteral("提示：该卡的卡等级“%1”不存在，本单不积分。请在后台会员等级设置中添加该等级。")
        .arg(name);
}

} // namespace Rules
