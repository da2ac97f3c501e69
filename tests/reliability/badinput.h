#pragma once
// What the bad-input tests share: the bad texts, typing them as a person does, the boxes a person can
// type into, and what makes a message clear.

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace Platform {
class ClientDataSet;
}

namespace BadInput {

struct BadText {
    const char* name; // the row's name
    QString text;
};

// A text that is no number, for the number boxes.
extern const QString kNonNumeric;
// A search text that no row holds.
extern const QString kFindsNothing;

// Quotes, the wildcards "%" and "_", a statement, an over-long text (5,000 characters), a non-numeric
// text, an empty text and a text of two lines.
const QList<BadText>& badTexts();
bool isWildcard(const QString& text);

// A message a shop's operator can read: Chinese, without the database's or the program's own words (a
// run of Latin letters), the texts typed (as typed, and as the box kept them) aside.
bool isClearMessage(QString message, const QStringList& typed);

// The boxes a person can type into: line edits, the editable combo boxes' included, but not the spin and
// date boxes' (their own validators take what is typed).
QList<QLineEdit*> typingBoxes(QWidget& window);
// The box's objectName, or its combo box's.
QString nameOf(const QWidget& box);
// Types the text as a person would, the last character by key, so that handlers of typing run.
void typeInto(QLineEdit& box, const QString& text);

// The rows of a dataset as texts, for seeing what an action listed.
QStringList rowsOf(const Platform::ClientDataSet& rows);

// Every table's rows, the schema's own included, as sorted texts: what a comparison before and after an
// action looks at (SQLite).
using Digest = QMap<QString, QStringList>;
Digest digestOf(QSqlDatabase db);

// The digest of the database now, read again only after another connection committed (SQLite counts
// the commits of other connections per connection).
class DigestCache {
public:
    explicit DigestCache(QSqlDatabase db) : m_db(db) {}
    const Digest& current();

private:
    QSqlDatabase m_db;
    qint64 m_version = -1;
    Digest m_digest;
};

// The rows a table gained and lost between two digests.
struct TableChange {
    QStringList added;
    QStringList removed;
};
QMap<QString, TableChange> changesBetween(const Digest& before, const Digest& after);
// "table: n rows added, m removed; ..."
QString describe(const QMap<QString, TableChange>& changes);

} // namespace BadInput
