#include "svr/module/catalogue.h"

namespace Sedran {

namespace {

ProviderDef query(int provider, int query, const char* sql) {
    return {QStringLiteral("DataSetProvider%1").arg(provider), QStringLiteral("ADOQuery%1").arg(query),
            QString::fromUtf8(sql), QString()};
}

ProviderDef procedure(int provider, int proc, const char* name) {
    return {QStringLiteral("DataSetProvider%1").arg(provider), QStringLiteral("ADOStoredProc%1").arg(proc),
            QString(), QString::fromUtf8(name)};
}

QList<ProviderDef> build() {
    return {
        query(1, 1, "select * from chaozhuoyuan"),
        query(2, 2, "select * from chuku"),
        query(3, 3, "select * from gonyinshan"),
        query(4, 4, "select * from guihuan"),
        query(5, 5, "select * from kuchun"),
        query(6, 6, "select * from linchu"),
        query(7, 7, "Select * from neibuzenyuan"),
        query(8, 8, "Select * from riku"),
        query(9, 9, "Select * from guiminxi"),
        query(10, 10, "Select * from tuiminxi"),
        query(11, 11, "Select * from chuhuizhon"),
        query(12, 12, "Select * from baobiao"),
        query(13, 13, "Select * from qian"),
        query(14, 14, "Select * from chancu"),
        query(15, 15, "Select * from shouri"),
        query(16, 16, "Select * from shoukuan"),
        query(17, 17, "Select * from shanchaxin"),
        query(18, 18, "Select * from yuangon"),
        query(19, 19, "select * from jiege"),
        query(20, 20, "select * from kehuchaxin"),
        query(21, 21, "select * from sppaihang"),
        query(22, 22, "select * from shouzhileixin"),
        query(23, 23, "select * from kehumin"),
        query(24, 24, "select * from gonyinshanmin"),
        procedure(25, 1, "pilianluri;1"),
        query(26, 25, "select * from vipdenji"),
        query(27, 26, "select * from liping"),
        query(28, 27, "select * from vipcard"),
        query(29, 28, "select * from vipminxi"),
        query(30, 29, ""),
        query(31, 30, "select * from teshan"),
        query(32, 31, "select * from kuadan"),
        procedure(33, 2, "Fact_ku;1"),
        query(34, 32, "select * from fact_kuchun"),
        query(35, 33, "select * from shanding"),
        query(36, 34, "select * from xianshi"),
        query(37, 35, "select * from tupian"),
        query(38, 36, "select * from car"),
        query(39, 37, "select * from repareitem"),
        procedure(40, 3, "rihui;1"),
        procedure(41, 4, "monhui;1"),
        query(42, 38, "select * from kuchun"),
        procedure(43, 5, "kehui;1"),
        procedure(44, 6, "yewuhui;1"),
        procedure(45, 7, "liehui;1"),
        procedure(47, 8, "yewukehu;1"),
        query(48, 40, "select * from kehuchuxiao"),
        query(49, 41, "select * from baobiaotemp"),
    };
}

} // namespace

const QList<ProviderDef>& providerCatalogue() {
    static const QList<ProviderDef> catalogue = build();
    return catalogue;
}

const ProviderDef* findProvider(const QString& name) {
    for (const ProviderDef& p : providerCatalogue())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace Sedran
