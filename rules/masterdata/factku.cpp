/*
 * Builds the parameter lists of Fact_ku's client calls and runs them on a ClientDataSet bound to
 * the stock provider. Every builder starts from FactKuParams, the whole declared list with no
 * values, and fills only the parameters it names through Set. The mode always goes in @dianliexin.
 * The calls at the end bind a fresh dataset each time, then Execute the writes or Open the checks
 * and unit lists that return rows.
 */
#include "rules/masterdata/factku.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numbertext.h"

namespace Rules {

using namespace Platform;
using namespace Qt::StringLiterals;

namespace {

// Finds the parameter by exact name, and the first match wins; throwing on an undeclared name
// keeps a misspelled one from being silently dropped.
void Set(QList<Param>& params, const QString& name, const QVariant& value) {
    for (Param& param : params) {
        if (param.name == name) {
            param.value = value;
            return;
        }
    }
    throw DataError(u"Fact_ku 没有参数 %1"_s.arg(name));
}

// Appends `blanks` spaces: Padded("ab", 3) gives "ab   ", five characters.
QString Padded(const QString& text, int blanks) {
    return text + QString(blanks, u' ');
}

// Returns the dataset so that a call chains straight into Execute or Open; the assignment replaces
// the whole parameter list.
ClientDataSet& Bind(ClientDataSet& procedure, AppServer* server, const QList<Param>& params) {
    procedure.SetRemoteServer(server);
    procedure.ProviderName = Rules::Providers::kStock;
    procedure.Params() = params;
    return procedure;
}

} // namespace

QList<Param> FactKuParams() {
    static const char* const texts[] = {"@pianhao", "@minchen", "@leibei", "@dianwei"};
    // @RETURN_VALUE comes first, then the 25 inputs in declared order, all without values.
    QList<Param> params{{u"@RETURN_VALUE"_s, FieldType::Int, {}, ParamDirection::ReturnValue}};
    const auto text = [&](const char* name) {
        params.append({QString::fromLatin1(name), FieldType::Text, {}});
    };
    const auto number = [&](const char* name) {
        params.append({QString::fromLatin1(name), FieldType::Float, {}});
    };
    for (const char* name : texts)
        text(name);
    for (const char* name : {"@dianjie", "@xiaojie1", "@xiaojie2", "@xiaojie3", "@xiaojie4", "@huiyuanjie"})
        number(name);
    text("@guige");
    number("@shanxian");
    number("@xiaxian");
    for (const char* name : {"@pinyinma", "@pinpai", "@tiaoma", "@chanku"})
        text(name);
    number("@shulian");
    for (const char* name :
         {"@dianliexin", "@oldminchen", "@xinhao", "@chanshan", "@tupianlujin", "@gonyinshan", "@chandi"})
        text(name);
    return params;
}

std::optional<double> NumberBoxValue(const QString& text) {
    const NumberText number = ReadNumberText(text);
    // Invalid text throws with the trimmed text in the message. A number returns its value, and a
    // blank box returns nullopt, leaving the parameter NULL.
    if (number.isInvalid())
        throw DataError(u"'%1' 不是有效的数字"_s.arg(text.trimmed()));
    return number.isNumber() ? std::optional(number.value) : std::nullopt;
}

QList<Param> NameCheckParams(const QString& mode, const QString& name, int blanks, const QString& param) {
    QList<Param> params = FactKuParams();
    // The padded name goes in whichever parameter `param` names, for example @pianhao for the
    // plate check.
    Set(params, param, Padded(name, blanks));
    Set(params, u"@dianliexin"_s, mode);
    return params;
}

QList<Param> DeleteGoodsParams(const QString& name) {
    QList<Param> params = FactKuParams();
    // Deletion names the row through @oldminchen, not @minchen.
    Set(params, u"@oldminchen"_s, Padded(name, 34));
    Set(params, u"@dianliexin"_s, u"del"_s);
    return params;
}

QList<Param> GoodsNameParams(const QString& name) {
    return NameCheckParams(u"spedit"_s, name, 56);
}

QList<Param> GoodsBaseParams(const GoodsBaseValues& v) {
    QList<Param> params = FactKuParams();
    const std::pair<const char*, const QString*> texts[] = {{"@pianhao", &v.code},
                                                            {"@minchen", &v.name},
                                                            {"@leibei", &v.category},
                                                            {"@dianwei", &v.unit},
                                                            {"@guige", &v.guige},
                                                            {"@pinyinma", &v.pinyin},
                                                            {"@pinpai", &v.brand},
                                                            {"@tiaoma", &v.barcode},
                                                            {"@xinhao", &v.model},
                                                            {"@chanshan", &v.maker},
                                                            {"@tupianlujin", &v.picturePath},
                                                            {"@gonyinshan", &v.supplier},
                                                            {"@chandi", &v.origin}};
    for (const auto& [name, text] : texts)
        Set(params, QString::fromLatin1(name), Padded(*text, 74));
    const std::pair<const char*, const QString*> numbers[] = {
        {"@dianjie", &v.retail},  {"@xiaojie1", &v.price1}, {"@xiaojie2", &v.price2},
        {"@xiaojie3", &v.price3}, {"@xiaojie4", &v.price4}, {"@huiyuanjie", &v.member}};
    for (const auto& [name, text] : numbers) {
        // An empty box skips Set, so that price reaches the procedure as NULL; a non-number throws
        // before any call is made.
        if (const auto value = NumberBoxValue(*text))
            Set(params, QString::fromLatin1(name), *value);
    }
    Set(params, u"@dianliexin"_s, u"base"_s);
    // Edit mode only: @oldminchen carries the name the row had before the edit.
    if (v.oldName)
        Set(params, u"@oldminchen"_s, Padded(*v.oldName, 74));
    return params;
}

QList<Param> GoodsUnitsParams(const QString& name) {
    QList<Param> params = FactKuParams();
    // Here the name goes without padding, unlike LineUnitParams' 53 blanks.
    Set(params, u"@minchen"_s, name);
    Set(params, u"@dianliexin"_s, u"dianweishu"_s);
    return params;
}

QList<Param> LineUnitParams(const QString& mode, const QString& name, const QString& unit) {
    QList<Param> params = FactKuParams();
    // Unlike the other builders, this one gives the return value 0 rather than leaving it without
    // a value.
    Set(params, u"@RETURN_VALUE"_s, 0);
    Set(params, u"@minchen"_s, Padded(name, 53));
    Set(params, u"@dianwei"_s, Padded(unit, 53));
    Set(params, u"@dianliexin"_s, mode);
    return params;
}

void DeleteGoods(AppServer* server, const QString& name) {
    ClientDataSet procedure;
    // Execute, because the delete returns no rows; the dataset lives only for this call.
    Bind(procedure, server, DeleteGoodsParams(name)).Execute();
}

bool NameTaken(AppServer* server, const QString& mode, const QString& name, int blanks,
               const QString& param) {
    ClientDataSet procedure;
    Bind(procedure, server, NameCheckParams(mode, name, blanks, param)).Open();
    // Any returned row counts as taken; its contents are not read.
    return !procedure.IsEmpty();
}

void SaveGoodsBase(AppServer* server, const GoodsBaseValues& values) {
    ClientDataSet procedure;
    Bind(procedure, server, GoodsBaseParams(values)).Execute();
}

QStringList GoodsUnits(AppServer* server, const QString& name) {
    ClientDataSet procedure;
    Bind(procedure, server, GoodsUnitsParams(name)).Open();
    QStringList units;
    // The field is looked up once before the loop, and each unit is trimmed so that stored
    // trailing blanks do not reach the list.
    const Field* unit = procedure.FieldByName(u"单位"_s);
    for (procedure.First(); !procedure.Eof(); procedure.Next())
        units << unit->AsString().trimmed();
    return units;
}

} // namespace Rules
