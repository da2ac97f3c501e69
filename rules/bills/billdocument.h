#pragma once
// A trade bill as the save takes it: the header boxes and the lines of the bill window, as plain values.
// The bill window, the till, the settlement bills and the inpatient list fill one from their controls and
// hand it to saveBill (billsave.h), which fills in the number, the partner's running number and the new
// balance.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace Rules {

// The order import mark of a bill that came from no order.
inline const QString kNoImportedOrder = QStringLiteral("无订单号");

struct BillLine {
    QString code;       // 编号
    QString barcode;    // 条码
    QString name;       // 名称; a line without one is not stored
    QString brand;      // 品牌名
    QString model;      // 规格: the goods item's model or size
    QString unit;       // 单位
    QString category;   // 类别
    QString path;       // 路径
    QString remark;     // 备注
    QString cardNumber; // 卡号 of a till line; empty: the header's card number

    double quantity = 0;    // 领取数量, in the line's unit, exactly as entered
    double factor = 0;      // 附加数量: base units in one unit of the line; 0 for the base unit
    double price = 0;       // 单价 of the line's unit
    double discount = 0;    // 折扣 in percent; 0 for none
    double amount = 0;      // 金额
    double averageCost = 0; // 进货均价 of one unit of the line
    std::optional<double> grossProfit; // 毛利; none for bill types that compute none
    double cost = 0;                   // 优惠金额 (shown as 进价): purchase price of the line's unit
    double bookQuantity = 0;           // 帐面数量 of a stock-taking line
    double commissionRate = 0;         // 提成比率
    std::optional<int> size;           // 码数, 34 to 44
    bool gift = false;                 // 赠品

    // The new prices of a price-adjustment line (调价单): 开单价, 开单金额, 零售价, 批发价, 库存数量.
    double salesPrice1 = 0;
    double salesPrice2 = 0;
    double salesPrice3 = 0;
    double salesPrice4 = 0;
    double memberPrice = 0;

    bool named() const { return !name.trimmed().isEmpty(); }
    // shulian: the quantity in base units.
    double baseQuantity() const { return factor > 0 ? quantity * factor : quantity; }
};

struct BillHeader {
    QString billType; // the window caption: 销售单, 进货单, 调拔单, Pos销售, ...
    QString partnerKind; // caption of the partner button: 客户, 供应商, or the type's word (报损, 盘点, ...)
    QString partner; // the partner box as shown (rows are looked up by its trimmed text)

    QDateTime billDate;       // 录单日期; the save sets its time of day to the moment of saving
    QDateTime collectionDate; // 收款日期
    QString warehouse;        // 仓库
    QString targetWarehouse;  // 调拔到仓库 of a transfer
    QString salesman;         // 业务员
    QString deliverer;        // 送货人 / 提货人 (songhuoren)
    QString operatorName;     // 操作员: the operator who is logged in
    QString carNumber;        // 车号
    QString carPlate;         // 车牌号码 (chehaoma)
    QString cardNumber;       // 会员卡号; empty: no member points

    double totalQuantity = 0;  // 合计数量
    double total = 0;          // 合计金额: the amount due
    double discountAmount = 0; // 优惠金额 of the whole bill
    double received = 0;       // 实收金额 or 实付金额
    double balance = 0;        // 累计结欠 as shown; a partner posting replaces it with the new balance

    // The till's tender, written on the last history line of a Pos销售 (客户来款, 找零).
    std::optional<double> tendered;
    std::optional<double> change;

    // A stored order reopened in its own order window keeps its number and takes no counter.
    bool reopenedOrder = false;
    QString billNumber; // the reopened order's number; after a save the number stored
    // The order whose lines were imported into this bill; kNoImportedOrder or empty for none.
    QString importedOrder = kNoImportedOrder;

    // The save attempt (saveattempt.h): empty for a new one, which the save makes; a window gives the
    // attempt whose answer was lost again when it saves the same bill after it was found not stored.
    QString attempt{};

    // Set by the save.
    int partnerNumber = 0; // the partner's running number of this bill (客户单号 / 供应商单号)
};

struct BillDocument {
    BillHeader header;
    QList<BillLine> lines; // in grid order, blank lines included as the window holds them
};

} // namespace Rules
