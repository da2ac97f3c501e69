#pragma once
// 累计结欠 of the bill window: what the partner named in the box owes (a customer) or is owed (a supplier)
// before this bill, however he was chosen: typed, taken from the drop-down list or picked from the partner
// list. Only the list's pick showed it; a name typed or taken from the drop-down left "0.00" until the save,
// and a credit sale was made out to a customer who seemed to owe nothing.

#include <QString>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The F5 of the row of `list` (the partner search list: neibuzenyuan or gonyinshan rows) whose `nameField`
// is the name in the box, blanks around it aside; none when no row carries that name. An empty F5 is 0.
std::optional<double> NamedPartnerBalance(const Platform::ClientDataSet& list, const QString& nameField,
                                          const QString& name);

} // namespace Kavrel
