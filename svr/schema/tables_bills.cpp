// Trade bills, bill-line layouts and the older voucher tables.

#include "svr/schema/tabledefs.h"

namespace Sedran::TableDefs {

using namespace Qt::StringLiterals;
using F = Platform::FieldType;

namespace {

// Every trade bill's lines; an order line (shanding) has the same columns and two more.
QList<ColumnDef> billLineColumns() {
    // Each entry is a column's name, field type and size; every non-text column passes 0, and a
    // Text size is the width that TextOrder::gbkLength measures in GBK bytes, so 名称 at 60 holds 30
    // Chinese characters. None of these entries passes the posted mark. The list is rebuilt on
    // each call, and its order is the column order of shanchaxin and the leading column order of
    // shanding. 日期 and 收款日期 are Text, so comparisons on them follow TextOrder, where a bare
    // yyyy-MM-dd counts as that day's 00:00:00.
    return {
        {u"单据号"_s, F::Text, 20},    {u"日期"_s, F::Text, 20},       {u"编号"_s, F::Text, 50},
        {u"名称"_s, F::Text, 60},      {u"类别"_s, F::Text, 50},       {u"品牌名"_s, F::Text, 50},
        {u"单位"_s, F::Text, 50},      {u"码数"_s, F::Int, 0},         {u"数量"_s, F::Float, 0},
        {u"单价"_s, F::Float, 0},      {u"折扣"_s, F::Float, 0},       {u"金额"_s, F::Float, 0},
        {u"操作员"_s, F::Text, 20},    {u"单据类型"_s, F::Text, 50},   {u"备注1"_s, F::Text, 100},
        {u"进货均价"_s, F::Float, 0},  {u"最近进价"_s, F::Float, 0},   {u"最近销价"_s, F::Float, 0},
        {u"是否消耗品"_s, F::Bool, 0}, {u"物品归属"_s, F::Text, 50},   {u"选中"_s, F::Bool, 0},
        {u"仓库"_s, F::Text, 50},      {u"路径"_s, F::Text, 120},      {u"母路径"_s, F::Text, 120},
        {u"子路径"_s, F::Text, 120},   {u"毛利"_s, F::Float, 0},       {u"业务员"_s, F::Text, 20},
        {u"往来单位"_s, F::Text, 30},  {u"客户类型"_s, F::Text, 20},   {u"单号"_s, F::Int, 0},
        {u"卡号"_s, F::Text, 25},      {u"备注"_s, F::Text, 80},       {u"客户来款"_s, F::Float, 0},
        {u"合计数量"_s, F::Float, 0},  {u"找零"_s, F::Float, 0},       {u"合计金额"_s, F::Float, 0},
        {u"收付金额"_s, F::Float, 0},  {u"songhuoren"_s, F::Text, 20}, {u"fujiashulian"_s, F::Float, 0},
        {u"条码"_s, F::Text, 20},      {u"优惠金额"_s, F::Money, 0},   {u"提成比率"_s, F::Money, 0},
        {u"仓库1"_s, F::Text, 20},     {u"赠品"_s, F::Bool, 0},        {u"车号"_s, F::Text, 20},
        {u"F1"_s, F::Money, 0},        {u"F2"_s, F::Money, 0},         {u"F3"_s, F::Money, 0},
        {u"F4"_s, F::Money, 0},        {u"F5"_s, F::Money, 0},         {u"chehaoma"_s, F::Text, 20},
        {u"规格"_s, F::Text, 20},      {u"收款日期"_s, F::Text, 20},   {u"型号"_s, F::Text, 20},
    };
}

// The last line of a bill carries its totals: one such row per bill number.
TableDef withOneTotalsRowPerBill(TableDef t) {
    // Adds a partial unique index that takes in only rows whose 合计金额 is not null. Any number of
    // line rows with a null 合计金额 may share a 单据号, but the database refuses a second row carrying
    // totals under the same 单据号. The condition names the column in text, so a rename of 合计金额 in
    // billLineColumns must be made here too. Both tables given to this function also have 单据号 as
    // their first key column.
    t.uniqueIndexes.append({{u"单据号"_s}, u"合计金额 is not null"_s});
    return t;
}

// One row per stored save, under the identifier its client gave the attempt, with what it stored: a save
// whose answer was lost is found by it afterwards, not by what the bill looks like.
TableDef saveAttempts() {
    // baocun has no key columns and no insertion order; the unique index added below is what stops
    // a second row with the same 标识. Its 单据号 and 单号 match the types and widths of the bill-line
    // columns of the same names, Text 20 and Int. Its 日期 is a DateTime, not the Text date that the
    // line tables use.
    TableDef t = table(u"baocun"_s, {
                                        {u"标识"_s, F::Text, 36},
                                        {u"单据号"_s, F::Text, 20},
                                        {u"单号"_s, F::Int, 0},
                                        {u"余额"_s, F::Float, 0},
                                        {u"日期"_s, F::DateTime, 0},
                                    });
    // No condition text is given, unlike the partial index of withOneTotalsRowPerBill, so the
    // index takes in every row. A client that repeats an attempt under an identifier already
    // stored hits this index instead of adding a second save.
    t.uniqueIndexes.append({{u"标识"_s}, QString()});
    return t;
}

// Copies the bill-line columns and appends 状态 and 行号 at the end, so every shared column keeps its
// position and shanding differs from shanchaxin by exactly these two columns. 行号 is what lets
// shanding's key be 单据号 plus 行号. A column added to billLineColumns therefore reaches both tables.
QList<ColumnDef> orderLineColumns() {
    QList<ColumnDef> columns = billLineColumns();
    columns.append({{u"状态"_s, F::Text, 10}, {u"行号"_s, F::Int, 0}});
    return columns;
}
} // namespace

// Schema::tables() joins this list with the other families. Each table(...) call passes name and
// columns, then optionally key columns, other indexes and an Order. Omitted trailing arguments
// leave no key, no other indexes and Order::Any, so linchu, baobiaotemp and sppaihang have no key
// columns. 单号 is Int in the bill lines and baocun but Text in linchu, kuadan, chuku, riku,
// tuiminxi, guihuan and guiminxi.
QList<TableDef> billTables() {
    // shanchaxin is the only table in this list that passes Order::Insertion, which sets
    // keepsInsertionOrder; shanding keeps Order::Any and takes its two-column key from
    // orderLineColumns, and both go through withOneTotalsRowPerBill. kuadan keys on 挂单单号; chuku,
    // riku, tuiminxi, guihuan and guiminxi key on 单号; chuhuizhon keys on 编号. Same-named columns
    // can differ in width, for example 单位 is 50 in the bill lines, kuadan and chuhuizhon but 10 in
    // linchu, chuku, riku and tuiminxi.
    return {
        withOneTotalsRowPerBill(
            table(u"shanchaxin"_s, billLineColumns(), {u"单据号"_s}, {}, Order::Insertion)),
        withOneTotalsRowPerBill(table(u"shanding"_s, orderLineColumns(), {u"单据号"_s, u"行号"_s})),
        table(u"linchu"_s,
              {
                  {u"编号"_s, F::Text, 20},      {u"条码"_s, F::Text, 20},
                  {u"名称"_s, F::Text, 60},      {u"类别"_s, F::Text, 50},
                  {u"品牌名"_s, F::Text, 50},    {u"规格"_s, F::Text, 20},
                  {u"单位"_s, F::Text, 10},      {u"码数"_s, F::Int, 0},
                  {u"领取数量"_s, F::Float, 0},  {u"帐面数量"_s, F::Float, 0},
                  {u"单价"_s, F::Float, 0},      {u"折扣"_s, F::Float, 0},
                  {u"金额"_s, F::Money, 0},      {u"物品完整性"_s, F::Text, 30},
                  {u"是否消耗品"_s, F::Bool, 0}, {u"产地"_s, F::Text, 50},
                  {u"领取人"_s, F::Text, 20},    {u"领取事由"_s, F::Text, 30},
                  {u"领取日期"_s, F::Text, 20},  {u"操作员"_s, F::Text, 20},
                  {u"单号"_s, F::Text, 20},      {u"追踪"_s, F::Text, 4},
                  {u"进货均价"_s, F::Float, 0},  {u"路径"_s, F::Text, 50},
                  {u"附加数量"_s, F::Float, 0},  {u"dianweizhekou"_s, F::Float, 0},
                  {u"提成比率"_s, F::Money, 0},  {u"a1"_s, F::Money, 0},
                  {u"备注"_s, F::Text, 80},      {u"a3"_s, F::Text, 20},
                  {u"优惠金额"_s, F::Money, 0},  {u"开单价"_s, F::Money, 0},
                  {u"开单金额"_s, F::Money, 0},  {u"零售价"_s, F::Money, 0},
                  {u"批发价"_s, F::Money, 0},    {u"库存数量"_s, F::Money, 0},
                  {u"赠品"_s, F::Bool, 0},       {u"卡号"_s, F::Text, 25},
                  {u"积分"_s, F::Int, 0},
              }),
        table(u"kuadan"_s,
              {
                  {u"日期"_s, F::DateTime, 0},    {u"挂单单号"_s, F::Int, 0},    {u"对应客户"_s, F::Text, 30},
                  {u"客户单号"_s, F::Text, 20},   {u"单据号"_s, F::Text, 20},    {u"编号"_s, F::Text, 50},
                  {u"名称"_s, F::Text, 60},       {u"类别"_s, F::Text, 50},      {u"单位"_s, F::Text, 50},
                  {u"帐面数量"_s, F::Float, 0},   {u"领取数量"_s, F::Float, 0},  {u"单价"_s, F::Float, 0},
                  {u"物品完整性"_s, F::Text, 10}, {u"是否消耗品"_s, F::Bool, 0}, {u"物品归属"_s, F::Text, 50},
                  {u"领取人"_s, F::Text, 50},     {u"领取事由"_s, F::Text, 50},  {u"领取日期"_s, F::Text, 20},
                  {u"操作员"_s, F::Text, 50},     {u"单号"_s, F::Text, 50},      {u"备注"_s, F::Text, 80},
                  {u"进货均价"_s, F::Float, 0},   {u"毛利"_s, F::Float, 0},      {u"折扣"_s, F::Float, 0},
                  {u"路径"_s, F::Text, 50},       {u"品牌名"_s, F::Text, 50},    {u"追踪"_s, F::Text, 4},
                  {u"码数"_s, F::Int, 0},         {u"码34"_s, F::Int, 0},        {u"码35"_s, F::Int, 0},
                  {u"码36"_s, F::Int, 0},         {u"码37"_s, F::Int, 0},        {u"码38"_s, F::Int, 0},
                  {u"码39"_s, F::Int, 0},         {u"码40"_s, F::Int, 0},        {u"码41"_s, F::Int, 0},
                  {u"码42"_s, F::Int, 0},         {u"码43"_s, F::Int, 0},        {u"码44"_s, F::Int, 0},
                  {u"卡号"_s, F::Text, 25},       {u"积分"_s, F::Int, 0},        {u"单据类型"_s, F::Text, 20},
                  {u"产地"_s, F::Text, 50},
              },
              {u"挂单单号"_s}),
        saveAttempts(),
        table(
            u"baobiaotemp"_s,
            {
                {u"客户"_s, F::Text, 30},       {u"单据号"_s, F::Text, 20},     {u"客户单号"_s, F::Text, 10},
                {u"日期"_s, F::Text, 20},       {u"卡号"_s, F::Text, 25},       {u"仓库"_s, F::Text, 30},
                {u"人民币大写"_s, F::Text, 48}, {u"合计数量"_s, F::Money, 0},   {u"合计金额"_s, F::Money, 0},
                {u"上结欠"_s, F::Money, 0},     {u"本次收款"_s, F::Money, 0},   {u"累计结欠"_s, F::Money, 0},
                {u"业务员"_s, F::Text, 20},     {u"送货人"_s, F::Text, 20},     {u"提货人"_s, F::Text, 20},
                {u"操作员"_s, F::Text, 20},     {u"客户电话"_s, F::Text, 20},   {u"优惠金额"_s, F::Money, 0},
                {u"供应商电话"_s, F::Text, 30}, {u"供应商名称"_s, F::Text, 30}, {u"本次付款"_s, F::Money, 0},
                {u"调拔仓库"_s, F::Text, 30},
            }),
        table(u"sppaihang"_s,
              {
                  {u"日期"_s, F::Text, 20},
                  {u"编码"_s, F::Text, 20},
                  {u"商品名称"_s, F::Text, 60},
                  {u"销售金额"_s, F::Float, 0},
                  {u"销退金额"_s, F::Float, 0},
                  {u"进货金额"_s, F::Float, 0},
                  {u"进退金额"_s, F::Float, 0},
                  {u"毛利"_s, F::Float, 0},
              }),
        table(u"chuku"_s,
              {
                  {u"编号"_s, F::Text, 20},
                  {u"名称"_s, F::Text, 60},
                  {u"类别"_s, F::Text, 20},
                  {u"单位"_s, F::Text, 10},
                  {u"领取数量"_s, F::Float, 0},
                  {u"单价"_s, F::Float, 0},
                  {u"是否消耗品"_s, F::Bool, 0},
                  {u"物品归属"_s, F::Text, 20},
                  {u"领取人"_s, F::Text, 20},
                  {u"领取事由"_s, F::Text, 40},
                  {u"领取日期"_s, F::DateTime, 0},
                  {u"操作员"_s, F::Text, 20},
                  {u"单号"_s, F::Text, 20},
                  {u"备注"_s, F::Text, 80},
              },
              {u"单号"_s}),
        table(u"riku"_s,
              {
                  {u"编号"_s, F::Text, 20},
                  {u"名称"_s, F::Text, 60},
                  {u"类别"_s, F::Text, 20},
                  {u"单位"_s, F::Text, 10},
                  {u"入库数量"_s, F::Float, 0},
                  {u"单价"_s, F::Float, 0},
                  {u"是否消耗品"_s, F::Bool, 0},
                  {u"物品归属"_s, F::Text, 30},
                  {u"供应商"_s, F::Text, 30},
                  {u"供应商地址"_s, F::Text, 40},
                  {u"供应商电话"_s, F::Text, 30},
                  {u"入库日期"_s, F::Text, 20},
                  {u"操作员"_s, F::Text, 20},
                  {u"单号"_s, F::Text, 20},
                  {u"备注"_s, F::Text, 80},
              },
              {u"单号"_s}),
        table(u"tuiminxi"_s,
              {
                  {u"编号"_s, F::Text, 20},
                  {u"名称"_s, F::Text, 60},
                  {u"类别"_s, F::Text, 20},
                  {u"单位"_s, F::Text, 10},
                  {u"退货数量"_s, F::Float, 0},
                  {u"单价"_s, F::Float, 0},
                  {u"是否消耗品"_s, F::Bool, 0},
                  {u"物品归属"_s, F::Text, 30},
                  {u"供应商"_s, F::Text, 30},
                  {u"退货事由"_s, F::Text, 40},
                  {u"供应商地址"_s, F::Text, 40},
                  {u"供应商电话"_s, F::Text, 30},
                  {u"退货日期"_s, F::Text, 20},
                  {u"操作员"_s, F::Text, 20},
                  {u"单号"_s, F::Text, 20},
                  {u"备注"_s, F::Text, 80},
              },
              {u"单号"_s}),
        table(u"chuhuizhon"_s,
              {
                  {u"编号"_s, F::Text, 50},
                  {u"名称"_s, F::Text, 60},
                  {u"类别"_s, F::Text, 50},
                  {u"单位"_s, F::Text, 50},
                  {u"领取数量"_s, F::Float, 0},
                  {u"单价"_s, F::Float, 0},
                  {u"是否消耗品"_s, F::Bool, 0},
                  {u"物品归属"_s, F::Text, 50},
                  {u"领取人"_s, F::Text, 50},
                  {u"总领取数量"_s, F::Float, 0},
                  {u"已归还数量"_s, F::Float, 0},
                  {u"备注"_s, F::Text, 80},
              },
              {u"编号"_s}),
        table(u"guihuan"_s,
              {
                  {u"单号"_s, F::Text, 20},
              },
              {u"单号"_s}),
        table(u"guiminxi"_s,
              {
                  {u"单号"_s, F::Text, 20},
              },
              {u"单号"_s}),
    };
}

} // namespace Sedran::TableDefs
