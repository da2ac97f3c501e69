/*
 * Sorts a client dataset by a clicked column through a named index whose direction alternates on
 * each click. The SortState it uses is shared with other windows of the kind. Drop removes that
 * index again.
 */
#include "backoffice/listwindows/titleclicksort.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

TitleClickSort::TitleClickSort(Platform::ClientDataSet* data, std::shared_ptr<SortState> state,
                               ColumnAliases aliases)
    : m_data(data), m_state(std::move(state)), m_aliases(std::move(aliases)) {}

void TitleClickSort::TitleClick(const QString& title) {
    // A title with no alias is taken as the field name itself.
    const QString field = m_aliases.value(title, title);
    // A closed dataset or an unknown field leaves the state, and so the next direction, unchanged.
    if (!m_data->Active() || !m_data->FindField(field))
        return;
    const bool descending = m_state->flag == 1;
    // For example, field 编号 with flag 1 gives index 编号Index1, sorted descending, and flag 0 gives
    // 编号Index.
    const QString name = field + (descending ? QStringLiteral("Index1") : QStringLiteral("Index"));
    // Another window of the kind may have left the name stored, or this one added it before.
    if (m_data->IndexNames().contains(name))
        m_data->DeleteIndex(name);
    // The third argument lists the descending fields: the field itself when descending, none
    // otherwise.
    m_data->AddIndex(name, field, descending ? field : QString());
    m_data->SetIndexName(name);
    m_state->indexName = name;
    m_state->flag = descending ? 0 : 1;
}

void TitleClickSort::Drop() {
    if (m_state->indexName.isEmpty())
        return;
    // The shared name may have been set by another window whose dataset this one does not share.
    if (m_data->IndexNames().contains(m_state->indexName))
        m_data->DeleteIndex(m_state->indexName);
    m_state->indexName.clear();
}

} // namespace Kavrel
