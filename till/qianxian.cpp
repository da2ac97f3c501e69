/*
 * The opening-cash dialog takes the drawer amount as typed text, lets only digit, dot and
 * Backspace keys through, and on 确 定 or Enter parses the text and hands the number to
 * StoreOpeningCash with the login's ClientDataSet2 before closing. Both confirm paths run inside
 * runGuarded.
 */
#include "till/qianxian.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numbertext.h"
#include "platform/ui/application.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/namedcontrols.h"
#include "till/core/shiftopening.h"
#include "till/denlu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace Tolvin {

// The login passed in must already hold the shift row in its ClientDataSet2, since
// SpeedButton1Click writes through it.
TForm3::TForm3(TForm15* login) : QDialog(login, Qt::Dialog | Qt::FramelessWindowHint), m_login(login) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("输入钱箱金额"));
    auto* label = Platform::makeNamed<QLabel>(this, "Label1", QStringLiteral("输入钱箱金额:"));
    Edit1 = Platform::makeNamed<QLineEdit>(this, "Edit1", QStringLiteral("0"));
    // The amount typed replaces the 0: after it, 100 read "0100".
    Edit1->selectAll();
    SpeedButton1 = Platform::namedToolButton(this, "SpeedButton1", QStringLiteral("确 定"));
    SpeedButton1->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label);
    layout->addWidget(Edit1, 1);
    layout->addWidget(SpeedButton1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Platform::runGuarded([this] { SpeedButton1Click(); }); });
    new Platform::KeyPreview(this, {}, [this](QKeyEvent& key) { return Edit1KeyPress(key); });
}

bool TForm3::Edit1KeyPress(QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        Platform::runGuarded([this] { SpeedButton1Click(); });
        return true;
    }
    const QString text = key.text();
    // Keys without text, such as arrows or Delete, have a text of size 0 and are dropped too; "7"
    // passes, "a" or "-" does not.
    const bool passes =
        text.size() == 1 && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'.' || text[0] == u'\b');
    return !passes;
}

void TForm3::SpeedButton1Click() {
    // The filter checks one character at a time, so text like "1..2" can still be typed; this
    // parse is what decides.
    const Platform::NumberText amount = Platform::ReadNumberText(Edit1->text());
    if (!amount.isNumber())
        throw Platform::DataError(QStringLiteral("'%1' 不是有效的数值").arg(Edit1->text()));
    // Stored before accept: if storing throws, accept is never reached and the dialog stays open.
    StoreOpeningCash(*m_login->ClientDataSet2, amount.value);
    accept();
}

} // namespace Tolvin
