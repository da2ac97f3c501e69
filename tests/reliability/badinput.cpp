#include "tests/reliability/badinput.h"

#include "platform/dataset/clientdataset.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QRegularExpression>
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
        if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            boxes.append(box);
    }
    return boxes;
}

QString nameOf(const QWidget& box) {
    const QWidget* named = box.objectName().isEmpty() && box.parentWidget() ? box.parentWidget() : &box;
    return named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className())
                                         : named->objectName();
}

void typeInto(QLineEdit& box, const QString& text) {
    box.setFocus();
    if (text.isEmpty()) {
        box.setText(u"x"_s);
        QTest::keyClick(&box, Qt::Key_Backspace);
    } else {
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

} // namespace BadInput
