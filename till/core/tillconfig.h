#pragma once
// "Pos.ini", the till's settings file in the working directory (never beside the program): [config] scr
// and chancu, which the sale window keeps, and [title] title1, end1 and end2, the heading and closing
// lines of the printouts, which people edit by hand. Read as UTF-8, else as GBK.

#include <QString>

namespace Tolvin {

// The working directory's "Pos.ini".
QString TillIniPath();

// The sale window's accessor of [config]: "getwidth" reads scr, "getchancumin" reads chancu (empty when
// missing or unreadable), whatever the target. Any other word is a value to store: as scr with an empty
// target, as chancu with the target "仓库", nowhere with another target. Storing creates the file and the
// section; every store, and a failed one, answers "10".
QString TillConfigValue(const QString& word, const QString& target);

// The lines of [title] that the receipt and the hand-over printout carry (empty when missing).
struct TillTitles {
    QString title1; // heading of the receipt and of the hand-over printout
    QString end1;   // closing lines of the receipt
    QString end2;
};
TillTitles ReadTillTitles();

} // namespace Tolvin
