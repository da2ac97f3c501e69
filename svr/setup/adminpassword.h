#pragma once
// The administrator's first password: the one given, else one typed at the terminal, else a random one.

#include <QString>

namespace Sedran::Setup {

struct AdminPassword {
    QString value;
    bool generated = false; // made here: the caller shows it once
};

AdminPassword chooseAdminPassword(const QString& given);

// 12 characters without look-alikes (0/O, 1/l/I), from the system's random source.
QString randomPassword();

} // namespace Sedran::Setup
