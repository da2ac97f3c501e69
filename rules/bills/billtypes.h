#pragma once
// The trade bill types of the bill window as data: for each BillTypeCode the caption the window takes,
// how its header and lines are labelled, which column settings and template it uses, and how a line is
// priced and its gross profit taken. The window shapes itself from one row of this table; everything
// after set-up decides by the caption, as every stored row carries it.

#include <QList>
#include <QString>

namespace Rules {

// Where a new line's unit price comes from.
enum class LinePriceSource {
    RulePrice,      // sales: special price, else the customer's price class, unit discount, discounts
    LatestPurchase, // purchases: 最近进价 of the unit
    AverageCost,    // losses and stock-taking: 进货均价 of the unit
    CurrentPrices,  // price adjustment: the goods' current prices
    None,           // transfers and unpriced purchases
};

// The line's gross profit: earned by a sale, the reverse for a return, none otherwise.
enum class ProfitKind { None, Sale, Return };

struct BillType {
    QList<int> codes;         // BillTypeCodes that set the window up as this type
    QString caption;          // the type name: the window's caption and the stored 单据类型
    QString partnerKind;      // caption of the partner button: 客户, 供应商, or the type's word
    bool partnerless = false; // 报损, 调拔, 盘点, 调价: the partner box holds the word, group A hidden
    QString quantityLabel;    // label of the line field 领取数量
    QString paidLabel;        // Label7 of the paid amount; empty for partnerless types
    QString partnerNumberLabel; // Label8 of the partner's running number
    QString delivererLabel;     // Label13 of the second staff box; empty leaves it as it is
    QString columnKey;          // 表名 of the column settings in xianshi
    QString reportTemplate;     // the template file under "report"
    LinePriceSource priceSource = LinePriceSource::None;
    ProfitKind profit = ProfitKind::None;
    bool warnBelowCost = false;   // a sale price below the latest purchase price warns
    bool targetWarehouse = false; // 调拔单: the target warehouse box is shown
    bool stockTaking = false;     // 盘点单: 帐面数量 shown, a new line counts what the book says
    bool priceAdjustment = false; // 调价单: the price columns instead of quantity and amount
    bool repair = false;          // 维修单: 名称 labelled 维修项目及配件
    bool hidesIntegrity = false;  // 销售退货单: 物品完整性 hidden
};

// Every bill type, in the order set-up tests their codes.
const QList<BillType>& BillTypes();
// The type a BillTypeCode sets up; nullptr for a code of none (81, 0, ...): the window stays untyped.
const BillType* BillTypeForCode(int code);
// The type of a caption; nullptr for a caption that is no bill type.
const BillType* BillTypeNamed(const QString& caption);

// The 表名 of the column settings for a caption; 销售 for a caption that is no bill type.
QString ColumnSettingsKey(const QString& caption);

// The menu item 调拨单 opens the type named 调拔单.
inline const QString kTransferCaption = QStringLiteral("调拔单");
inline const QString kPriceAdjustmentCaption = QStringLiteral("调价单");

} // namespace Rules
