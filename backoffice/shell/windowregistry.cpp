/*
 * Keeps one table, keyed by class name without its namespace, that holds each class's factory and
 * a guarded pointer to its newest window. Create runs the factory and records the result, while
 * Track records a window built another way. A name can hold a pointer without a factory, so
 * Current and HasFactory answer separately.
 */
#include "backoffice/shell/windowregistry.h"

#include <QHash>

namespace Kavrel {

namespace {

struct Entry {
    QPointer<QWidget> window;
    WindowRegistry::Factory factory;
};

// Windows live on the user-interface thread only, so the table needs no lock.
QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> table;
    return table;
}

} // namespace

QString WindowRegistry::ClassName(const QMetaObject& metaObject) {
    const QString name = QString::fromLatin1(metaObject.className());
    // Only the part after the last colon is kept, so nested namespaces are dropped as well.
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

void WindowRegistry::Track(QWidget* window) {
    if (window)
        entries()[ClassName(*window->metaObject())].window = window;
}

QWidget* WindowRegistry::Current(const QString& className) {
    const auto it = entries().constFind(className);
    return it == entries().constEnd() ? nullptr : it->window.data();
}

void WindowRegistry::RegisterFactory(const QString& className, Factory factory) {
    entries()[className].factory = std::move(factory);
}

bool WindowRegistry::HasFactory(const QString& className) {
    const auto it = entries().constFind(className);
    return it != entries().constEnd() && it->factory;
}

QStringList WindowRegistry::RegisteredClasses() {
    QStringList names;
    for (auto it = entries().constBegin(); it != entries().constEnd(); ++it) {
        // Names that were only tracked, without a factory, are left out.
        if (it->factory)
            names << it.key();
    }
    names.sort();
    return names;
}

QWidget* WindowRegistry::Create(const QString& className) {
    const auto it = entries().constFind(className);
    if (it == entries().constEnd() || !it->factory)
        return nullptr;
    const Factory factory = it->factory; // the factory may register further windows
    QWidget* window = factory();
    // A null result leaves the class's previous pointer in place.
    if (window)
        entries()[className].window = window;
    return window;
}

} // namespace Kavrel
