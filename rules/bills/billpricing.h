#pragma once
// The bill window's line pricing without widgets: a goods row added as a line priced by the bill type
// (for the sale types through the shared rule of linepricing.h: special price in force today, the
// customer's price class less the unit discount, the member level's or the customer's discount), the
// price adjustment's select-all, the tracked price of a partner, goods and unit (jiege) read into a line
// and written from it, the units a line may take and a line re-priced for another unit through Fact_ku,
// a stock-taking line's book read from the bill's warehouse, and an extra unit cancelled on a goods row.
// Every look-up travels as bound values.

#include "rules/bills/goodsline.h"

#include "platform/dataset/boundquery.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

class BillLines;

// Whose price for what a tracked price row of jiege holds; a key without a unit matches every unit and
// stores an empty one.
struct TrackedPriceKey {
    QString partner;
    QString goods;
    std::optional<QString> unit;
};

// The tracked price rows of a key, blanks around each part dropped.
Platform::BoundQuery TrackedPriceQuery(const TrackedPriceKey& key);
// The price of the first row the key finds in `tracked`; none when it finds none.
std::optional<double> FindTrackedPrice(Platform::ClientDataSet& tracked, const TrackedPriceKey& key);
// The key's first row takes the price, or a new row dated `day` is added for it; applied at once.
void StoreTrackedPrice(Platform::ClientDataSet& tracked, const TrackedPriceKey& key, double price,
                       const QDate& day);
// Stores the price (StoreTrackedPrice) or, without one, removes the key's first row, in a transaction of its
// own that holds the counters' row: two clients keeping one price at once keep one row, which taking the
// price away then removes.
void KeepTrackedPrice(Platform::ClientDataSet& tracked, const TrackedPriceKey& key,
                      std::optional<double> price, const QDate& day);

// The datasets the pricing reads and writes through, on the window's connection.
struct BillPricingData {
    Platform::ClientDataSet* specials = nullptr;     // teshan (DataSetProvider31)
    Platform::ClientDataSet* customers = nullptr;    // neibuzenyuan (DataSetProvider7): the partner's row
    const Platform::ClientDataSet* levels = nullptr; // vipdenji: the member level the card box loaded
    Platform::ClientDataSet* tracked = nullptr;      // jiege (DataSetProvider19)
    Platform::ClientDataSet* units = nullptr;        // Fact_ku (DataSetProvider33)
    Platform::ClientDataSet* stock = nullptr; // fact_kuchun, the stock list: a stock-taking line's book
};

// What the pricing reads of the window.
struct BillPricingContext {
    std::function<QString()> partner;   // the partner box as typed
    std::function<QString()> warehouse; // the warehouse box: the stock a stock-taking line counts
    std::function<QDateTime()> billDate;
    std::function<bool()> editable; // 保存 enabled: neither saved nor viewed
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

class BillLinePricing {
public:
    // Takes over the line reactions of the name (the tracked price is read), of the price while
    // tracked and of the tracking flag (the tracked price is written).
    BillLinePricing(BillLines& lines, BillPricingData data, BillPricingContext context);

    // The sale rule for a goods or unit row; none for a type priced otherwise.
    std::optional<LinePrice> RulePrice(const Platform::ClientDataSet& row);

    // The add-line routine on the current goods row: the line priced by the type, then the tracked
    // price of the partner read into it.
    AddedLine AddLine(const Platform::ClientDataSet& goods);
    // Select-all of a price adjustment.
    void AddAllLines(Platform::ClientDataSet& goods);

    // ReadTrackedPrice: the partner's price for the line's goods and unit becomes the line's price, and
    // the line is marked tracked ("是"), or marked untracked ("否") when there is none.
    void ReadTrackedPrice();
    // WriteTrackedPrice: a tracked line's price stored (or updated) for its partner, goods and unit, dated
    // the bill's day; an untracked line's stored price removed. Never for a saved or viewed bill, nor
    // for a gift line.
    void WriteTrackedPrice();

    // The units of the current line's goods, its own first; none for a line without a name.
    std::optional<QStringList> UnitsOfLine();
    // The line re-priced for the unit it now shows. False when the goods have no such unit: the line's
    // edit is cancelled (the unit reverts).
    bool ChangeUnit();

    // The warehouse box changed on a stock-taking bill being edited: every line is counted afresh, its book
    // and its count the new warehouse's stock in the line's unit (a further line of a goods: a count of 0). A
    // count typed against the old book is dropped: the lines cannot tell it from one proposed, and a proposal
    // kept would post a difference nobody counted. False when there was nothing to count again (another type,
    // a saved bill, no line).
    bool ChangeWarehouse();
    // The lines of a stock-taking bill copied from a stored one: each takes the warehouse's stock now as its
    // book and keeps the count it was stored with (the stored book is not kept, and a book of 0 would add
    // the whole count to the stock). False as for ChangeWarehouse.
    bool ReadBooks() { return CountLinesAgain(false); }

    // An extra unit of the current goods row dropped: the row becomes a plain goods row, stored at once.
    static void CancelExtraUnit(Platform::ClientDataSet& goods);

private:
    TrackedPriceKey LineKey(const QString& partner) const;
    // A stock-taking line's book for a goods or unit row, in the row's unit: the goods' stock in the bill's
    // warehouse, or in the whole shop while the bill names none (the posting then moves the total alone).
    // 0 for another type.
    double BookQuantity(const Platform::ClientDataSet& row);
    bool CountLinesAgain(bool countsFollow);
    // A goods counted in several lines (its cases and its loose bottles) has one book: the first line
    // counts it, and a further line of the goods starts at a count of 0, as the posting adds its count to
    // the first's. Whether a line before the current one names its goods.
    bool GoodsOnAnEarlierLine() const;
    // A further stock-taking line of the goods starts at a count of 0.
    void CountNothingOnAFurtherLine();
    bool OpenUnitRows(const QString& mode, const QString& unit);

    BillLines& m_lines;
    BillPricingData m_data;
    BillPricingContext m_context;
};

} // namespace Rules
