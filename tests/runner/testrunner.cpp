// main() of a folder's test program: runs the registered test named by the first argument with the rest of
// the arguments, under the program name it had as a program of its own (same folder, the test's name), so
// that Qt sees the application name it saw then.
#include "tests/runner/testentry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, KvTest::Entry>& testRunnerEntries() {
    static std::map<std::string, KvTest::Entry> entries;
    return entries;
}

std::string testRunnerBaseName(const char* file) {
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

int testRunnerUsage(const char* program) {
    std::fprintf(stderr, "usage: %s <test> [Qt Test arguments...]; its tests:\n", program);
    for (const auto& entry : testRunnerEntries())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}

} // namespace

KvTest::Registration::Registration(const char* file, Entry entry) {
    testRunnerEntries().emplace(testRunnerBaseName(file), entry);
}

int main(int argc, char** argv) {
    if (argc < 2)
        return testRunnerUsage(argv[0]);
    const auto found = testRunnerEntries().find(argv[1]);
    if (found == testRunnerEntries().end()) {
        std::fprintf(stderr, "%s: no test named %s\n", argv[0], argv[1]);
        return testRunnerUsage(argv[0]);
    }
    std::string program(argv[0]);
    const auto slash = program.find_last_of('/');
    program.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos, found->first);
    std::vector<char*> arguments{program.data()};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
