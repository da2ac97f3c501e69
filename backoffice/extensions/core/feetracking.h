#pragma once
// The prices agreed for a patient and a fee item (jiege, by name pair only): read into a new fee line,
// and written back whenever a tracked line's price changes. The bills core keeps the rows.

#include <QDate>
#include <QString>
#include <functional>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct FeeTracking {
    Platform::ClientDataSet* tracked = nullptr; // jiege (DataSetProvider19)
    std::function<QString()> patient;           // the name box as typed
    std::function<QDate()> admitted;            // the day a new row is dated
};

// The patient's price for the current line's item becomes its price, and the line is marked "是"; with
// none it is marked "否". Nothing without a patient name.
void ReadFeeTrackedPrice(Platform::ClientDataSet& lines, const FeeTracking& tracking);
// A line marked "是" stores its price for the patient and item; any other line stores nothing.
void WriteFeeTrackedPrice(Platform::ClientDataSet& lines, const FeeTracking& tracking);
// The line's reactions: a set tracking flag, and a changed price while tracked, write the price back.
void TrackFeePrices(Platform::ClientDataSet& lines, FeeTracking tracking);

} // namespace Kavrel
