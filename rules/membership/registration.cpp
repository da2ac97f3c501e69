/*
 * Checks a card row from vipcard before registration, writes the holder's boxes into it, and
 * stores it with the save attempt's row in one client transaction. StoreRegistration refuses first
 * on the required boxes, then on the card's state. It edits and posts the row locally, where a
 * value that does not convert cancels the edit. Only then does it apply the row to the server,
 * where a refusal or a DataError cancels the pending updates.
 */
#include "rules/membership/registration.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/saveattempt.h"
#include "rules/membership/cardrecord.h"

namespace Rules {

using Platform::DataError;
using Platform::Field;
using Platform::FieldType;

namespace {

QString fieldValueError(const Field& field, const QString& text) {
    return QStringLiteral("“%1”不是有效的%2。").arg(text, field.FieldName());
}

// One box into its column, as registration converts it.
void writeHolderEntry(Field& field, const QString& text) {
    // Every type tests the trimmed text, but the default branch stores the text as typed once the
    // trimmed one is not empty.
    const QString trimmed = Platform::TrimBlanks(text);
    switch (field.DataType()) {
    case FieldType::Text: // a name the postings look up trimmed (对应客户) is stored so
        field.SetAsString(trimmed);
        return;
    case FieldType::Bool: // 性别: true for 男
        if (trimmed.isEmpty())
            field.Clear();
        else if (trimmed == QStringLiteral("男") || trimmed == QStringLiteral("女"))
            field.SetAsBoolean(trimmed == QStringLiteral("男"));
        else
            throw DataError(fieldValueError(field, text));
        return;
    case FieldType::Int: {
        bool whole = false;
        const qint64 value = trimmed.toLongLong(&whole);
        // Emptiness is tested first, since toLongLong fails on an empty string: "" clears the
        // column, " 42 " stores 42 and "4.5" throws.
        if (trimmed.isEmpty())
            field.Clear();
        else if (whole)
            field.SetAsInteger(value);
        else
            throw DataError(fieldValueError(field, text));
        return;
    }
    case FieldType::DateTime: {
        const QDateTime moment = Platform::parseDateTimeText(trimmed, Platform::DateTextForms::Lenient);
        if (trimmed.isEmpty())
            field.Clear();
        else if (moment.isValid())
            field.SetAsDateTime(moment);
        else
            throw DataError(fieldValueError(field, text));
        return;
    }
    default:
        field.SetValue(trimmed.isEmpty() ? QVariant() : QVariant(text));
    }
}

void writeDate(Field& field, const QDate& date) {
    if (date.isValid())
        field.SetAsDateTime(QDateTime(date, QTime(0, 0)));
    else
        field.Clear();
}

// The first entry for a column wins. A column with no entry reads as empty, so the required checks
// refuse it.
QString entryText(const HolderData& data, const QString& column) {
    for (const HolderEntry& entry : data.entries)
        if (entry.column == column)
            return entry.text;
    return {};
}

} // namespace

RegistrationCheck CheckCardForRegistration(const Platform::ClientDataSet& card, bool changing) {
    if (!card.Active() || card.IsEmpty())
        return RegistrationCheck::NotFound;
    const QString state = CardStateOf(card);
    // A 未开通 card, or any state other than the named four, is accepted.
    if (state == CardState::kOpened && !changing)
        return RegistrationCheck::AlreadyOpen;
    if (state == CardState::kVoid)
        return RegistrationCheck::Void;
    if (state == CardState::kExpired)
        return RegistrationCheck::Expired;
    return RegistrationCheck::Accept;
}

QString RegistrationRefusal(RegistrationCheck check) {
    switch (check) {
    case RegistrationCheck::Accept:
        return {};
    case RegistrationCheck::NotFound:
        return QStringLiteral("会员卡号不存在。");
    case RegistrationCheck::AlreadyOpen:
        return QStringLiteral("会员卡号已登记。");
    case RegistrationCheck::Void:
        return QStringLiteral("该卡已作废，不能使用。");
    case RegistrationCheck::Expired:
        return QStringLiteral("该卡已过期，不能使用。");
    }
    return {};
}

QString RegistrationStored(bool opening) {
    return opening ? QStringLiteral("会员卡登记成功。") : QStringLiteral("会员卡修改成功。");
}

RegistrationOutcome StoreRegistration(Platform::ClientDataSet& card, const HolderData& data, bool opening,
                                      const RegistrationSave& save) {
    // The two required boxes are checked before the card's state, and each refusal names the box
    // the window should focus.
    if (Platform::TrimBlanks(entryText(data, QStringLiteral("持有人"))).isEmpty())
        return {false, QStringLiteral("持有人不能为空。"), RegistrationFocus::Holder};
    if (Platform::TrimBlanks(entryText(data, QStringLiteral("对应客户"))).isEmpty())
        return {false, QStringLiteral("对应客户名称不能为空。"), RegistrationFocus::Customer};
    const RegistrationCheck check = CheckCardForRegistration(card, !opening);
    if (check != RegistrationCheck::Accept)
        return {false, RegistrationRefusal(check), RegistrationFocus::CardNumber};

    try {
        card.Edit();
        if (opening)
            card.FieldByName(QStringLiteral("卡状态"))->SetAsString(CardState::kOpened);
        for (const HolderEntry& entry : data.entries)
            writeHolderEntry(*card.FieldByName(entry.column), entry.text);
        writeDate(*card.FieldByName(QStringLiteral("生日")), data.birthday);
        // Without validTo the stored 失效日期 stays; a validTo holding an invalid date clears it.
        if (data.validTo)
            writeDate(*card.FieldByName(QStringLiteral("失效日期")), *data.validTo);
        card.Post();
    } catch (const DataError& e) {
        // Nothing was sent yet, so the row returns to its values as read.
        card.Cancel();
        return {false, kRegistrationFailed + u'\n' + e.message(), RegistrationFocus::None};
    }

    // A caller's attempt is reused as given, and every outcome from here on carries it.
    const QString attempt = save.attempt.isEmpty() ? newSaveAttempt() : save.attempt;
    try {
        Platform::AppServer& server = *card.RemoteServer();
        Platform::ClientTransaction transaction(server);
        // alsoPost writes inside the same transaction before the card, so its rows commit or fail
        // with the card's.
        if (save.alsoPost)
            save.alsoPost(server);
        // A non-zero result is a refusal. Only the first error's words are kept, and a row no
        // longer found by the values it was read with becomes a request to read the card again.
        if (card.ApplyUpdates(-1) != 0) {
            QString reason = card.UpdateErrors().value(0).message;
            if (reason == Platform::kRecordNotFound)
                reason = QStringLiteral("该卡已被他人登记或修改，请重新查询。");
            card.CancelUpdates();
            return {false, kRegistrationFailed + u'\n' + reason, RegistrationFocus::CardNumber, attempt,
                    reason};
        }
        PostingSql sql(server);
        // The attempt's row goes in last, in the same transaction, so finding it later shows the
        // whole commit was stored.
        recordSaveAttempt(sql, attempt, QVariant(), QVariant(), QVariant());
        transaction.commit();
    } catch (const DataError& e) {
        card.CancelUpdates();
        return {false, kRegistrationFailed + u'\n' + e.message(), RegistrationFocus::None, attempt,
                e.message()};
    }
    return {true, {}, RegistrationFocus::None, attempt};
}

QString LostRegistrationStoredNote(const PostedRegistration& posted) {
    return (posted.opening ? kLostRegistrationStoredNote : kLostChangeStoredNote).arg(posted.card);
}

} // namespace Rules
