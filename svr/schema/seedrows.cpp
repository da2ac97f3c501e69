/*
 * Fills a new database with its starting rows through Inserter, which prepares one insert per
 * table and binds each row's values by position. Every failed prepare or insert throws
 * Platform::DataError naming the table and the driver's message. writeSeedRows writes, in this
 * order, the settings row, the empty picture slot, the price rule, the administrator with one
 * rights row per caption, the first warehouse and the column settings. A throw stops every step
 * after it.
 */
#include "svr/schema/seedrows.h"

#include "platform/dataset/dataerror.h"
#include "platform/security/passwordhash.h"
#include "svr/schema/columnsettings.h"
#include "svr/schema/rightcaptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace Sedran {

namespace {

// One insert statement, prepared once and run for each row of values.
class Inserter {
public:
    Inserter(QSqlDatabase& db, const QString& table, const QStringList& columns)
        : m_query(db), m_table(table) {
        // One placeholder per column: three columns give "?, ?, ?", so every list passed to add
        // must follow the column order given here.
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        if (!m_query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(table, columns.join(QStringLiteral(", ")), marks)))
            fail();
    }

    void add(const QVariantList& values) {
        // Binds by position: values[i] goes to the i-th column named in the constructor, and the
        // same prepared query is reused for every row.
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), values[i]);
        if (!m_query.exec())
            fail();
    }

private:
    [[noreturn]] void fail() const {
        throw Platform::DataError(
            QStringLiteral("写入初始数据失败 (%1): %2").arg(m_table, m_query.lastError().text()));
    }

    QSqlQuery m_query;
    QString m_table;
};

void writeSettingsRow(QSqlDatabase& db) {
    QStringList columns;
    QVariantList values;
    // The settings row starts with sixteen integer settings i1 to i16 at 0 and four text settings
    // A1 to A4 empty.
    for (int i = 1; i <= 16; ++i) {
        columns << QStringLiteral("i%1").arg(i);
        values << 0;
    }
    for (int i = 1; i <= 4; ++i) {
        columns << QStringLiteral("A%1").arg(i);
        values << QStringLiteral("");
    }
    Inserter(db, QStringLiteral("baobiao"), columns).add(values);
}

void writeAdministrator(QSqlDatabase& db, const QString& adminPassword) {
    // The same name and code 0001 go into the operator row and into each of its rights rows below,
    // which ties those rights to this operator.
    const QString name = QString::fromUtf8(administratorName);
    const QString code = QStringLiteral("0001");
    Inserter(db, QStringLiteral("chaozhuoyuan"),
             {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("Pass"), QStringLiteral("属性"),
              QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
              QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7"), QStringLiteral("A8"),
              QStringLiteral("A9")})
        .add({code, name, Platform::hashPassword(adminPassword), QStringLiteral("后台操作员"), 1, 1, 1, 0, 0,
              0, 0, 0, 0});
    Inserter rights(db, QStringLiteral("qian"),
                    {QStringLiteral("Xinming"), QStringLiteral("Pianhao"), QStringLiteral("Qianxian"),
                     QStringLiteral("edit"), QStringLiteral("chakan"), QStringLiteral("Yinxi")});
    // One row per caption, in the order of operatorRightCaptions, so the i-th row governs the i-th
    // right; the administrator gets edit and chakan set to 1 and Yinxi set to 0.
    for (const QString& caption : operatorRightCaptions())
        rights.add({name, code, caption, 1, 1, 0});
}

void writeColumnSettings(QSqlDatabase& db) {
    Inserter rows(db, QStringLiteral("xianshi"),
                  {QStringLiteral("表名"), QStringLiteral("字段名"), QStringLiteral("显示"),
                   QStringLiteral("宽度"), QStringLiteral("打印"), QStringLiteral("编号"),
                   QStringLiteral("数值")});
    for (const ColumnSetting& s : defaultColumnSettings())
        rows.add(
            {s.window, s.field, 1, s.width, s.printed ? 1 : 0, QString::number(s.order), s.numeric ? 1 : 0});
}

// A bill and a sale move the stock of a warehouse as well as the shop's total: without one, a new shop's
// first days would stand in no warehouse, and the warehouses added later would not add up to the total.
void writeFirstWarehouse(QSqlDatabase& db) {
    // The first warehouse takes the code "01".
    Inserter(db, QStringLiteral("chancu"), {QStringLiteral("仓库编号"), QStringLiteral("仓库名称")})
        .add({QStringLiteral("01"), QString::fromUtf8(firstWarehouseName)});
}

} // namespace

void writeSeedRows(QSqlDatabase& db, const QString& adminPassword) {
    writeSettingsRow(db);
    // A single row with every column empty.
    Inserter(db, QStringLiteral("tupian"),
             {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("路径")})
        .add({QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
    Inserter(db, QStringLiteral("tiaojia"),
             {QStringLiteral("零售价"), QStringLiteral("会员价"), QStringLiteral("销价1"),
              QStringLiteral("销价2"), QStringLiteral("销价3"), QStringLiteral("销价4"),
              QStringLiteral("调价类型"), QStringLiteral("调价类型1")})
        .add({0, 0, 0, 0, 0, 0, QStringLiteral("最近进价"), QStringLiteral("")});
    writeAdministrator(db, adminPassword);
    writeFirstWarehouse(db);
    writeColumnSettings(db);
}

} // namespace Sedran
