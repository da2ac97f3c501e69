#pragma once
// The back office's settings file "Server.ini" in the working directory, section [config]: one read or
// write per call, by the command words the windows use.

#include <QString>

namespace Kavrel {

// "getwidth", "getchancumin", "读取单价小数" read scr, chancu and dianjiexiaoshu ("" when missing);
// "读取路径" gives the working directory without a trailing separator; "单价小数" stores the value as
// dianjiexiaoshu; any other command is itself the value to store: as scr with an empty value, as chancu
// with the value "仓库". Every write, and every combination that writes nothing, gives "10".
QString IniConfigValue(const QString& command, const QString& value);

// The file the routine reads and writes: "Server.ini" in the working directory.
QString BackOfficeIniPath();

} // namespace Kavrel
