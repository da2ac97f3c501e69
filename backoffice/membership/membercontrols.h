#pragma once
// What the membership windows share: their datasets on the main window's connection, their tool buttons
// and the key filter of their number boxes.

#include <QObject>
#include <QString>
#include <functional>

class QBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// A dataset named `name` on the server's `provider`, reading through the main window's connection.
Platform::ClientDataSet* NewMemberDataSet(QObject* window, const QString& name, const QString& provider);

// The window's card dataset `ClientDataSet1` on the card provider, with the card record's first `columns`
// columns (all of them by default), reading through the main window's connection.
Platform::ClientDataSet* NewCardDataSet(QObject* window, int columns = -1);

// A tool button `name` showing `caption`, at least `minimumWidth` wide, added to `bar`; a click runs
// `onClick`.
QToolButton* AddBarButton(QWidget* window, QBoxLayout* bar, const char* name, const QString& caption,
                          std::function<void()> onClick, int minimumWidth = 64);

// The same, kept in `target`, a click calling the window's `slot`.
template <class Window>
void AddBarButton(Window* window, QBoxLayout* bar, QToolButton*& target, const char* name,
                  const QString& caption, void (Window::*slot)(), int minimumWidth = 64) {
    target = AddBarButton(
        window, bar, name, caption, [window, slot] { (window->*slot)(); }, minimumWidth);
}

// Lets through only the digits, the characters of `extra`, backspace and the keys that type nothing;
// Enter runs `onEnter` and goes no further. The filter belongs to the box.
void FilterBoxKeys(QLineEdit* box, const QString& extra, std::function<void()> onEnter);

} // namespace Kavrel
