// sedran-setup: creates the database "vkrjxc06" with its tables and first rows, checks one or backs it up.

#include "platform/dataset/dataerror.h"
#include "svr/setup/adminpassword.h"
#include "svr/setup/backupdatabase.h"
#include "svr/setup/checkdatabase.h"
#include "svr/setup/createdatabase.h"
#include "svr/setup/setupoptions.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    using namespace Sedran::Setup;
    // The options pick one path in this order: help, a parse error, the check, a backup, else
    // creation.
    const Options options = parseOptions(app.arguments());
    if (options.help) {
        out << usage();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << options.error << "\n\n" << usage();
        // Exit code 2 sets a wrong command line apart from a failed action, which returns 1.
        return 2;
    }
    if (options.check) {
        // This program's own path lets the advice name the command that makes the database. The
        // outcome's code (0, 1 or 3) becomes the exit code.
        const CheckOutcome outcome = checkDatabase(options.database, QCoreApplication::applicationFilePath());
        (outcome.code == CheckOutcome::Ready ? out : err) << outcome.message << '\n';
        return outcome.code;
    }
    if (!options.backupFile.isEmpty()) {
        const BackupOutcome outcome =
            backupDatabase(options.database, options.pictureRoot, options.backupFile);
        (outcome.done ? out : err) << outcome.message << '\n';
        return outcome.done ? 0 : 1;
    }
    // The password is chosen before creation, so a terminal prompt happens even when creation then
    // refuses an existing database.
    const AdminPassword password = chooseAdminPassword(options.adminPassword);
    try {
        createDatabase(options.database, password.value);
    } catch (const Platform::DataError& e) {
        err << e.message() << '\n';
        return 1;
    }
    const bool sqlite = options.database.kind == Sedran::DbSettings::Kind::Sqlite;
    out << "数据库已建立 / database created: "
        << (sqlite ? options.database.sqliteFile : options.database.pgDatabase) << '\n';
    // Only a generated password is printed. One given or typed is never echoed.
    if (password.generated) {
        out << "管理员 (administrator) 的初始密码 / first password: " << password.value << '\n'
            << "此密码只显示这一次。请以 管理员 登录后，在 系统维护 > 修改密码 中更改。\n"
            << "This password is shown only now. Log in as 管理员 and change it under 系统维护 > 修改密码.\n";
    }
    return 0;
}
