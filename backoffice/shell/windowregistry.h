#pragma once
// The global window pointers of the back office: one per window class (Form9 for TForm9, Form25 for
// TForm25, ...). The newest window of a class replaces whatever the pointer held, and the pointer reads
// null as soon as that window is destroyed. Windows of other libraries also register how they are
// created, so that the shell can open them by class name without linking them.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace Kavrel {

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    // "TForm25" for Kavrel::TForm25: the class name without its namespace.
    static QString ClassName(const QMetaObject& metaObject);

    // Makes the window the one its class's pointer designates. A window calls it first thing in its
    // constructor, so that the pointer designates it while its creation code runs.
    static void Track(QWidget* window);
    // The window of that class most recently tracked, or null when it is gone.
    static QWidget* Current(const QString& className);
    template <class T> static T* Current() {
        return qobject_cast<T*>(Current(ClassName(T::staticMetaObject)));
    }

    // How a window class is created; the last registration of a name wins.
    static void RegisterFactory(const QString& className, Factory factory);
    static bool HasFactory(const QString& className);
    // Every class with a factory, sorted: what a walk over all the program's windows visits.
    static QStringList RegisteredClasses();
    // A new window of that class (tracked), or null when no factory is registered.
    static QWidget* Create(const QString& className);
};

// A static object in a window's source registers how that window is created:
//     static const Kavrel::WindowRegistration<TForm25> registration;
template <class T> struct WindowRegistration {
    WindowRegistration() {
        WindowRegistry::RegisterFactory(WindowRegistry::ClassName(T::staticMetaObject), [] { return new T; });
    }
};

} // namespace Kavrel
