#pragma once
// Member registration: a card made by a batch gets its holder, its customer and the state "已开通"; an
// open card's holder data can be changed. A card is registered only while it is "未开通": an open card
// belongs to its holder, and void or expired cards are refused. The card row is stored located by the
// values it was read with, so a card that another office registered meanwhile is never overwritten. Like
// every save it stores under an attempt (rules/bills/saveattempt.h), whose row goes in with the card's: a
// registration whose answer was lost is asked about by it, as the windows settle every lost save
// (rules/bills/lostsave.h).

#include "rules/bills/lostsave.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Rules {

enum class RegistrationCheck { Accept, NotFound, AlreadyOpen, Void, Expired };

// The verdict on the dataset's card before registration; an open card passes when it is only changed.
RegistrationCheck CheckCardForRegistration(const Platform::ClientDataSet& card, bool changing = false);
// The message of a refusal; empty for Accept.
QString RegistrationRefusal(RegistrationCheck check);

// One box of the holder data and the column it writes, as the window reads it (untrimmed).
struct HolderEntry {
    QString column;
    QString text;
};

// What 登记 / 修改 writes, in order: the boxes, then the birthday and the end of validity (dates only).
// Without an end of validity the card keeps its own (the till cannot set it).
struct HolderData {
    QList<HolderEntry> entries;
    QDate birthday;
    std::optional<QDate> validTo;
};

enum class RegistrationFocus { None, Holder, Customer, CardNumber };

struct RegistrationOutcome {
    bool stored = false;
    QString message; // the refusal or failure; empty once stored
    RegistrationFocus focus = RegistrationFocus::None;
    // The attempt the card was stored under, once the registration got as far as posting (its transaction
    // begun): after a failure that took the connection with it, its row tells whether the commit was stored.
    QString attempt{};
    // A failure's own words (the server's or the connection's), without kRegistrationFailed before them.
    QString reason{};
};

// How a registration is stored: under its attempt (none: a new one), with what the program writes before
// the card in the same transaction (the till makes the card's customer there).
struct RegistrationSave {
    QString attempt{};
    std::function<void(Platform::AppServer&)> alsoPost{};
};

// The action button's caption, which is the window's mode: 登记 opens a card, 修改 changes its holder.
inline const QString kRegisterCaption = QStringLiteral("登记");
inline const QString kChangeCaption = QStringLiteral("修改");
// The message of a stored registration or change.
QString RegistrationStored(bool opening);

inline const QString kRegistrationFailed = QStringLiteral("会员卡登记失败。");

// Writes the holder data into the card row and stores it (opening the card when `opening`) in one
// transaction with what `save` posts and the attempt's row. Text columns take the text as it stands; 性别
// "男" or "女"; the whole-number columns a whole number; 发卡日期 a date text; an empty box clears a date,
// number or flag. A value that does not fit, or a row the server refuses, stores nothing: the row is as it
// was read. A failure once the row was sent leaves it as sent, stored or not: the card is to be read again.
RegistrationOutcome StoreRegistration(Platform::ClientDataSet& card, const HolderData& data, bool opening,
                                      const RegistrationSave& save = {});

// What a registration posted, kept while its answer is lost: the card, and whether it opened it (登记) or
// changed its holder (修改).
struct PostedRegistration {
    QString card;
    bool opening = false;
};
using RegistrationAttempts = SaveAttempts<PostedRegistration>;

// What the person is told of a registration whose lost answer was found stored.
QString LostRegistrationStoredNote(const PostedRegistration& posted);

} // namespace Rules
