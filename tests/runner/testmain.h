#pragma once
// main() for window tests: the programs' own application object (its error box for uncaught errors, the
// Chinese font fallbacks), then the Qt Test class. Use in place of QTEST_MAIN.

#include "platform/ui/application.h"
#include "platform/ui/fonts.h"

#include <QTest>

#define KV_GUI_TEST_MAIN(TestClass)                                                                          \
    int main(int argc, char** argv) {                                                                        \
        Platform::Application app(argc, argv);                                                               \
        TestClass test;                                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
