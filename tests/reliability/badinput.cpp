#include "tests/reliability/badinput.h"

#include "platform/dataset/clientdataset.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace BadInput {

using namespace Qt::StringLiterals;

const QString kNonNumeric = u"十二abc"_s;
const QString kFindsNothing = u"查无此物"_s;

const QList<BadText>& badTexts() {
    static const QList<BadText> texts = {
        {"single quote", u"'"_s},     {"double quote", u"\""_s}, {"statement", u"'; drop table kuchun; --"_s},
        {"percent", u"%"_s},          {"underscore", u"_"_s},    {"over-long", QString(5000, u'长')},
        {"non-numeric", kNonNumeric}, {"empty", QString()},      {"newline", u"第一行\n第二行"_s},
    };
    return texts;
}

bool isWildcard(const QString& text) {
    return text == u"%"_s || text == u"_"_s;
}

bool isClearMessage(QString message, const QStringList& typed) {
    // Typed texts are cut out first, so Latin letters the user typed do not count against the
    // message. Example: "数量十二abc无效" with kNonNumeric typed leaves "数量无效", which passes; left in,
    // "abc" would fail it.
    for (const QString& text : typed)
        if (!text.trimmed().isEmpty())
            message.remove(text.trimmed());
    static const QRegularExpression chinese(u"\\p{Han}"_s);
    static const QRegularExpression latinWord(u"[A-Za-z]{3,}"_s);
    return message.contains(chinese) && !message.contains(latinWord);
}

QList<QLineEdit*> typingBoxes(QWidget& window) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // The check on the parent drops the line edit inside a spin or date box, because that
        // box's own validator handles typing.
        if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            boxes.append(box);
    }
    return boxes;
}

QString nameOf(const QWidget& box) {
    // An unnamed box with a parent, such as a combo box's inner edit, is reported under its
    // parent's name. With no name on either, the class name is used.
    const QWidget* named = box.objectName().isEmpty() && box.parentWidget() ? box.parentWidget() : &box;
    return named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className())
                                         : named->objectName();
}

void typeInto(QLineEdit& box, const QString& text) {
    box.setFocus();
    // An empty text is produced by typing "x" and then Backspace, so a real key event still
    // reaches the box's typing handlers.
    if (text.isEmpty()) {
        box.setText(u"x"_s);
        QTest::keyClick(&box, Qt::Key_Backspace);
    } else {
        // For "'", chopped(1) is empty, so the box is cleared and the quote arrives only as the
        // key event. The cursor is moved to the end first so that key appends.
        box.setText(text.chopped(1));
        box.end(false);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text.right(1), Qt::NoModifier);
    }
}

QStringList rowsOf(const Platform::ClientDataSet& rows) {
    QStringList texts;
    if (!rows.Active())
        return texts;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < rows.FieldCount(); ++field)
            values.append(rows.ValueAt(row, field).toString());
        texts.append(values.join(u'\x1f'));
    }
    return texts;
}

Digest digestOf(QSqlDatabase db) {
    Digest digest;
    QSqlQuery tables(db);
    if (!tables.exec(u"select name from sqlite_master where type = 'table'"_s))
        qFatal("digest: %s", qPrintable(tables.lastError().text()));
    // sqlite_master comes first, so schema changes show up in the digest like row changes.
    QStringList names{u"sqlite_master"_s};
    while (tables.next())
        names.append(tables.value(0).toString());
    for (const QString& name : names) {
        QSqlQuery rows(db);
        if (!rows.exec(u"select * from "_s + name))
            qFatal("digest of %s: %s", qPrintable(name), qPrintable(rows.lastError().text()));
        QStringList texts;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values.append(rows.value(i).isNull() ? u"<null>"_s : rows.value(i).toString());
            texts.append(values.join(u'\x1f'));
        }
        // Sorting makes two digests equal whatever order select * returned the rows in.
        texts.sort();
        digest.insert(name, texts);
    }
    return digest;
}

namespace {

// SQLite's count of the commits of other connections, as this connection sees it.
qint64 dataVersion(QSqlDatabase db) {
    QSqlQuery query(db);
    if (!query.exec(u"pragma data_version"_s) || !query.next())
        qFatal("data_version: %s", qPrintable(query.lastError().text()));
    return query.value(0).toLongLong();
}

} // namespace

const Digest& DigestCache::current() {
    const qint64 version = dataVersion(m_db);
    // An empty digest forces a read, which covers the first call.
    if (version != m_version || m_digest.isEmpty()) {
        m_digest = digestOf(m_db);
        m_version = version;
    }
    return m_digest;
}

QMap<QString, TableChange> changesBetween(const Digest& before, const Digest& after) {
    QMap<QString, TableChange> changes;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // Each row in before cancels one matching copy in both lists. Example: before [a,a,b],
        // after [a,c] gives added [c] and removed [a,b].
        QStringList added = it.value();
        QStringList removed = before.value(it.key());
        for (const QString& row : before.value(it.key()))
            if (added.removeOne(row))
                removed.removeOne(row);
        if (!added.isEmpty() || !removed.isEmpty())
            changes.insert(it.key(), {added, removed});
    }
    // A table missing from after is reported with all of its rows removed.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changes.insert(it.key(), {{}, it.value()});
    return changes;
}

QString describe(const QMap<QString, TableChange>& changes) {
    QStringList lines;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        lines.append(u"%1: %2 rows added, %3 removed"_s.arg(it.key())
                         .arg(it.value().added.size())
                         .arg(it.value().removed.size()));
    return lines.join(u"; "_s);
}

} // namespace BadInput
