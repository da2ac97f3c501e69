#pragma once
// sedran-setup --check: whether the database that a Server.ini names is there and made, as ./run.sh asks
// before it starts the programs. Nothing is changed.

#include "svr/schema/database.h"

namespace Sedran::Setup {

struct CheckOutcome {
    enum Code { Ready = 0, Unusable = 1, NotMade = 3 }; // the program's exit code
    Code code = Unusable;
    QString message; // what to do, for the person starting the programs
};

// `setupProgram` is this program's path, for the command that makes a database not made yet.
CheckOutcome checkDatabase(const DbSettings& settings, const QString& setupProgram);

} // namespace Sedran::Setup
