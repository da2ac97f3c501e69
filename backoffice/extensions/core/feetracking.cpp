/*
 * Keeps a price per patient and fee item in the tracked set. ReadFeeTrackedPrice looks one up for
 * the current line and marks the line, WriteFeeTrackedPrice stores the line's price back, and
 * TrackFeePrices hooks the write to changes of the flag and the price. Both directions use one
 * key, built from the typed patient name and the line's 名称.
 */
#include "backoffice/extensions/core/feetracking.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billpricing.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DataSetState;

namespace {

// The key is the patient name as typed and the line's item name, with the third part left empty.
Rules::TrackedPriceKey feeTrackingKey(ClientDataSet& lines, const FeeTracking& tracking) {
    return {tracking.patient(), lines.FieldByName(u"名称"_s)->AsString(), std::nullopt};
}

} // namespace

void ReadFeeTrackedPrice(ClientDataSet& lines, const FeeTracking& tracking) {
    // A blank or all-space name gives no key worth looking up, and an empty set has no current
    // line to price.
    if (tracking.patient().trimmed().isEmpty() || lines.IsEmpty())
        return;
    const std::optional<double> price =
        Rules::FindTrackedPrice(*tracking.tracked, feeTrackingKey(lines, tracking));
    // A browsing line is opened for edit, while a line already being inserted or edited keeps its
    // mode.
    if (lines.State() == DataSetState::Browse)
        lines.Edit();
    if (price)
        lines.FieldByName(u"单价"_s)->SetAsFloat(*price);
    // The price is set before the flag, so the write that the flag's change starts through
    // TrackFeePrices stores the price just found.
    lines.FieldByName(u"追踪"_s)->SetAsString(price ? Rules::kTracked : Rules::kNotTracked);
    lines.Post();
}

void WriteFeeTrackedPrice(ClientDataSet& lines, const FeeTracking& tracking) {
    // The empty check comes first, so the flag is read only from a line that exists.
    if (lines.IsEmpty() || lines.FieldByName(u"追踪"_s)->AsString() != Rules::kTracked ||
        tracking.patient().trimmed().isEmpty())
        return;
    Rules::KeepTrackedPrice(*tracking.tracked, feeTrackingKey(lines, tracking),
                            lines.FieldByName(u"单价"_s)->AsFloat(), tracking.admitted());
}

void TrackFeePrices(ClientDataSet& lines, FeeTracking tracking) {
    // Each handler keeps its own copy of the tracking and a reference to the set, so the set must
    // outlive its fields' handlers.
    lines.FieldByName(u"追踪"_s)->OnChange = [&lines, tracking](Platform::Field&) {
        WriteFeeTrackedPrice(lines, tracking);
    };
    lines.FieldByName(u"单价"_s)->OnChange = [&lines, tracking](Platform::Field&) {
        WriteFeeTrackedPrice(lines, tracking);
    };
}

} // namespace Kavrel
