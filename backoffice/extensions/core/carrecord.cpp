/*
 * Defines the vehicle register's column table and the helpers that depend on it. CarColumns builds
 * its 44-entry list on the first call and returns the same reference after that. The list fields,
 * the entry box inputs and CarDateColumns all follow its order and types, so a change there
 * reaches the list, the box and the printout. NoCarDate and CarDate give the day the box shows for
 * a date. The search helpers build the list's statements, and CarPlateCheck gives the plate check.
 */
#include "backoffice/extensions/core/carrecord.h"

#include "platform/dataset/datetext.h"

#include <QDateTime>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

const QList<CarColumn>& CarColumns() {
    constexpr FieldType T = FieldType::Text, I = FieldType::Int, D = FieldType::DateTime;
    // The types are three Int columns, thirteen DateTime columns and Text for the rest. Non-text
    // columns carry size 0. Control numbers do not follow row order: 图片路径 uses Edit25 and 备注 uses
    // Edit24.
    static const QList<CarColumn> columns{
        {u"车牌号码"_s, T, 12, u"Edit1"_s},
        {u"车型"_s, T, 15, u"Edit2"_s},
        {u"品牌"_s, T, 15, u"Edit3"_s},
        {u"车辆类别"_s, T, 15, u"ComboBox1"_s},
        {u"颜色"_s, T, 10, u"ComboBox2"_s},
        {u"外观"_s, T, 20, u"ComboBox3"_s},
        {u"车架号"_s, T, 20, u"Edit4"_s},
        {u"发动机号"_s, T, 15, u"Edit5"_s},
        {u"座位数"_s, I, 0, u"Edit6"_s},
        {u"运输证号"_s, T, 20, u"Edit7"_s},
        {u"合格证号"_s, T, 20, u"Edit8"_s},
        {u"合同号"_s, T, 20, u"Edit9"_s},
        {u"燃料类别"_s, T, 20, u"ComboBox4"_s},
        {u"车主"_s, T, 30, u"Edit10"_s},
        {u"客户类别"_s, T, 20, u"ComboBox5"_s},
        {u"联系人"_s, T, 20, u"Edit11"_s},
        {u"联系电话"_s, T, 20, u"Edit12"_s},
        {u"手机号码"_s, T, 20, u"Edit13"_s},
        {u"地址"_s, T, 20, u"Edit14"_s},
        {u"架驶员"_s, T, 20, u"Edit15"_s},
        {u"出生日期"_s, D, 0, u"DateTimePicker1"_s},
        {u"架驶员电话"_s, T, 20, u"Edit16"_s},
        {u"架驶证号"_s, T, 20, u"Edit17"_s},
        {u"准架车型"_s, T, 20, u"Edit18"_s},
        {u"档案编号"_s, T, 20, u"Edit19"_s},
        {u"领证日期"_s, D, 0, u"DateTimePicker2"_s},
        {u"换证日期"_s, D, 0, u"DateTimePicker3"_s},
        {u"上牌日期"_s, D, 0, u"DateTimePicker4"_s},
        {u"保险公司"_s, T, 30, u"ComboBox6"_s},
        {u"首保日期"_s, D, 0, u"DateTimePicker5"_s},
        {u"交保日期"_s, D, 0, u"DateTimePicker6"_s},
        {u"交保单号"_s, T, 20, u"Edit20"_s},
        {u"商保到期"_s, D, 0, u"DateTimePicker7"_s},
        {u"商保单号"_s, T, 20, u"Edit21"_s},
        {u"购买日期"_s, D, 0, u"DateTimePicker8"_s},
        {u"最近维修"_s, D, 0, u"DateTimePicker9"_s},
        {u"最近保养"_s, D, 0, u"DateTimePicker10"_s},
        {u"保养里程"_s, I, 0, u"Edit22"_s},
        {u"常规保养数"_s, I, 0, u"Edit23"_s},
        {u"下次保养"_s, D, 0, u"DateTimePicker11"_s},
        {u"季检日期"_s, D, 0, u"DateTimePicker12"_s},
        {u"年检日期"_s, D, 0, u"DateTimePicker13"_s},
        {u"图片路径"_s, T, 80, u"Edit25"_s},
        {u"备注"_s, T, 50, u"Edit24"_s},
    };
    return columns;
}

QStringList CarDateColumns() {
    // Recomputed on each call by filtering CarColumns on type, so a new date column there is
    // picked up with no other change.
    QStringList dates;
    for (const CarColumn& column : CarColumns())
        if (column.type == FieldType::DateTime)
            dates << column.name;
    return dates;
}

QDate NoCarDate() {
    return QDate(1899, 12, 30);
}

QDate CarDate(const QVariant& stored) {
    // Whatever momentOf returns, an invalid date becomes NoCarDate, so the entry box always has a
    // day to show.
    const QDate day = Platform::momentOf(stored).date();
    return day.isValid() ? day : NoCarDate();
}

QList<SearchMode> CarSearchModes() {
    // Each mode is named after its column and lists only that column, in the order given here.
    QList<SearchMode> modes;
    for (const QString& column :
         {u"车牌号码"_s, u"车主"_s, u"车型"_s, u"联系电话"_s, u"手机号码"_s, u"架驶员"_s})
        modes.append({column, {column}});
    return modes;
}

BoundQuery CarSearchQuery(const QString& modeName, const QString& text) {
    // Text of blanks only counts as empty: the whole table is listed with nothing bound, and the
    // mode is ignored.
    if (text.trimmed().isEmpty())
        return {u"select * from "_s + kCarTable, {}};
    // The mode name must match one of CarSearchModes by name; for an unknown name the builder is
    // told to use LastStatement.
    return BuildSearchQuery(kCarTable, CarSearchModes(), modeName, text, UnknownMode::LastStatement);
}

std::shared_ptr<DuplicateCheck> CarPlateCheck() {
    // The plate check runs the stored procedure caredit. The 36 and the @pianhao parameter name
    // are passed to ProcedureDuplicateCheck as they are.
    return std::make_shared<ProcedureDuplicateCheck>(u"caredit"_s, 36, u"@pianhao"_s);
}

} // namespace Kavrel
