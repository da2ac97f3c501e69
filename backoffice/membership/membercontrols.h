#pragma once
// What the membership windows share: the card dataset on the main window's connection, the key filter of
// their number boxes, and the activation of an MDI child (FormActivate), also when it is shown as the
// active child.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The window's card dataset `ClientDataSet1` on the card provider, with the card record's first `columns`
// columns (all of them by default), reading through the main window's connection.
Platform::ClientDataSet* NewCardDataSet(QObject* window, int columns = -1);

// Lets through only the digits, the characters of `extra`, backspace and the keys that type nothing;
// Enter runs `onEnter` and goes no further. The filter belongs to the box.
void FilterBoxKeys(QLineEdit* box, const QString& extra, std::function<void()> onEnter);

// Runs `activate` each time the MDI child `window` becomes the active child, the first time included.
void OnMdiActivate(QWidget* window, std::function<void()> activate);

} // namespace Kavrel
