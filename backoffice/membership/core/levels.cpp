#include "backoffice/membership/core/levels.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/postingsql.h"
#include "rules/membership/cardrecord.h"

#include <QSet>

namespace Kavrel {

using Platform::FieldType;

namespace {

const QString kLevelName = QStringLiteral("等级名称");

// Old name -> new name of the modified levels in the change log.
QList<std::pair<QString, QString>> renamedLevels(const Platform::ClientDataSet& levels) {
    const int name = levels.FieldByName(kLevelName)->Index();
    QList<std::pair<QString, QString>> renamed;
    for (const Platform::Change& change : levels.Delta()) {
        if (change.kind != Platform::ChangeKind::Modify)
            continue;
        const QString before = change.oldValues.value(name).toString().trimmed();
        const QString after = change.newValues.value(name).toString().trimmed();
        if (!before.isEmpty() && before != after)
            renamed.append({before, after});
    }
    return renamed;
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
    const QList<std::pair<QString, QString>> renamed = renamedLevels(levels);
    Platform::ClientTransaction transaction(server);
    levels.ApplyUpdates(-1);
    // A rename still in the log was refused: its cards keep the name that is stored.
    QList<std::pair<QString, QString>> refused = renamedLevels(levels);
    Rules::PostingSql sql(server);
    for (const auto& [before, after] : renamed) {
        if (!refused.contains(std::pair{before, after}))
            sql.execute(Rules::Providers::kCards,
                        QStringLiteral("update vipcard set 卡等级 = ? where 卡等级 = ?"), {after, before});
    }
    transaction.commit();
    QStringList reasons;
    for (const Platform::UpdateError& error : levels.UpdateErrors())
        reasons << error.message;
    return reasons.join(u'\n');
}

} // namespace Kavrel
