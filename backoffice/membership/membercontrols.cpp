/*
 * Helpers the membership windows build with: datasets bound to the main window's socket
 * connection, named tool buttons wired to a callback, and a key filter for number boxes.
 * NewCardDataSet builds on NewMemberDataSet, and FilterBoxKeys creates a MemberBoxKeys owned by
 * the box.
 */
#include "backoffice/membership/membercontrols.h"

#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/namedcontrols.h"
#include "rules/membership/cardrecord.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

namespace {

// An event filter parented to the box it watches, so it is deleted together with the box.
class MemberBoxKeys : public QObject {
public:
    MemberBoxKeys(QLineEdit* box, QString extra, std::function<void()> onEnter)
        : QObject(box), m_extra(std::move(extra)), m_onEnter(std::move(onEnter)) {
        box->installEventFilter(this);
    }

protected:
    // Enter and Return run the callback when there is one and are always consumed. Backspace, keys
    // with empty text and non-printing text pass. Of printable text, only a single digit or a
    // single character of m_extra passes. Example: with m_extra ".", the keys 5 and . pass, a is
    // blocked, and any text of two characters is blocked.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_onEnter)
                m_onEnter();
            return true;
        }
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text[0].isPrint())
            return false;
        return !(text.size() == 1 && (text[0].isDigit() || m_extra.contains(text[0])));
    }

private:
    QString m_extra;
    std::function<void()> m_onEnter;
};

} // namespace

// Without a main window the dataset gets no remote server, but it is still returned named and with
// its provider set.
Platform::ClientDataSet* NewMemberDataSet(QObject* window, const QString& name, const QString& provider) {
    auto* dataSet = Platform::makeNamed<Platform::ClientDataSet>(window, name);
    dataSet->ProviderName = provider;
    if (Form1())
        dataSet->SetRemoteServer(Form1()->SocketConnection1);
    return dataSet;
}

// A columns value of -1, the header's default, is passed to DeclareCardRecord unchanged.
Platform::ClientDataSet* NewCardDataSet(QObject* window, int columns) {
    auto* cards = NewMemberDataSet(window, QStringLiteral("ClientDataSet1"), Rules::Providers::kCards);
    Rules::DeclareCardRecord(*cards, columns);
    return cards;
}

QToolButton* AddBarButton(QWidget* window, QBoxLayout* bar, const char* name, const QString& caption,
                          std::function<void()> onClick, int minimumWidth) {
    auto* button = Platform::namedToolButton(window, name, caption, {.minimumSize = {minimumWidth, 0}});
    // The connection's context is window, so the callback stops being called once the window is
    // destroyed.
    QObject::connect(button, &QToolButton::clicked, window, std::move(onClick));
    bar->addWidget(button);
    return button;
}

void FilterBoxKeys(QLineEdit* box, const QString& extra, std::function<void()> onEnter) {
    // Not leaked: MemberBoxKeys takes box as its parent.
    new MemberBoxKeys(box, extra, std::move(onEnter));
}

} // namespace Kavrel
