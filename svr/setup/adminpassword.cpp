/*
 * Picks the administrator's first password in order: the one passed in, then one typed twice
 * without echo at a Unix terminal, then a random one flagged as generated so that the caller shows
 * it.
 */
#include "svr/setup/adminpassword.h"

#include <QRandomGenerator>

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace Sedran::Setup {

namespace {

#ifdef Q_OS_UNIX
// Reads one line from the terminal without echo; an empty result when input ends.
QString readHidden(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    // When standard input is no terminal, tcgetattr fails, and echo is then neither changed nor
    // restored.
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops input typed before the prompt, so it does not become part of the
        // password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    // Trimmed, so an entry of only spaces counts as empty and leads to a generated password.
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}

QString askAtTerminal() {
    if (!isatty(STDIN_FILENO))
        return {};
    // Three tries at a matching pair; after three mismatches the empty result falls through to a
    // random password.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString first =
            readHidden("管理员密码 / administrator password (空: 自动生成 / empty: make one): ");
        if (first.isEmpty())
            return {};
        if (readHidden("再输入一次 / again: ") == first)
            return first;
        std::fputs("两次输入不同 / the two entries differ\n", stderr);
    }
    return {};
}
#else
QString askAtTerminal() {
    return {};
}
#endif

} // namespace

QString randomPassword() {
    static const QLatin1String alphabet("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 12; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

AdminPassword chooseAdminPassword(const QString& given) {
    if (!given.isEmpty())
        return {given, false};
    if (const QString typed = askAtTerminal(); !typed.isEmpty())
        return {typed, false};
    return {randomPassword(), true};
}

} // namespace Sedran::Setup
