#pragma once
// NewServerDataSet: a window's dataset that reads and writes through a provider of the data server on
// the main window's connection (none while no main window is open, as in the tests of rules).
// ServerFor: the connection a window uses, view-only for a window that its operator may only look at,
// guarded for one whose right may be taken away while it is open.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

class TForm1;

Platform::ClientDataSet* NewServerDataSet(QObject* owner, const QString& name, const QString& provider);

// The main window's connection for that window (or an object it owns): its view-only connection when the
// window is marked view-only; null while no main window is open.
Platform::AppServer* ServerFor(const QObject* owner);

// Marks a window just built as view-only and turns the datasets it made on the frame's connection to the
// frame's view-only connection: whatever it sends from then on is refused if it would store anything. A
// window that can show it has the optional invokable FormViewOnly(), run then, which turns off what
// stores.
void ServeViewOnly(TForm1& frame, QWidget& window);

// Serves a window just built, that its operator may change, through a guard of the frame's connection
// (Platform::WriteGuardServer): each save first asks mayWrite, so that a right taken away while the window
// is open refuses the next save and loses nothing typed.
void ServeWhileAllowed(TForm1& frame, QWidget& window, std::function<bool()> mayWrite);

} // namespace Kavrel
