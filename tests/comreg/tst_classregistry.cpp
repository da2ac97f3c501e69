/*
 * Tests ClassRegistry, a JSON file of keys that hold named string values, and the server
 * registration helpers built on it. TestClassRegistry covers loading, saving, keys and value names
 * that ignore case, removing a key with its subkeys, reporting a broken file, and the default
 * path. TestServerClass checks what registerServer writes and what unregisterServer removes, how
 * findClass finds a class by identifier or program identifier, the socket flag, quoting a command
 * with a blank, naming the failed step, and naming class objects. classregistryMain runs both test
 * objects under a single QCoreApplication.
 */
#include "platform/comreg/classobject.h"
#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "tests/runner/testentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Platform;

namespace {

// A registration with every descriptive field filled, reused by each server-class case. sockets
// keeps its default, which findsClassByGuidOrProgId reads back as true.
ServerClass sampleClass() {
    ServerClass c;
    c.clsid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    c.progId = QStringLiteral("Sample.object");
    c.categoryId = QStringLiteral("{13E85B3C-9508-11D2-AB63-00C04FA35CFA}");
    c.categoryDescription = QStringLiteral("Sample Servers");
    c.typeLibId = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
    c.typeLibName = QStringLiteral("Sample");
    c.typeLibHelp = QStringLiteral("Sample Library");
    c.interfaceId = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}");
    c.interfaceName = QStringLiteral("Isample");
    c.proxyStubClsid = QStringLiteral("{00020424-0000-0000-C000-000000000046}");
    return c;
}

} // namespace

class TestClassRegistry : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsEmpty();
    void roundTripKeepsKeysAndValues();
    void keysAndValueNamesIgnoreCase();
    void removeKeyTakesSubkeysOnly();
    void brokenFileIsReported();
    void defaultPathFollowsEnvironment();
};

// Neither the file nor its folder exists. load still succeeds with no keys, so a first run needs
// no file to be present.
void TestClassRegistry::missingFileIsEmpty() {
    QTemporaryDir dir;
    ClassRegistry registry(dir.filePath(QStringLiteral("none/classes.json")));
    QString error;
    QVERIFY(registry.load(&error));
    QVERIFY(registry.keys().isEmpty());
}

// Writes into a subfolder that does not exist yet, so save has to create it. An empty value name
// stands for the key's default value.
void TestClassRegistry::roundTripKeepsKeysAndValues() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/classes.json"));
    ClassRegistry written(path);
    written.setValue(QStringLiteral("CLSID\\{X}"), QString(), QStringLiteral("默认"));
    written.setValue(QStringLiteral("CLSID\\{X}"), QStringLiteral("Sockets"), QStringLiteral("1"));
    // createKey makes a key that holds no values. After a reload the key exists but its default
    // reads as nullopt, which keeps an absent value apart from an empty one.
    written.createKey(QStringLiteral("CLSID\\{X}\\Implemented Categories\\{C}"));
    QString error;
    QVERIFY2(written.save(&error), qPrintable(error));

    // A second registry on the same path reads only what save wrote, so every comparison below
    // crosses the file, including the non-ASCII default value.
    ClassRegistry read(path);
    QVERIFY2(read.load(&error), qPrintable(error));
    QCOMPARE(read.keys(), written.keys());
    QCOMPARE(read.value(QStringLiteral("CLSID\\{X}"), QString()),
             std::optional<QString>(QStringLiteral("默认")));
    QCOMPARE(read.value(QStringLiteral("CLSID\\{X}"), QStringLiteral("Sockets")),
             std::optional<QString>(QStringLiteral("1")));
    QVERIFY(read.hasKey(QStringLiteral("CLSID\\{X}\\Implemented Categories\\{C}")));
    QCOMPARE(read.value(QStringLiteral("CLSID\\{X}\\Implemented Categories\\{C}"), QString()), std::nullopt);
}

// unused.json is never loaded or saved, so the registry works only in memory. The second setValue
// differs only in case, in both the key and the value name.
void TestClassRegistry::keysAndValueNamesIgnoreCase() {
    ClassRegistry registry(QStringLiteral("unused.json"));
    registry.setValue(QStringLiteral("CLSID\\{abc}"), QStringLiteral("AppID"), QStringLiteral("one"));
    registry.setValue(QStringLiteral("clsid\\{ABC}"), QStringLiteral("appid"), QStringLiteral("two"));
    // The two spellings name one entry, so the second write replaced the first: one key, holding
    // "two", which any other casing finds.
    QCOMPARE(registry.keys().size(), 1);
    QCOMPARE(registry.value(QStringLiteral("Clsid\\{Abc}"), QStringLiteral("APPID")),
             std::optional<QString>(QStringLiteral("two")));
}

// removeKey matches case-insensitively and takes the key and whatever lies under it by path
// segment. CLSID\{A}X shares the text CLSID\{A} but is a sibling, so it stays.
void TestClassRegistry::removeKeyTakesSubkeysOnly() {
    ClassRegistry registry(QStringLiteral("unused.json"));
    registry.createKey(QStringLiteral("CLSID\\{A}"));
    registry.createKey(QStringLiteral("CLSID\\{A}\\LocalServer32"));
    registry.createKey(QStringLiteral("CLSID\\{A}X"));
    registry.createKey(QStringLiteral("CLSID\\{B}"));
    QVERIFY(registry.removeKey(QStringLiteral("clsid\\{a}")));
    QCOMPARE(registry.keys(), QStringList({QStringLiteral("CLSID\\{A}X"), QStringLiteral("CLSID\\{B}")}));
    // Nothing matches any more, so a second removal reports false.
    QVERIFY(!registry.removeKey(QStringLiteral("CLSID\\{A}")));
}

// A file that is not valid JSON makes load fail, and the error text must name the file's path.
void TestClassRegistry::brokenFileIsReported() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("classes.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    ClassRegistry registry(path);
    QString error;
    QVERIFY(!registry.load(&error));
    QVERIFY(error.contains(path));
}

void TestClassRegistry::defaultPathFollowsEnvironment() {
    qputenv("KV_CLASS_REGISTRY", "/tmp/somewhere/classes.json");
    QCOMPARE(ClassRegistry::defaultPath(), QStringLiteral("/tmp/somewhere/classes.json"));
    qunsetenv("KV_CLASS_REGISTRY");
    QVERIFY(ClassRegistry::defaultPath().endsWith(QStringLiteral("/kv/classes.json")));
}

class TestServerClass : public QObject {
    Q_OBJECT
private slots:
    void registrationWritesClassAndTypeLibrary();
    void unregistrationKeepsTypeLibraryAndCategory();
    void findsClassByGuidOrProgId_data();
    void findsClassByGuidOrProgId();
    void socketsFlagFollowsRegistration();
    void commandWithBlankSurvivesSplitting();
    void unwritableRegistryNamesTheStep();
    void classObjectNameKeepsInstallationsApart();
};

// registerServer writes the file itself and returns nullopt on success. The class key has no
// default value but an AppID equal to its identifier. LocalServer32 holds the program with
// /Automation appended and an Apartment threading model, the program identifier maps back to the
// class, the type library is stored as version 1.0, and the interface key's default is its name.
void TestServerClass::registrationWritesClassAndTypeLibrary() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("classes.json"));
    QCOMPARE(registerServer(path, sampleClass(), QStringLiteral("/opt/kv/bin/sample")), std::nullopt);
    ClassRegistry registry(path);
    QString error;
    QVERIFY(registry.load(&error));
    const QString cls = QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}");
    QCOMPARE(registry.value(cls, QString()), std::nullopt);
    QCOMPARE(*registry.value(cls, QStringLiteral("AppID")), sampleClass().clsid);
    QCOMPARE(*registry.value(cls + QStringLiteral("\\LocalServer32"), QString()),
             QStringLiteral("/opt/kv/bin/sample /Automation"));
    QCOMPARE(*registry.value(cls + QStringLiteral("\\LocalServer32"), QStringLiteral("ThreadingModel")),
             QStringLiteral("Apartment"));
    QCOMPARE(*registry.value(QStringLiteral("Sample.object\\CLSID"), QString()), sampleClass().clsid);
    QVERIFY(registry.hasKey(QStringLiteral("TypeLib\\{AAAAAAAA-0000-0000-0000-000000000001}\\1.0")));
    QCOMPARE(*registry.value(QStringLiteral("Interface\\{BBBBBBBB-0000-0000-0000-000000000002}"), QString()),
             QStringLiteral("Isample"));
}

// A foreign class is added after registering, then the sample class is unregistered. Every key
// left must be a type library, interface or category key, or the foreign class, so the class and
// program identifier keys go while the shared type information stays.
void TestServerClass::unregistrationKeepsTypeLibraryAndCategory() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("classes.json"));
    QCOMPARE(registerServer(path, sampleClass(), QStringLiteral("/opt/kv/bin/sample")), std::nullopt);
    ClassRegistry registry(path);
    QString error;
    QVERIFY(registry.load(&error));
    registry.setValue(QStringLiteral("CLSID\\{OTHER}"), QStringLiteral("Sockets"), QStringLiteral("1"));
    QVERIFY(registry.save(&error));

    QCOMPARE(unregisterServer(path, sampleClass()), std::nullopt);
    // The same registry object re-reads the file that unregisterServer rewrote.
    QVERIFY(registry.load(&error));
    for (const QString& key : registry.keys()) {
        QVERIFY2(key.startsWith(QStringLiteral("TypeLib\\")) ||
                     key.startsWith(QStringLiteral("Interface\\")) ||
                     key.startsWith(QStringLiteral("Component Categories\\")) ||
                     key == QStringLiteral("CLSID\\{OTHER}"),
                 qPrintable(key));
    }
    QVERIFY(registry.hasKey(QStringLiteral("TypeLib\\{AAAAAAAA-0000-0000-0000-000000000001}\\1.0")));
    QVERIFY(registry.hasKey(QStringLiteral("CLSID\\{OTHER}")));
    QCOMPARE(findClass(registry, sampleClass().progId), std::nullopt);
}

// Identifiers and program identifiers must match regardless of case.
void TestServerClass::findsClassByGuidOrProgId_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("guid") << QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    QTest::newRow("guid lower case") << QStringLiteral("{11111111-2222-3333-4444-555555555555}").toLower();
    QTest::newRow("progid") << QStringLiteral("Sample.object");
    QTest::newRow("progid other case") << QStringLiteral("sample.OBJECT");
}

void TestServerClass::findsClassByGuidOrProgId() {
    QFETCH(QString, name);
    ClassRegistry registry(QStringLiteral("unused.json"));
    // writeClass fills the in-memory registry with the same entries that registerServer saves, so
    // no file is involved.
    writeClass(registry, sampleClass(), QStringLiteral("/opt/kv/bin/sample"));
    const auto found = findClass(registry, name);
    QVERIFY(found);
    QCOMPARE(found->clsid, sampleClass().clsid);
    QCOMPARE(found->progId, sampleClass().progId);
    // command is the stored LocalServer32 line: the program followed by /Automation.
    QCOMPARE(found->command, QStringLiteral("/opt/kv/bin/sample /Automation"));
    QVERIFY(found->sockets);
    // An identifier or program identifier with no entry gives nullopt, not a partly filled class.
    QCOMPARE(findClass(registry, QStringLiteral("{00000000-0000-0000-0000-000000000000}")), std::nullopt);
    QCOMPARE(findClass(registry, QStringLiteral("Other.object")), std::nullopt);
}

// A class written with sockets off reads back false, and so does one whose Sockets value is then
// set to "0" directly.
void TestServerClass::socketsFlagFollowsRegistration() {
    ServerClass closed = sampleClass();
    closed.sockets = false;
    ClassRegistry registry(QStringLiteral("unused.json"));
    writeClass(registry, closed, QStringLiteral("/opt/kv/bin/sample"));
    QVERIFY(!findClass(registry, closed.clsid)->sockets);
    registry.setValue(QStringLiteral("CLSID\\") + closed.clsid, QStringLiteral("Sockets"),
                      QStringLiteral("0"));
    QVERIFY(!findClass(registry, closed.clsid)->sockets);
}

// The program path contains a blank, so localServerCommand has to quote it. QProcess::splitCommand
// must then give the whole path as one argument, followed by /Automation.
void TestServerClass::commandWithBlankSurvivesSplitting() {
    const QString command = localServerCommand(QStringLiteral("/opt/my programs/sedran"));
    QCOMPARE(QProcess::splitCommand(command),
             QStringList({QStringLiteral("/opt/my programs/sedran"), QStringLiteral("/Automation")}));
}

// registerServer names the step that failed. With a folder sitting on the file's path, the step
// reported is RegisterTypeLib, and its message must not be empty.
void TestServerClass::unwritableRegistryNamesTheStep() {
    QTemporaryDir dir;
    // A folder where the file should be: it can be neither read as a registry nor replaced.
    const QString path = dir.filePath(QStringLiteral("classes.json"));
    QVERIFY(QDir().mkpath(path));
    const auto failed = registerServer(path, sampleClass(), QStringLiteral("/opt/kv/bin/sample"));
    QVERIFY(failed);
    QCOMPARE(failed->step, QStringLiteral("RegisterTypeLib"));
    QVERIFY(!failed->message.isEmpty());
}

// classObjectName turns an identifier into a local socket name with no brace, whatever the
// identifier's case. Without KV_LOCAL_NAME_SUFFIX the current folder shapes the name; with it, the
// suffix does.
void TestServerClass::classObjectNameKeepsInstallationsApart() {
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
    const QString plain = classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}"));
    QVERIFY(!plain.contains(QLatin1Char('{')));
    QCOMPARE(classObjectName(QStringLiteral("{840ac7b9-a2d7-4755-beb9-b11c9b046763}")), plain);
    // Without the variable, the shop's folder (the current one) keeps two shops apart.
    const QString before = QDir::currentPath();
    QTemporaryDir otherShop;
    QDir::setCurrent(otherShop.path());
    const QString other = classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}"));
    QVERIFY(other != plain);
    QCOMPARE(classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}")), other);
    // Going back to the first folder gives the first name again, so the name depends only on the
    // identifier and the current folder, not on earlier calls.
    QDir::setCurrent(before);
    QCOMPARE(classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}")), plain);
    // Each suffix is read when the name is made, so two runs with different suffixes get different
    // names.
    qputenv("KV_LOCAL_NAME_SUFFIX", "run/one");
    const QString one = classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}"));
    qputenv("KV_LOCAL_NAME_SUFFIX", "run/two");
    QVERIFY(one != classObjectName(QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}")));
    QCOMPARE(QFileInfo(one).path(), QFileInfo(plain).path()); // the suffix names no other folder
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
}

// Both test objects run in one process with one QCoreApplication. Their statuses are ORed, so a
// failure in either makes the result nonzero.
static int classregistryMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    TestClassRegistry registry;
    status |= QTest::qExec(&registry, argc, argv);
    TestServerClass serverClass;
    status |= QTest::qExec(&serverClass, argc, argv);
    return status;
}
KV_TEST_FUNCTION(classregistryMain)

#include "tst_classregistry.moc"
