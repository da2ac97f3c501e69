#pragma once
// The identity of Sedran's server class comtest: class identifier, ProgID, type library and interface.

#include "platform/comreg/serverclass.h"

namespace Sedran {

inline const QString kComtestClsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
inline const QString kComtestProgId = QStringLiteral("Sedran.comtest");

const Platform::ServerClass& comtestClass();

} // namespace Sedran
