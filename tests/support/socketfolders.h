#pragma once
// The socket folder's choices (platform/comreg/socketfolder.h) in a short temporary folder of a test's own,
// for the test process and the programs it starts: XDG_RUNTIME_DIR, HOME and TMPDIR point there while it
// lives, and are given back afterwards. And a folder that is not the test user's alone, as another user, a
// careless setting or a hostile program could leave one where the programs look: another user's (made first
// by someone else: chowned to "nobody", which needs root), one opened to others, a link, or a file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

enum class Taken { ByAnotherUser, OpenToTheGroup, OpenToAll, ByALink, ByAFile };

// The user of the folders of another user: "nobody".
constexpr uid_t kAnotherUser = 65534;

// Whether this process can make a folder of another user (it runs as root).
inline bool canMakeAnotherUsersFolder() {
    return ::geteuid() == 0;
}

// Puts at path (its parent made when missing) a folder so taken; a link points at a folder of the test
// user's own beside it ("<path>-elsewhere"), so that only its being a link is wrong. False when it cannot.
inline bool takeFolder(const QString& path, Taken how) {
    const QByteArray name = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).path());
    const auto madeWithMode = [&](mode_t mode) {
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), mode) == 0;
    };
    switch (how) {
    case Taken::ByAnotherUser:
        return canMakeAnotherUsersFolder() && madeWithMode(0700) &&
               ::chown(name.constData(), kAnotherUser, kAnotherUser) == 0;
    case Taken::OpenToTheGroup:
        return madeWithMode(0750);
    case Taken::OpenToAll:
        return madeWithMode(0777);
    case Taken::ByALink: {
        const QString elsewhere = path + QStringLiteral("-elsewhere");
        return ::mkdir(QFile::encodeName(elsewhere).constData(), 0700) == 0 && QFile::link(elsewhere, path);
    }
    case Taken::ByAFile: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    }
    return false;
}

class SocketFolders {
public:
    SocketFolders() {
        for (const char* name : kVariables)
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        for (const QString& folder : {run(), home(), temp()})
            ::mkdir(QFile::encodeName(folder).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run()));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    ~SocketFolders() {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    SocketFolders(const SocketFolders&) = delete;
    SocketFolders& operator=(const SocketFolders&) = delete;

    bool isValid() const { return m_root.isValid(); }
    // As on a machine without a session folder, or a user without a home folder.
    void withoutSessionFolder() { qunsetenv("XDG_RUNTIME_DIR"); }
    void withoutHome() { qunsetenv("HOME"); }

    QString run() const { return m_root.filePath(QStringLiteral("run")); } // XDG_RUNTIME_DIR
    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    QString temp() const { return m_root.filePath(QStringLiteral("tmp")); }
    // The choices in their order.
    QString inSession() const { return run() + QStringLiteral("/kv"); }
    QString inHome() const { return home() + QStringLiteral("/.cache/kv-sockets"); }
    QString inTemp() const { return temp() + QStringLiteral("/kv-%1").arg(::getuid()); }

private:
    static constexpr const char* kVariables[3] = {"XDG_RUNTIME_DIR", "HOME", "TMPDIR"};
    // Short: the sockets' paths must fit a local socket's address.
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/kvXXXXXX")};
    QList<std::optional<QByteArray>> m_saved;
};

} // namespace TestSupport
