/*
 * Builds the identity of the comtest server class once, on the first call, and returns that same
 * instance to every caller. The class identifier and ProgID come from the header's constants; the
 * category, type library and interface identifiers are fixed here.
 */
#include "svr/comtestclass.h"

namespace Sedran {

const Platform::ServerClass& comtestClass() {
    static const Platform::ServerClass cls = [] {
        Platform::ServerClass c;
        c.clsid = kComtestClsid;
        c.progId = kComtestProgId;
        c.categoryId = QStringLiteral("{13E85B3C-9508-11D2-AB63-00C04FA35CFA}");
        c.categoryDescription = QStringLiteral("Borland MIDAS Application Servers");
        c.typeLibId = QStringLiteral("{B1190CD4-5AB5-4150-BC64-FEC5F9183E51}");
        c.typeLibName = QStringLiteral("Sedran");
        c.typeLibHelp = QStringLiteral("Project2 Library");
        c.interfaceId = QStringLiteral("{F422DAF9-0CA6-4A6A-91D5-C201721A6118}");
        c.interfaceName = QStringLiteral("Icomtest");
        c.proxyStubClsid = QStringLiteral("{00020424-0000-0000-C000-000000000046}");
        return c;
    }();
    return cls;
}

} // namespace Sedran
