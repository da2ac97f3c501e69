#pragma once
// A server class and its registration: the entries that make a class known to the dispatcher (class,
// ProgID, application, component category) and the type library with its interface, written into and
// removed from the class registry, and the look-up that finds a class by identifier or ProgID.

#include "platform/comreg/classregistry.h"

#include <QString>

#include <optional>

namespace Platform {

struct ServerClass {
    QString clsid; // "{840AC7B9-...}"
    QString progId;
    QString description; // the class key's default value; empty leaves it unset
    QString threadingModel = QStringLiteral("Apartment");
    bool sockets = true; // the socket dispatcher may serve the class
    bool web = true;
    QString categoryId;
    QString categoryDescription;
    int categoryLocale = 0x409;

    QString typeLibId;
    QString typeLibVersion = QStringLiteral("1.0");
    int typeLibLocale = 1033;
    QString typeLibName;
    QString typeLibHelp;
    QString interfaceId;
    QString interfaceName;
    QString proxyStubClsid; // the marshaller of a dual interface
};

// The LocalServer32 command that the dispatcher runs: the program's absolute path, quoted when it holds a
// blank, followed by " /Automation".
QString localServerCommand(const QString& programPath);

// Writes the type library and its interface. The type library outlives the class's unregistration.
void writeTypeLibrary(ClassRegistry& registry, const ServerClass& cls, const QString& programPath);
// Writes the class, ProgID, AppID and category entries.
void writeClass(ClassRegistry& registry, const ServerClass& cls, const QString& programPath);
// Removes what writeClass wrote except the category's own description.
void removeClass(ClassRegistry& registry, const ServerClass& cls);

struct RegistrationError {
    QString step;    // "RegisterTypeLib", "UpdateRegistry"
    QString message; // the system's error text
};

// Registers the type library, then the class, each as one locked read-modify-write of the registry file.
std::optional<RegistrationError> registerServer(const QString& registryPath, const ServerClass& cls,
                                                const QString& programPath);
std::optional<RegistrationError> unregisterServer(const QString& registryPath, const ServerClass& cls);

struct RegisteredClass {
    QString clsid;
    QString progId;
    QString command; // LocalServer32
    bool sockets = false;
};

// By class identifier ("{...}", any case) or by ProgID; nullopt when the class is not registered.
std::optional<RegisteredClass> findClass(const ClassRegistry& registry, const QString& guidOrProgId);

} // namespace Platform
