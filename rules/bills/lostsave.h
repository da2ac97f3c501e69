#pragma once
// A save whose connection went with its commit may have been stored or not. Every window that saves keeps
// its attempts in a SaveAttempts: each save stores under an attempt (saveattempt.h), one whose answer was
// lost is kept, and before the work on screen is saved again or leaves the screen (新单, closing, another
// bill, the next customer's card) the server is asked by that attempt. Stored, the work is shown stored and
// never stored a second time; not stored, the person is told so before the usual question, and the next
// save gives the same attempt again (a late commit of the first try and the retry cannot both be stored);
// the server still unreachable, the work stays on screen. The bill window, the settlement bills, recharge,
// registration and the till's sale and return all go this one way, with these notes.

#include "rules/bills/billdocument.h"
#include "rules/bills/saveattempt.h"

#include <QVariantList>
#include <functional>
#include <optional>

namespace Rules {

inline const QString kLostSaveStoredNote =
    QStringLiteral("上次保存时连接断开，但本单已保存（单号 %1），没有再次保存。");
inline const QString kLostSaveChangedNote = QStringLiteral(
    "上次保存时连接断开，但本单已按当时的内容保存（单号 %1）；之后的修改没有保存，请另开新单录入。");
inline const QString kLostSaveNotStoredNote = QStringLiteral("上次保存时连接断开，经查询本单没有保存。");
// %1: why the server could not be asked.
inline const QString kLostSaveUnknownNote =
    QStringLiteral("上次保存时连接断开，现在仍不能确认本单是否已保存，本单留在屏幕上，请稍后再试。\n%1");

// The same notes for a recharge of stored value (%1 the card, %2 the amount, %3 the balance after it) and a
// member card's registration or change (%1 the card).
inline const QString kLostRechargeStoredNote =
    QStringLiteral("上次充值时连接断开，但会员卡 %1 已充值 %2 元（充值后金额 %3），没有再次充值。");
inline const QString kLostRechargeNotStoredNote = QStringLiteral("上次充值时连接断开，经查询没有充值。");
inline const QString kLostRechargeUnknownNote =
    QStringLiteral("上次充值时连接断开，现在仍不能确认是否已充值，请稍后再试。\n%1");
inline const QString kLostRegistrationStoredNote =
    QStringLiteral("上次登记时连接断开，但会员卡 %1 已登记，没有再次登记。");
inline const QString kLostChangeStoredNote =
    QStringLiteral("上次修改时连接断开，但会员卡 %1 的资料已修改，没有再次修改。");
inline const QString kLostRegistrationNotStoredNote = QStringLiteral("上次登记时连接断开，经查询没有登记。");
inline const QString kLostRegistrationUnknownNote =
    QStringLiteral("上次登记时连接断开，现在仍不能确认是否已登记，请稍后再试。\n%1");
inline const QString kLostChangeNotStoredNote = QStringLiteral("上次修改时连接断开，经查询没有修改。");
inline const QString kLostChangeUnknownNote =
    QStringLiteral("上次修改时连接断开，现在仍不能确认是否已修改，请稍后再试。\n%1");

// What the server said of a save whose answer was lost.
enum class LostSaveFinding {
    None,          // no save awaits its answer
    Stored,        // stored as the window still shows it
    StoredChanged, // stored, and the work on screen changed since: the changes are not in it
    NotStored,     // not stored: the work on screen is unsaved, as it shows
    Unknown,       // the server still cannot say
};

// What a window gives the rule: its work shown stored, the boxes that tell and ask the person, and whether
// it holds work that a way out would throw away.
struct LostSaveWindow {
    // What the work on screen looks like now, compared with the lost save's look; none compares equal.
    std::function<QVariantList()> look;
    // The work shown stored under what the attempt recorded; the window then takes no more input for it.
    std::function<void(const StoredAttempt&)> showStored;
    std::function<void(const QString&)> inform; // an information box
    std::function<void(const QString&)> warn;   // an error box
    std::function<bool(const QString&)> ask;    // a question, no being the default
    // Whether a way out would throw away work not stored (none: it drops it unasked).
    std::function<bool()> holdsUnsavedWork;
    // What the person is told of an attempt found stored (changed: the work changed since): a bill's
    // number unless the window says otherwise.
    std::function<QString(const StoredAttempt&, bool changed)> storedNote;
    QString notStoredNote = kLostSaveNotStoredNote;
    QString unknownNote = kLostSaveUnknownNote;
};

// The notes of a bill found stored.
QString billStoredNote(const StoredAttempt& stored, bool changed);

// The question over work whose lost save was just found not stored: what was found comes first, so that
// the person knows the question is true.
QString questionAfterLostSave(const LostSaveWindow& window, const QString& question);

// A window's save attempts, from the attempt made to the lost one settled.
class AttemptLife {
public:
    // The attempt the next save stores under: the lost one again (while it is in doubt, or once it was
    // found not stored), else a new one.
    QString next();
    // The save was stored: nothing is kept.
    void saved();
    // The save failed. Where its connection went once it was posting (attempt given), it may have been
    // stored: it is kept, with the look of what it posted (which the window compares with its screen).
    // Otherwise the server answered and nothing was stored. True when it is kept.
    bool failed(const QString& attempt, bool connectionWent, const QVariantList& look = {});
    bool lost() const { return m_lost.has_value(); }

    // The server below may be none (a window without its connection): it is asked only about a lost save.
    // 保存 again: true to save now. False when the lost save was stored (shown so, and told) or the server
    // cannot say (told).
    bool settleBeforeSave(Platform::AppServer* server, const LostSaveWindow& window);
    // A way out (新单, closing, another bill, the next customer's card): true when the work may leave the
    // screen. The lost save asked about first: stored as shown, told and left; stored with changes since,
    // shown stored, told and kept on screen; not stored, asked with `dropQuestion` after what was found
    // (always: the person may have taken its money); not known, told and kept. Without a lost save, work
    // the window holds unsaved is asked about as usual.
    bool settleBeforeLeaving(Platform::AppServer* server, const LostSaveWindow& window,
                             const QString& dropQuestion);
    // The server asked about the lost save, nothing said and nothing settled: the answer and what it found
    // (*stored for a stored one, *why for an unknown one); `lookNow` is read only when it was stored.
    LostSaveFinding ask(Platform::AppServer* server, const std::function<QVariantList()>& lookNow,
                        std::optional<StoredAttempt>* stored, QString* why) const;
    // The work on screen went knowingly, not stored: its attempt is not given again.
    void dropped();

private:
    struct Lost {
        QString attempt;
        QVariantList look;
    };
    void settle(LostSaveFinding finding);
    bool showFound(LostSaveFinding finding, const std::optional<StoredAttempt>& stored, const QString& why,
                   const LostSaveWindow& window);

    std::optional<Lost> m_lost;
    QString m_retry;
};

// AttemptLife that also keeps what the lost save posted, for the window to show it stored as it was.
template <typename Posted> class SaveAttempts : public AttemptLife {
public:
    bool failed(const QString& attempt, bool connectionWent, const Posted& posted,
                const QVariantList& look = {}) {
        if (!AttemptLife::failed(attempt, connectionWent, look))
            return false;
        m_posted = posted;
        return true;
    }
    // What the lost save posted; while it is settled (in showStored), the one asked about.
    const Posted& posted() const { return m_posted; }

private:
    Posted m_posted{};
};

// The look of a trade bill or till sale that a lost save compares: partner, card, amounts and lines.
QVariantList billLook(const BillDocument& bill);

// The header of a bill as its lost save stored it: the posted one with the number, running number and
// balance the attempt recorded.
BillHeader storedBillHeader(const BillHeader& posted, const StoredAttempt& stored);

} // namespace Rules
