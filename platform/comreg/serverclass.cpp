/*
 * Turns a ServerClass into registry entries under TypeLib, Interface, CLSID, the ProgID, AppID and
 * Component Categories, and removes the class's three subtrees again. registerServer and
 * unregisterServer run these writers inside update, which locks, loads, changes and saves the file
 * in one step per call. findClass reads back what writeClass wrote, resolving a ProgID through its
 * CLSID value first.
 */
#include "platform/comreg/serverclass.h"

#include <QFileInfo>

#include <functional>

namespace Platform {

namespace {

QString classKey(const QString& clsid) {
    return QStringLiteral("CLSID\\") + clsid;
}

QString hexLocale(int locale) {
    return QString::number(locale, 16);
}

std::optional<RegistrationError> update(const QString& registryPath, const QString& step,
                                        const std::function<void(ClassRegistry&)>& change) {
    ClassRegistry registry(registryPath);
    // The lock is held until the function returns, covering load, change and save, so servers
    // registering at once cannot drop each other's entries.
    ClassRegistryLock lock(registry);
    // The lock attempt gave up after five seconds, so nothing is read or written.
    if (!lock.isLocked())
        return RegistrationError{step, QStringLiteral("%1: 类注册表被另一进程锁定").arg(registryPath)};
    QString error;
    // A failed load stops before change runs, so a file that cannot be read is not overwritten by
    // a nearly empty registry.
    if (!registry.load(&error))
        return RegistrationError{step, error};
    change(registry);
    if (!registry.save(&error))
        return RegistrationError{step, error};
    return std::nullopt;
}

} // namespace

QString localServerCommand(const QString& programPath) {
    const QString path = QFileInfo(programPath).absoluteFilePath();
    // Only paths that contain a blank are quoted: /opt/kv/srv stays bare, while /opt/my kv/srv is
    // wrapped in double quotes before " /Automation".
    const QString program =
        path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
    return program + QStringLiteral(" /Automation");
}

void writeTypeLibrary(ClassRegistry& registry, const ServerClass& cls, const QString& programPath) {
    const QFileInfo program(programPath);
    // For example, type library {T} at version 1.0 with locale 1033 gives TypeLib\{T}\1.0, and
    // because the locale is written in hex, TypeLib\{T}\1.0\409\win32 below.
    const QString lib = QStringLiteral("TypeLib\\%1\\%2").arg(cls.typeLibId, cls.typeLibVersion);
    registry.setValue(lib, QString(), cls.typeLibHelp);
    registry.setValue(lib + QStringLiteral("\\%1\\win32").arg(hexLocale(cls.typeLibLocale)), QString(),
                      program.absoluteFilePath());
    registry.setValue(lib + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("0"));
    registry.setValue(lib + QStringLiteral("\\HELPDIR"), QString(), program.absolutePath());
    const QString iface = QStringLiteral("Interface\\") + cls.interfaceId;
    registry.setValue(iface, QString(), cls.interfaceName);
    registry.setValue(iface + QStringLiteral("\\ProxyStubClsid32"), QString(), cls.proxyStubClsid);
    registry.setValue(iface + QStringLiteral("\\TypeLib"), QString(), cls.typeLibId);
    // The same TypeLib subkey holds a default value, the library's id, and a named Version value.
    registry.setValue(iface + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), cls.typeLibVersion);
}

void writeClass(ClassRegistry& registry, const ServerClass& cls, const QString& programPath) {
    const QString key = classKey(cls.clsid);
    // Created even when the description is empty, because hasKey in findClass matches only this
    // exact path and the subkeys written below do not create it.
    registry.createKey(key);
    if (!cls.description.isEmpty())
        registry.setValue(key, QString(), cls.description);
    registry.setValue(key, QStringLiteral("AppID"), cls.clsid);
    // Sockets is written only when true, and findClass reads a missing value as false.
    if (cls.sockets)
        registry.setValue(key, QStringLiteral("Sockets"), QStringLiteral("1"));
    if (cls.web)
        registry.setValue(key, QStringLiteral("Web"), QStringLiteral("1"));
    registry.setValue(key + QStringLiteral("\\LocalServer32"), QString(), localServerCommand(programPath));
    registry.setValue(key + QStringLiteral("\\LocalServer32"), QStringLiteral("ThreadingModel"),
                      cls.threadingModel);
    registry.setValue(key + QStringLiteral("\\ProgID"), QString(), cls.progId);
    // A key with no values marks the class as implementing the category.
    registry.createKey(key + QStringLiteral("\\Implemented Categories\\") + cls.categoryId);
    // The ProgID key is created separately from its CLSID subkey, because each path is an entry of
    // its own.
    registry.createKey(cls.progId);
    registry.setValue(cls.progId + QStringLiteral("\\CLSID"), QString(), cls.clsid);
    registry.setValue(QStringLiteral("AppID\\") + cls.clsid, QString(), cls.description);
    // The category description goes under a value named by the locale in hex; 0x409 gives "409".
    registry.setValue(QStringLiteral("Component Categories\\") + cls.categoryId,
                      hexLocale(cls.categoryLocale), cls.categoryDescription);
}

void removeClass(ClassRegistry& registry, const ServerClass& cls) {
    // Each removeKey also takes the subkeys; the TypeLib, Interface and Component Categories
    // entries stay.
    registry.removeKey(classKey(cls.clsid));
    registry.removeKey(cls.progId);
    registry.removeKey(QStringLiteral("AppID\\") + cls.clsid);
}

std::optional<RegistrationError> registerServer(const QString& registryPath, const ServerClass& cls,
                                                const QString& programPath) {
    // These are two separately locked updates, so if the class step fails, the type library stays
    // written.
    if (auto failed = update(registryPath, QStringLiteral("RegisterTypeLib"),
                             [&](ClassRegistry& r) { writeTypeLibrary(r, cls, programPath); }))
        return failed;
    return update(registryPath, QStringLiteral("UpdateRegistry"),
                  [&](ClassRegistry& r) { writeClass(r, cls, programPath); });
}

std::optional<RegistrationError> unregisterServer(const QString& registryPath, const ServerClass& cls) {
    return update(registryPath, QStringLiteral("UpdateRegistry"),
                  [&](ClassRegistry& r) { removeClass(r, cls); });
}

std::optional<RegisteredClass> findClass(const ClassRegistry& registry, const QString& guidOrProgId) {
    QString clsid = guidOrProgId.trimmed();
    // Text that does not start with a brace is taken for a ProgID and resolved through its CLSID
    // default value; a missing or empty value counts as unregistered.
    if (!clsid.startsWith(QLatin1Char('{'))) {
        const auto fromProgId = registry.value(clsid + QStringLiteral("\\CLSID"), QString());
        if (!fromProgId || fromProgId->isEmpty())
            return std::nullopt;
        clsid = *fromProgId;
    }
    const QString key = classKey(clsid);
    if (!registry.hasKey(key))
        return std::nullopt;
    RegisteredClass found;
    // The lookup ignored case, so "{ab-...}" finds a class stored as "{AB-...}"; the result is
    // uppercased for the caller.
    found.clsid = clsid.toUpper();
    found.progId = registry.value(key + QStringLiteral("\\ProgID"), QString()).value_or(QString());
    found.command = registry.value(key + QStringLiteral("\\LocalServer32"), QString()).value_or(QString());
    // Only the exact text "1" turns sockets on.
    found.sockets = registry.value(key, QStringLiteral("Sockets")).value_or(QString()) == QStringLiteral("1");
    return found;
}

} // namespace Platform
