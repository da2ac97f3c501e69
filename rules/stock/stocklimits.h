#pragma once
// The stock limits of one stock row of `fact_kuchun`, named by 名称 and 仓库; "全部仓库" names the row whose
// 仓库 is null (the figures of all warehouses together). Every value travels bound; a limit that is empty
// or no number is refused before anything is sent.

#include <QString>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

inline const QString kAllWarehouses = QStringLiteral("全部仓库");

// A limit as typed: nothing when it is empty or no number.
std::optional<double> ReadLimit(const QString& typed);

struct StockFigures {
    QString quantity;     // 库存数量
    QString averagePrice; // 进货均价
    QString amount;       // 库存金额: quantity × average price, "0.00"; empty unless both are numbers
    QString upper;        // 库存上限
    QString lower;        // 库存下限
};

// The figures of the stock row; all empty when no row matches. Throws DataError when the server fails.
StockFigures ReadStockFigures(Platform::ClientDataSet& command, const QString& name,
                              const QString& warehouse);

// Writes both limits of the stock row. Returns the message for the user when a limit is refused (and
// nothing was sent), empty when the statement ran; a row that matches nothing changes nothing.
// Throws DataError when the server refuses the statement.
QString WriteStockLimits(Platform::ClientDataSet& command, const QString& upper, const QString& lower,
                         const QString& name, const QString& warehouse);

} // namespace Rules
