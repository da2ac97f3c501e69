#pragma once
// LoadStoredBill without widgets: its modes, the key a stored bill is found by, the statement of its
// rows, and what each stored row writes into the bill window's header boxes and into a line.

#include "platform/dataset/boundquery.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

enum class RecallMode {
    View,        // "引入查看单据": the bill inquiry's view; header and lines, view-only
    Original,    // "原始凭证": 前单 and 后单; as View
    NewFromBill, // "新单引入单据": the stored lines (and warehouses, discount) into a new bill
    Order,       // "订单查询": an order's header and lines, editable
};

// The mode of its text; none for any other text.
std::optional<RecallMode> recallModeFor(const QString& text);
QString recallModeText(RecallMode mode);

// View and Original leave the window view-only (ViewOnlyBillMode).
bool recallViewOnly(RecallMode mode);
// Every mode but NewFromBill fills the header from the stored rows.
bool recallFillsHeader(RecallMode mode);

// The rows of the bill whose number stands in the box: the history rows (shanchaxin), or an order's
// lines (shanding) by 行号. The bill is found by the number without its date (the first eight
// characters), matched against the end of the stored 单据号, so the date is not compared. Only a key of
// 7 or 8 characters finds a bill (a five-digit or a six-digit counter); none for any other.
std::optional<Platform::BoundQuery> recallQuery(RecallMode mode, const QString& billNumber);

// What the header boxes show of a stored row.
struct RecalledHeader {
    QString billNumber;                      // 单据号 -> Edit1
    QString partnerNumber;                   // 单号 -> Edit8
    std::optional<QDateTime> date;           // 日期 -> DateTimePicker1; none: no date and time in it
    std::optional<QDateTime> collectionDate; // 收款日期 -> DateTimePicker2
    QString salesman;                        // 业务员 -> ComboBox2
    QString deliverer;                       // songhuoren -> ComboBox3
    QString partnerKind;                     // 客户类型 -> the partner button
    QString partner;                         // 往来单位 -> Edit2
    QString received;                        // F3 -> Edit7, as stored
    QString balance;                         // F4 -> Edit5, "0.00"
    QString cardNumber;                      // 卡号 -> Edit11
    QString carPlate;                        // chehaoma -> Edit10
    QString operatorName;                    // 操作员 -> ComboBox6
    QString carNumber;                       // 车号 -> ComboBox8
};
RecalledHeader recalledHeader(const Platform::ClientDataSet& rows);

// What every mode takes of a stored row besides its line.
struct RecalledBoxes {
    std::optional<QString> discountAmount; // 优惠金额 -> Edit12; none when it is 0
    QString warehouse;                     // 仓库 -> ComboBox1
    QString targetWarehouse;               // 仓库1 -> ComboBox7
};
RecalledBoxes recalledBoxes(const Platform::ClientDataSet& rows);

// The line fields of a stored row, in the order they are written (the line's reactions run as each is
// set): the quantity as stored, a discount of 0 as none, the gift flag as a boolean. The gross profit is
// not copied: the line computes it.
QList<std::pair<QString, QVariant>> recalledLine(const Platform::ClientDataSet& rows);

} // namespace Kavrel
