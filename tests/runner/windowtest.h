#pragma once
// KV_WINDOW_TEST registers a window test that runs in the programs' own application object (its error box
// for uncaught errors, the Chinese font fallbacks), as a window test program does (testmain.h).

#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "tests/runner/testentry.h"

#define KV_WINDOW_TEST(TestClass) KV_TEST_CLASS(TestClass, Platform::Application app(argc, argv);)
