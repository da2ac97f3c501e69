#pragma once
// TitleClickSort: a click on a column title sorts the list by that column, ascending and descending by
// turns whatever the column. The state (index name, direction flag) is shared by every window of one
// kind; a search and the closing of a window drop the index but keep the flag.

#include "backoffice/shell/columns/columnaliases.h"

#include <QString>
#include <memory>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

struct SortState {
    QString indexName; // the index last added, "" when none
    int flag = 0;      // 0: the next click sorts ascending
};

class TitleClickSort {
public:
    // aliases: column title -> field, for titles that are not the field's name.
    TitleClickSort(Platform::ClientDataSet* data, std::shared_ptr<SortState> state, ColumnAliases aliases);

    void TitleClick(const QString& title);
    // Deletes the stored index from this list's dataset, if it carries it, and forgets its name.
    void Drop();
    const SortState& State() const { return *m_state; }

private:
    Platform::ClientDataSet* m_data;
    std::shared_ptr<SortState> m_state;
    ColumnAliases m_aliases;
};

} // namespace Kavrel
