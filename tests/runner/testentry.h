#pragma once
// The tests of a folder make one program; each test file registers its Qt Test class, or a function of its
// own, under the file's base name, and the program's main (testrunner.cpp) runs the one named by its first
// argument: `tests_goods tst_goodsrules -v2` runs as `tst_goodsrules -v2` did as a program of its own.
// The macros stand for Qt Test's main macros and keep the application object each of them makes.

#include <QTest>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#endif
#if defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

namespace KvTest {

using Entry = int (*)(int argc, char** argv);

// Registers entry under the base name of file (the registering unit's __FILE__).
struct Registration {
    Registration(const char* file, Entry entry);
};

} // namespace KvTest

// Registers a test function of the unit: int function(int argc, char** argv), run like a main().
#define KV_TEST_FUNCTION(function)                                                                           \
    static const KvTest::Registration kvTestRegistration_##function(__FILE__, &function);

// Registers TestClass, run after setup (statements that may make the application object `app`).
#define KV_TEST_CLASS(TestClass, ...)                                                                        \
    static const KvTest::Registration kvTestRegistration_##TestClass(__FILE__, [](int argc, char** argv) {   \
        QTest::Internal::callInitMain<TestClass>();                                                          \
        __VA_ARGS__                                                                                          \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    });

// QTEST_APPLESS_MAIN: no application object.
#define KV_TEST_APPLESS(TestClass) KV_TEST_CLASS(TestClass)
// QTEST_GUILESS_MAIN, and QTEST_MAIN in a test without Qt Gui: a QCoreApplication.
#define KV_TEST_CORE(TestClass) KV_TEST_CLASS(TestClass, QTEST_QAPP_SETUP(QCoreApplication))
// QTEST_MAIN in a test with Qt Gui but without Qt Widgets: a QGuiApplication.
#define KV_TEST_GUI(TestClass) KV_TEST_CLASS(TestClass, QTEST_QAPP_SETUP(QGuiApplication))
// QTEST_MAIN in a test with Qt Widgets: a QApplication.
#define KV_TEST_WIDGETS(TestClass) KV_TEST_CLASS(TestClass, QTEST_QAPP_SETUP(QApplication))
