#pragma once
// The client calls of the stored procedure Fact_ku (DataSetProvider33), built here and nowhere else.
// Each call starts from the procedure's declared parameters without values, so a parameter it does not
// set reaches the procedure as NULL; texts carry the run of trailing blanks the procedure has always
// been sent.

#include "platform/dataset/datapacket.h"
#include "rules/providers/catalogue.h"

#include <QStringList>
#include <optional>

namespace Platform {
class AppServer;
}

namespace Rules {

// The declared parameters in order, none with a value.
QList<Platform::Param> FactKuParams();

// The values a goods save hands to mode "base": the boxes' texts as typed.
struct GoodsBaseValues {
    QString code, name, category, unit, guige, pinyin, brand, barcode, model, maker, picturePath, supplier,
        origin;
    QString retail, price1, price2, price3, price4, member; // number boxes
    std::optional<QString> oldName;                         // edit mode: the name the row had
};

// A number box's value: nullopt when it is empty (blanks only); throws DataError when it holds no number.
std::optional<double> NumberBoxValue(const QString& text);

// A name check of a box: `mode` ("gyedit", "khedit", "spedit", "caredit"), the name followed by `blanks`
// blanks in the parameter the mode reads (@minchen; the vehicle box's plate goes in @pianhao).
QList<Platform::Param> NameCheckParams(const QString& mode, const QString& name, int blanks,
                                       const QString& param = QStringLiteral("@minchen"));
QList<Platform::Param> DeleteGoodsParams(const QString& name);    // "del", name + 34 blanks
QList<Platform::Param> GoodsNameParams(const QString& name);      // "spedit", name + 56 blanks
QList<Platform::Param> GoodsBaseParams(const GoodsBaseValues& v); // "base", texts + 74 blanks
QList<Platform::Param> GoodsUnitsParams(const QString& name);     // "dianweishu"
// A sale line's unit calls: "dianweishu" (the goods' units) or "chudianwei" (the goods row in one unit),
// the line's name and unit each followed by 53 blanks.
QList<Platform::Param> LineUnitParams(const QString& mode, const QString& name, const QString& unit);

// The calls; each throws DataError with the server's message when it is refused.
// True when the procedure returns a row for the name check.
bool NameTaken(Platform::AppServer* server, const QString& mode, const QString& name, int blanks,
               const QString& param = QStringLiteral("@minchen"));
void DeleteGoods(Platform::AppServer* server, const QString& name);
void SaveGoodsBase(Platform::AppServer* server, const GoodsBaseValues& values);
// The units of a goods item, its own unit first.
QStringList GoodsUnits(Platform::AppServer* server, const QString& name);

} // namespace Rules
