/*
 * Stored-value recharge. CheckRechargeCard and RechargeRefusal judge the card loaded in a dataset
 * and word the refusal. RechargedBalanceText gives the preview shown to the clerk. StoreRecharge
 * raises the balance in the database, appends the 充值 journal row and records the save attempt, all
 * in one transaction. Amounts are rounded to cents the same way in each of these paths, so the
 * preview, the journal row and the returned balance agree.
 */
#include "backoffice/membership/core/recharge.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numbertext.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/lostsave.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/postingvalues.h"
#include "rules/membership/cardrecord.h"

namespace Kavrel {

using Platform::FieldType;

namespace {

// The journal's 单据类型 for every row written here.
const QString kRechargeType = QStringLiteral("充值");

// Rounds to cents, then always prints two decimals: 10 becomes "10.00".
QString moneyText(double value) {
    return QString::number(Rules::roundCents(value), 'f', 2);
}

// The amount as the journal row stores it.
double paidAmount(const QString& typed) {
    return Rules::roundCents(Platform::ReadNumberText(typed).value);
}

} // namespace

// Checks run in order, and the first failure is the one reported: a card neither opened nor
// stored-value reports NotOpened.
RechargeCheck CheckRechargeCard(const Platform::ClientDataSet& card) {
    if (!card.Active() || card.IsEmpty())
        return RechargeCheck::NotFound;
    if (Rules::CardStateOf(card) != Rules::CardState::kOpened)
        return RechargeCheck::NotOpened;
    if (!card.FieldByName(QStringLiteral("是否储值"))->AsBoolean())
        return RechargeCheck::NotStoredValue;
    return RechargeCheck::Accept;
}

QString RechargeRefusal(RechargeCheck check) {
    switch (check) {
    case RechargeCheck::Accept:
        return {};
    case RechargeCheck::NotFound:
        return QStringLiteral("会员卡号不存在。");
    case RechargeCheck::NotOpened:
        return QStringLiteral("会员卡号未开通。");
    case RechargeCheck::NotStoredValue:
        return QStringLiteral("不是储值卡。");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::optional<QString> RechargedBalanceText(const QString& before, const QString& amount) {
    const Platform::NumberText a = Platform::ReadNumberText(before);
    const Platform::NumberText b = Platform::ReadNumberText(amount);
    if (a.isInvalid() || b.isInvalid())
        return std::nullopt;
    // Each side is rounded to cents before the sum: "100" and "50.5" give "150.50".
    return moneyText(Rules::roundCents(a.value) + Rules::roundCents(b.value));
}

RechargeOutcome StoreRecharge(Platform::AppServer& server, const RechargeEntry& entry) {
    const Platform::NumberText amount = Platform::ReadNumberText(entry.amount);
    // An invalid or negative amount is refused before any transaction opens, so nothing is
    // written. Zero is accepted.
    if (amount.isInvalid() || amount.value < 0)
        return {false, QStringLiteral("充值金额“%1”不是有效的金额。").arg(entry.amount)};
    const QString card = entry.card.trimmed();
    const double paid = paidAmount(entry.amount);

    Rules::PostingSql sql(server);
    Platform::ClientTransaction transaction(server);
    // The card must still be an open stored-value card when the amount lands on it.
    const qint64 raised =
        sql.execute(Rules::Providers::kCards,
                    QStringLiteral("update vipcard set 当前余额 = coalesce(当前余额, 0) + ? "
                                   "where 卡号 = ? and 卡状态 = ? and 是否储值 = 1"),
                    {paid, card, Rules::CardState::kOpened});
    // Any count other than exactly one row rolls back, including zero rows (no such card, not
    // open, not stored-value) and more than one.
    if (raised != 1) {
        transaction.rollback();
        return {false, QStringLiteral("会员卡号不存在、未开通或不是储值卡，未充值。")};
    }
    // This read happens after the update in the same transaction, so it returns the balance
    // including this recharge. The journal row and the outcome both report that value.
    const QVariantList stored = sql.firstRow(
        Rules::Providers::kCards,
        QStringLiteral("select 当前余额, 当前积分, 对应客户, 持有人 from vipcard where 卡号 = ?"), {card});
    const double balance = Rules::roundCents(stored.value(0).toDouble());

    Rules::RowsToAppend journal;
    journal.table = QStringLiteral("vipminxi");
    // Fields are added as seven text columns, then three float columns. The row's values below
    // must follow that exact order.
    for (const char* column : {"日期", "卡号", "对应客户", "单据类型", "操作员", "持有人", "备注"})
        journal.addField(QString::fromUtf8(column), FieldType::Text);
    for (const char* column : {"充值金额", "当前余额", "当前积分"})
        journal.addField(QString::fromUtf8(column), FieldType::Float);
    journal.rows.append({Rules::billDateText(entry.moment), card, stored.value(2), kRechargeType,
                         entry.operatorName, stored.value(3), entry.remark, paid, balance, stored.value(1)});
    sql.append(Rules::Providers::kJournal, journal);
    // A retried entry keeps its earlier attempt, so a lost save can later be matched; otherwise a
    // new attempt is made.
    Rules::recordSaveAttempt(sql, entry.attempt.isEmpty() ? Rules::newSaveAttempt() : entry.attempt,
                             QVariant(), QVariant(), balance);
    // Commits only after the balance update, the journal row and the attempt row have all
    // succeeded.
    transaction.commit();
    return {true, {}, balance};
}

QString LostRechargeStoredNote(const RechargeEntry& entry, double balance) {
    return Rules::kLostRechargeStoredNote.arg(entry.card.trimmed(), moneyText(paidAmount(entry.amount)),
                                              moneyText(balance));
}

} // namespace Kavrel
