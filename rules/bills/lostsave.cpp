#include "rules/bills/lostsave.h"

#include "platform/dataset/dataerror.h"
#include "rules/bills/postingvalues.h"

#include <utility>

namespace Rules {

QString billStoredNote(const StoredAttempt& stored, bool changed) {
    return (changed ? kLostSaveChangedNote : kLostSaveStoredNote).arg(stored.billNumber);
}

QString questionAfterLostSave(const LostSaveWindow& window, const QString& question) {
    return window.notStoredNote + u'\n' + question;
}

QString AttemptLife::next() {
    if (m_lost)
        return m_lost->attempt; // never two attempts of work whose first is in doubt
    return m_retry.isEmpty() ? newSaveAttempt() : m_retry;
}

void AttemptLife::saved() {
    m_lost.reset();
    m_retry.clear();
}

bool AttemptLife::failed(const QString& attempt, bool connectionWent, const QVariantList& look) {
    if (attempt.isEmpty() || !connectionWent)
        return false;
    m_lost = Lost{attempt, look};
    m_retry.clear();
    return true;
}

void AttemptLife::dropped() {
    m_lost.reset();
    m_retry.clear();
}

LostSaveFinding AttemptLife::ask(Platform::AppServer* server, const std::function<QVariantList()>& lookNow,
                                 std::optional<StoredAttempt>* stored, QString* why) const {
    if (!m_lost)
        return LostSaveFinding::None;
    std::optional<StoredAttempt> found;
    try {
        if (!server)
            throw Platform::DataError(QStringLiteral("没有与数据服务器的连接"));
        found = findSaveAttempt(*server, m_lost->attempt);
    } catch (const Platform::DataError& e) {
        if (why)
            *why = e.message();
        return LostSaveFinding::Unknown;
    }
    if (!found)
        return LostSaveFinding::NotStored;
    if (stored)
        *stored = found;
    return m_lost->look == (lookNow ? lookNow() : QVariantList()) ? LostSaveFinding::Stored
                                                                  : LostSaveFinding::StoredChanged;
}

// What a finding leaves once the window has shown it: stored, nothing (the work is shown stored); not
// stored, its attempt for the retry; unknown, the lost save, for the next way out to ask again. A window
// that failed to show it keeps the lost save too.
void AttemptLife::settle(LostSaveFinding finding) {
    switch (finding) {
    case LostSaveFinding::Stored:
    case LostSaveFinding::StoredChanged:
        saved();
        break;
    case LostSaveFinding::NotStored:
        m_retry = std::exchange(m_lost, std::nullopt)->attempt;
        break;
    case LostSaveFinding::None:
    case LostSaveFinding::Unknown:
        break;
    }
}

// Stored: the work shown so and the person told; unknown: told. True for a finding that says nothing
// (none, not stored).
bool AttemptLife::showFound(LostSaveFinding finding, const std::optional<StoredAttempt>& stored,
                            const QString& why, const LostSaveWindow& window) {
    switch (finding) {
    case LostSaveFinding::None:
    case LostSaveFinding::NotStored:
        return true;
    case LostSaveFinding::Stored:
    case LostSaveFinding::StoredChanged: {
        const bool changed = finding == LostSaveFinding::StoredChanged;
        window.showStored(*stored);
        window.inform(window.storedNote ? window.storedNote(*stored, changed)
                                        : billStoredNote(*stored, changed));
        return false;
    }
    case LostSaveFinding::Unknown:
        window.warn(window.unknownNote.arg(why));
        return false;
    }
    return false;
}

bool AttemptLife::settleBeforeSave(Platform::AppServer* server, const LostSaveWindow& window) {
    std::optional<StoredAttempt> stored;
    QString why;
    const LostSaveFinding finding = ask(server, window.look, &stored, &why);
    const bool saveNow = showFound(finding, stored, why, window);
    settle(finding);
    return saveNow;
}

bool AttemptLife::settleBeforeLeaving(Platform::AppServer* server, const LostSaveWindow& window,
                                      const QString& dropQuestion) {
    std::optional<StoredAttempt> stored;
    QString why;
    const LostSaveFinding finding = ask(server, window.look, &stored, &why);
    const bool saysNothing = showFound(finding, stored, why, window);
    settle(finding);
    if (!saysNothing)
        return finding == LostSaveFinding::Stored; // stored as shown: the work may go
    // Work found not stored is asked about even where the way out would drop it unasked otherwise: the
    // person may have taken its money.
    if (finding == LostSaveFinding::NotStored) {
        if (!window.ask(questionAfterLostSave(window, dropQuestion)))
            return false; // kept: its next save gives the attempt found not stored again
    } else if (window.holdsUnsavedWork && window.holdsUnsavedWork() && !window.ask(dropQuestion)) {
        return false;
    }
    dropped();
    return true;
}

QVariantList billLook(const BillDocument& bill) {
    const BillHeader& h = bill.header;
    QVariantList values{h.partner, h.cardNumber, roundCents(h.total), roundCents(h.received)};
    for (const BillLine& line : bill.lines)
        values << line.code << line.name << line.unit << line.quantity << roundCents(line.amount)
               << line.gift;
    return values;
}

BillHeader storedBillHeader(const BillHeader& posted, const StoredAttempt& stored) {
    BillHeader header = posted;
    header.billNumber = stored.billNumber;
    header.partnerNumber = stored.partnerNumber.toInt();
    header.balance = stored.balance.toDouble();
    return header;
}

} // namespace Rules
