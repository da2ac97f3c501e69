/*
 * Backs up the database and the picture folder under temporary .part names, reads the database's
 * copy back, then renames the pictures and the database's copy last, so that a backup file that
 * exists is a whole backup. SQLite is copied with VACUUM INTO and then opened for SQLite's
 * quick_check and a count of the operators' table. PostgreSQL is dumped with pg_dump and its
 * archive listed with pg_restore. Each step returns an error text, empty on success. The first
 * non-empty one skips the later steps and removes what was made.
 */
#include "svr/setup/backupdatabase.h"

#include "svr/setup/ownconnection.h"
#include "svr/setup/picturecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace Sedran::Setup {

namespace {

// The limit applies to each tool run. A tool still running after thirty minutes is killed and
// reported.
constexpr int kDumpMs = 30 * 60 * 1000;

// The copy read back as a database of this system: SQLite's own check of every page, and the operators'
// table there.
QString checkSqliteCopy(const QString& copy) {
    DbSettings settings;
    settings.kind = DbSettings::Kind::Sqlite;
    settings.sqliteFile = copy;
    QString fault;
    const QString error = withConnection(settings, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // quick_check answers with one row "ok" when every page is sound. Otherwise the fault
        // joins the driver's error with the first row's text.
        if (!q.exec(QStringLiteral("pragma quick_check")) || !q.next() || q.value(0).toString() != u"ok")
            fault = q.lastError().text().trimmed() + q.value(0).toString();
        else if (!q.exec(QStringLiteral("select count(*) from chaozhuoyuan")))
            fault = q.lastError().text().trimmed();
    });
    // A connection that cannot be opened is reported ahead of any check fault.
    return error.isEmpty() ? fault : error;
}

QString backupSqlite(const DbSettings& settings, const QString& part) {
    QString fault;
    const QString error = withConnection(settings, [&](QSqlDatabase& db) {
        // VACUUM INTO reads one snapshot: saves going on meanwhile are either wholly in the copy or not at
        // all.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("vacuum into ?"));
        q.addBindValue(part);
        if (!q.exec())
            fault = q.lastError().text().trimmed();
    });
    if (!error.isEmpty())
        return error;
    // The copy is read back only when VACUUM INTO succeeded.
    return fault.isEmpty() ? checkSqliteCopy(part) : fault;
}

QString runTool(const QString& program, const QStringList& arguments, const DbSettings& settings) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PGPASSWORD supplies the password, and --no-password makes the tool fail instead of
    // prompting. Input comes from the null device, so nothing can block on a read.
    if (!settings.pgPassword.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), settings.pgPassword);
    tool.setProcessEnvironment(env);
    tool.setStandardInputFile(QProcess::nullDevice());
    // Standard output is discarded, including pg_restore's listing. Only standard error is kept as
    // the fault text.
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForStarted())
        return QStringLiteral("无法运行 %1 (请安装 PostgreSQL 的客户端程序) / cannot run %1 (install the "
                              "PostgreSQL client programs)")
            .arg(program);
    if (!tool.waitForFinished(kDumpMs)) {
        tool.kill();
        // After the kill, waiting lets the process end before the QProcess object is destroyed.
        tool.waitForFinished();
        return QStringLiteral("%1 没有结束 / %1 did not end").arg(program);
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    return {};
}

QString backupPostgres(const DbSettings& s, const QString& part) {
    const QStringList connection{
        QStringLiteral("--host"),     s.pgHost, QStringLiteral("--port"),       QString::number(s.pgPort),
        QStringLiteral("--username"), s.pgUser, QStringLiteral("--no-password")};
    if (const QString fault =
            runTool(QStringLiteral("pg_dump"),
                    connection + QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"),
                                             part, QStringLiteral("--dbname"), s.pgDatabase},
                    s);
        !fault.isEmpty())
        return fault;
    // Listing the archive reads it through, so an unreadable or cut-short dump fails here.
    return runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), part}, s);
}

// The copy holds the operators' password hashes: it is its user's alone from its first byte (SQLite writes
// into an empty file, pg_dump into the file it is given, and both keep its permissions).
QString makeOwnFile(const QString& path) {
    QFile file(path);
    // NewOnly refuses a path that exists, so a file that appears after removeLeftover is not
    // reused.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    return {};
}

// What a backup that failed half-way left under a temporary name; a link there is removed, not followed.
void removeLeftover(const QString& path) {
    const QFileInfo leftover(path);
    // A picture leftover is a folder and is removed with its contents. A link is removed as a
    // file.
    if (leftover.isDir() && !leftover.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QString picturesCopy(const QString& target) {
    return target + QStringLiteral(".pictures");
}

} // namespace

BackupOutcome backupDatabase(const DbSettings& settings, const QString& pictureRoot, const QString& file) {
    const QString target = QFileInfo(file).absoluteFilePath();
    const QString pictures = picturesCopy(target);
    // Both final names are checked before anything is written, so an earlier backup is never
    // touched.
    for (const QString& existing : {target, pictures})
        if (QFileInfo::exists(existing))
            return {false,
                    QStringLiteral("备份文件“%1”已存在，不会覆盖它 / the backup file exists and is not "
                                   "overwritten")
                        .arg(existing)};
    if (!QFileInfo(target).absoluteDir().exists())
        return {false, QStringLiteral("文件夹“%1”不存在 / the folder does not exist")
                           .arg(QFileInfo(target).absolutePath())};
    // A non-empty answer from missingDatabase ends the backup before any file is made.
    if (const QString missing = missingDatabase(settings); !missing.isEmpty())
        return {false, missing};
    const QString part = target + QStringLiteral(".part");
    const QString picturesPart = pictures + QStringLiteral(".part");
    // Leftovers of an earlier failed run are cleared, else makeOwnFile's NewOnly and copyPictures'
    // mkdir would fail.
    removeLeftover(part);
    removeLeftover(picturesPart);
    QString fault = makeOwnFile(part);
    if (fault.isEmpty())
        fault = settings.kind == DbSettings::Kind::Sqlite ? backupSqlite(settings, part)
                                                          : backupPostgres(settings, part);
    if (fault.isEmpty())
        fault = copyPictures(pictureRoot, picturesPart);
    // The database's copy gets its name last: a backup file that exists is a whole backup.
    if (fault.isEmpty() && !QFile::rename(picturesPart, pictures))
        fault = QStringLiteral("rename");
    if (fault.isEmpty() && !QFile::rename(part, target)) {
        // The picture folder, already renamed, is taken away again, so that no pictures are left
        // without their database.
        removeLeftover(pictures);
        fault = QStringLiteral("rename");
    }
    // Only the .part names are removed. The final names did not exist when the backup began.
    if (!fault.isEmpty()) {
        removeLeftover(part);
        removeLeftover(picturesPart);
        return {false, QStringLiteral("备份失败，没有留下备份文件 / the backup failed, no file was left: %1")
                           .arg(fault)};
    }
    return {true, QStringLiteral("数据库已备份到 / database backed up to: %1\n"
                                 "商品图片已备份到 / goods pictures backed up to: %2")
                      .arg(target, pictures)};
}

} // namespace Sedran::Setup
