#pragma once
// A save whose connection went while it was under way may have been stored or not: the window keeps the
// attempt and, before the bill is saved again, asks whether that attempt was stored (by its identifier,
// saveattempt.h), so that a bill whose answer was lost is not stored a second time.

#include "rules/bills/billsave.h"

#include <optional>

namespace Rules {

// A save whose outcome went with the connection: the bill as it was posted, with the moment its rows carry
// and its attempt.
struct LostSave {
    BillDocument bill;
};

// The attempt to keep after a save: one that failed once it was posting and whose connection went (a
// refusal the server answered stored nothing).
std::optional<LostSave> LostSaveOf(const SaveOutcome& outcome, const BillDocument& posted,
                                   bool connectionWent);

// The header of the attempt as it was stored (number, the partner's running number, the balance after
// it), found by the attempt, or nothing when it was not stored. Throws DataError when the server cannot be
// asked.
std::optional<BillHeader> FindLostSave(Platform::AppServer& server, const LostSave& lost);

// Whether the bill on screen differs from the attempt (partner, card, lines, amounts): changes made after
// a stored attempt are not in it.
bool ChangedSinceLostSave(const LostSave& lost, const BillDocument& now);

inline const QString kLostSaveStoredNote =
    QStringLiteral("上次保存时连接断开，但本单已保存（单号 %1），没有再次保存。");
inline const QString kLostSaveChangedNote = QStringLiteral(
    "上次保存时连接断开，但本单已按当时的内容保存（单号 %1）；之后的修改没有保存，请另开新单录入。");
// Before a sale whose answer was lost leaves the till's screen: not stored (the question to drop it
// follows), or the server still cannot say (%1: why).
inline const QString kLostSaveNotStoredNote = QStringLiteral("上次保存时连接断开，经查询本单没有保存。");
inline const QString kLostSaveUnknownNote =
    QStringLiteral("上次保存时连接断开，现在仍不能确认本单是否已保存，本单留在屏幕上，请稍后再试。\n%1");

} // namespace Rules
