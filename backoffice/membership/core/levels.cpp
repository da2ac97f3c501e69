#include "backoffice/membership/core/levels.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/postingsql.h"
#include "rules/membership/cardrecord.h"

#include <QSet>
#include <optional>

namespace Kavrel {

using Platform::FieldType;

namespace {

const QString kLevelName = QStringLiteral("等级名称");

// A modified level in the change log: its name before and after, and its discount where that changed.
struct LevelChange {
    QString before;
    QString after;
    std::optional<double> discount;
    bool operator==(const LevelChange&) const = default;
};

QList<LevelChange> modifiedLevels(const Platform::ClientDataSet& levels) {
    const int name = levels.FieldByName(kLevelName)->Index();
    const int discount = levels.FieldByName(QStringLiteral("折扣率"))->Index();
    QList<LevelChange> modified;
    for (const Platform::Change& change : levels.Delta()) {
        if (change.kind != Platform::ChangeKind::Modify)
            continue;
        LevelChange level{change.oldValues.value(name).toString().trimmed(),
                          change.newValues.value(name).toString().trimmed(), std::nullopt};
        const double newDiscount = change.newValues.value(discount).toDouble();
        if (change.oldValues.value(discount).toDouble() != newDiscount)
            level.discount = newDiscount;
        modified.append(level);
    }
    return modified;
}

// A level's name is the key the cards refer to: none may be empty or stand twice.
QString levelNameProblem(Platform::ClientDataSet& levels) {
    QSet<QString> names;
    QString problem;
    Platform::ForEachRow(levels, [&] {
        const QString name = levels.FieldByName(kLevelName)->AsString().trimmed();
        if (!problem.isEmpty())
            return;
        if (name.isEmpty())
            problem = QStringLiteral("等级名称不能为空，未保存。");
        else if (names.contains(name))
            problem = QStringLiteral("等级名称“%1”重复，未保存。").arg(name);
        names.insert(name);
    });
    return problem;
}

} // namespace

void DeclareLevelRecord(Platform::ClientDataSet& levels) {
    using T = FieldType;
    Platform::DeclareFields(levels, {{u"等级编号", T::Text, 10},
                                     {u"等级名称", T::Text, 20, 16},
                                     {u"折扣率", T::Float},
                                     {u"是否积分", T::Bool},
                                     {u"是否折扣", T::Bool},
                                     {u"是否储值", T::Bool},
                                     {u"保底金额", T::Float},
                                     {u"消费", T::Float},
                                     {u"积分", T::Float},
                                     {u"初始积分", T::Float}});
}

QString SaveLevels(Platform::ClientDataSet& levels) {
    levels.CheckBrowseMode();
    if (levels.ChangeCount() == 0)
        return {};
    if (const QString problem = levelNameProblem(levels); !problem.isEmpty())
        return problem;
    Platform::AppServer& server = *levels.RemoteServer();
    const QList<LevelChange> modified = modifiedLevels(levels);
    Platform::ClientTransaction transaction(server);
    levels.ApplyUpdates(-1);
    // A change still in the log was refused: its cards keep the name and discount that are stored.
    const QList<LevelChange> refused = modifiedLevels(levels);
    Rules::PostingSql sql(server);
    for (const LevelChange& level : modified) {
        if (refused.contains(level))
            continue;
        if (!level.before.isEmpty() && level.before != level.after)
            sql.execute(Rules::Providers::kCards,
                        QStringLiteral("update vipcard set 卡等级 = ? where 卡等级 = ?"),
                        {level.after, level.before});
        // The card list and registration show a card's 折扣率, which its batch took from the level; sales
        // price at the level's, so the cards follow it.
        if (level.discount)
            sql.execute(Rules::Providers::kCards,
                        QStringLiteral("update vipcard set 折扣率 = ? where 卡等级 = ?"),
                        {*level.discount, level.after});
    }
    transaction.commit();
    QStringList reasons;
    for (const Platform::UpdateError& error : levels.UpdateErrors())
        reasons << error.message;
    return reasons.join(u'\n');
}

} // namespace Kavrel
