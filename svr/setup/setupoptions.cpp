/*
 * Turns sedran-setup's arguments into one Options value. describe() puts the same option list on
 * every QCommandLineParser, so usage() prints exactly what parseOptions() accepts. parseOptions()
 * insists on exactly one of four modes and returns at the first problem, with the message in error
 * and later fields left at their defaults. --check and --backup take the database from an INI
 * file, while --sqlite and --postgres start from the default DbSettings and let options, then
 * environment variables, override it. The administrator password is filled only for the two
 * creating modes.
 */
#include "svr/setup/setupoptions.h"

#include "svr/serversettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace Sedran::Setup {

namespace {

// Command line first, then the environment, then the fallback: with --host absent and KV_PG_HOST
// set to "db" the result is "db". An unset and an empty variable both give the fallback, and an
// option that is set wins even when its value is empty.
QString option(const QCommandLineParser& parser, const QString& name, const char* environment,
               const QString& fallback) {
    if (parser.isSet(name))
        return parser.value(name);
    const QString fromEnvironment = qEnvironmentVariable(environment);
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

// Both usage() and parseOptions() call this on a fresh parser, so the help text and the accepted
// options stay one list. Entries with a third string take a value (DIR, INI, FILE and so on);
// --postgres is a bare flag.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "建立数据库 vkrjxc06 (表和初始数据)。Creates the database vkrjxc06 with its tables and first rows.\n"
        "已有的数据库不会被改动。An existing database is never changed."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("sqlite"),
         QStringLiteral("在文件夹 DIR 中建立 SQLite 文件 vkrjxc06.db / SQLite file vkrjxc06.db in DIR"),
         QStringLiteral("DIR")},
        {QStringLiteral("postgres"), QStringLiteral("在 PostgreSQL 中建立 / create it in PostgreSQL")},
        {QStringLiteral("check"),
         QStringLiteral(
             "只检查 INI 文件 [database] 所指的数据库是否可用，不作改动 / only check that the database "
             "named in the INI file's [database] is ready (exit 0; 3: not made yet)"),
         QStringLiteral("INI")},
        {QStringLiteral("backup"),
         QStringLiteral("把 INI 文件 [database] 所指的数据库备份到 --to 的文件，商品图片 ([pictures] root) "
                        "备份到它旁边的 "
                        "FILE.pictures 文件夹，程序运行时也可以 / back the database named in the INI file's "
                        "[database] up into the --to file and the goods pictures ([pictures] root) into the "
                        "folder FILE.pictures beside it, also while the programs run"),
         QStringLiteral("INI")},
        {QStringLiteral("to"),
         QStringLiteral("备份文件 (不会覆盖已有文件) / the backup file (never overwritten)"),
         QStringLiteral("FILE")},
        {QStringLiteral("host"), QStringLiteral("PostgreSQL host (KV_PG_HOST)"), QStringLiteral("HOST")},
        {QStringLiteral("port"), QStringLiteral("PostgreSQL port (KV_PG_PORT)"), QStringLiteral("PORT")},
        {QStringLiteral("name"), QStringLiteral("database name (default vkrjxc06)"), QStringLiteral("NAME")},
        {QStringLiteral("user"), QStringLiteral("PostgreSQL user (KV_PG_USER); password from KV_PG_PASSWORD"),
         QStringLiteral("USER")},
        {QStringLiteral("admin-password"),
         QStringLiteral(
             "管理员密码 (KV_ADMIN_PASSWORD 更好) / administrator password (KV_ADMIN_PASSWORD is safer)"),
         QStringLiteral("PASSWORD")},
    });
}

} // namespace

// helpText() needs no parse, so describing the parser is enough to produce the usage.
QString usage() {
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

Options parseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    Options o;
    // Unknown options or an option missing its value end here, and every other field keeps its
    // default.
    if (!parser.parse(arguments)) {
        o.error = parser.errorText();
        return o;
    }
    // Checked before the mode count, so "--help" alone is not an error.
    if (parser.isSet(QStringLiteral("help"))) {
        o.help = true;
        return o;
    }
    const bool sqlite = parser.isSet(QStringLiteral("sqlite"));
    const bool postgres = parser.isSet(QStringLiteral("postgres"));
    o.check = parser.isSet(QStringLiteral("check"));
    const bool backup = parser.isSet(QStringLiteral("backup"));
    // Exactly one mode: "--sqlite out --postgres" sums to 2 and no mode sums to 0, and both are
    // rejected. o.check is already stored at this point, so a caller must look at error before
    // check.
    if (int(sqlite) + int(postgres) + int(o.check) + int(backup) != 1) {
        o.error = QStringLiteral(
            "请给出 --sqlite DIR、--postgres、--check INI 或 --backup INI 之一 / give one of --sqlite DIR, "
            "--postgres, --check INI or --backup INI");
        return o;
    }
    // --to is read only here; given with another mode it is ignored.
    if (backup) {
        o.backupFile = parser.value(QStringLiteral("to"));
        if (o.backupFile.isEmpty()) {
            o.error = QStringLiteral("请用 --to FILE 给出备份文件 / give the backup file with --to FILE");
            return o;
        }
    }
    if (o.check || backup) {
        // The data server runs in the file's folder: a relative database file lies there.
        const QString ini = parser.value(QLatin1String(o.check ? "check" : "backup"));
        o.database = DbSettings::fromIni(ini);
        // QDir::absoluteFilePath leaves an absolute name alone and joins a relative one: INI
        // "/srv/app/Server.ini" with file "data.db" gives "/srv/app/data.db".
        o.database.sqliteFile = QFileInfo(ini).absoluteDir().absoluteFilePath(o.database.sqliteFile);
        // The picture root is taken as the settings give it, without the INI-folder joining
        // applied to the database file.
        if (backup)
            o.pictureRoot = ServerSettings::load(ini).pictureRoot;
        // These modes skip the PostgreSQL overrides and the administrator password, which stays
        // empty.
        return o;
    }
    if (sqlite) {
        o.database.kind = DbSettings::Kind::Sqlite;
        o.sqliteFolder = parser.value(QStringLiteral("sqlite"));
        // The default file name is put inside the given folder, made absolute against the current
        // directory when the folder is relative.
        o.database.sqliteFile = QDir(o.sqliteFolder).absoluteFilePath(o.database.sqliteFile);
    } else {
        o.database.kind = DbSettings::Kind::Postgres;
        o.database.pgHost = option(parser, QStringLiteral("host"), "KV_PG_HOST", o.database.pgHost);
        bool portOk = false;
        // The fallback is the default port as text, so with neither --port nor KV_PG_PORT the
        // number survives the round trip; "abc" fails toInt and ends in the error below.
        o.database.pgPort =
            option(parser, QStringLiteral("port"), "KV_PG_PORT", QString::number(o.database.pgPort))
                .toInt(&portOk);
        if (!portOk) {
            o.error = QStringLiteral("端口不是数字 / the port is not a number");
            return o;
        }
        // The name has no environment variable, unlike host, port and user.
        o.database.pgDatabase = parser.isSet(QStringLiteral("name")) ? parser.value(QStringLiteral("name"))
                                                                     : o.database.pgDatabase;
        o.database.pgUser = option(parser, QStringLiteral("user"), "KV_PG_USER", o.database.pgUser);
        // The password comes only from the environment, and no option sets it; PasswordFrom
        // records whether one was found.
        o.database.pgPassword = qEnvironmentVariable("KV_PG_PASSWORD");
        o.database.pgPasswordFrom = o.database.pgPassword.isEmpty() ? DbSettings::PasswordFrom::None
                                                                    : DbSettings::PasswordFrom::Environment;
    }
    // Read only for --sqlite and --postgres, with an empty fallback.
    o.adminPassword = option(parser, QStringLiteral("admin-password"), "KV_ADMIN_PASSWORD", QString());
    return o;
}

} // namespace Sedran::Setup
