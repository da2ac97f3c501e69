/*
 * Applies stored column layouts to a window's list dataset. A ColumnSettings is a child of its
 * window, found by object name, and owns a dataset over the `xianshi` rows of its title. Apply
 * reopens that dataset on the list's server and then, row by row, maps the stored name through the
 * aliases and sets that field's visibility and width. A guard notifies the list of field changes
 * when Apply leaves, whether it returns or throws.
 */
#include "backoffice/shell/columns/columnsettings.h"

#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

namespace {

// Grids over the list show whatever was applied, also when a row fails midway.
struct NotifyOnExit {
    Platform::ClientDataSet& list;
    // Running in the destructor means changes made before an exception are still announced.
    ~NotifyOnExit() { list.NotifyFieldsChanged(); }
};

} // namespace

ColumnSettings::ColumnSettings(QObject* window, const QString& title, Platform::ClientDataSet* list,
                               ColumnAliases aliases)
    : QObject(window), m_title(title), m_list(list), m_aliases(std::move(aliases)),
      m_settings(new Platform::ClientDataSet(this)) {
    setObjectName(QStringLiteral("ColumnSettings"));
    m_settings->setObjectName(QStringLiteral("ColumnSettingsDataSet"));
    m_settings->ProviderName = Rules::Providers::kColumnSettings;
    m_settings->CommandText = QStringLiteral("Select * from xianshi where 表名 = ? order by 编号");
}

ColumnSettings* ColumnSettings::Of(const QObject* window) {
    return window ? window->findChild<ColumnSettings*>(QStringLiteral("ColumnSettings"),
                                                       Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void ColumnSettings::Apply() {
    m_settings->Close();
    // The server is taken at each Apply, so the list's current server is used even if it was set
    // after construction.
    m_settings->SetRemoteServer(m_list->RemoteServer());
    m_settings->Params() = {Platform::Param{QString(), Platform::FieldType::Text, m_title}};
    m_settings->Open();
    const Platform::Field* name = m_settings->FieldByName(QStringLiteral("字段名"));
    const Platform::Field* width = m_settings->FieldByName(QStringLiteral("宽度"));
    const Platform::Field* shown = m_settings->FieldByName(QStringLiteral("显示"));
    NotifyOnExit notify{*m_list};
    for (m_settings->First(); !m_settings->Eof(); m_settings->Next()) {
        // With the customer aliases, a row named 上欠数 governs field F4, while a row named 编号 is
        // looked up as 编号.
        const QString fieldName = m_aliases.value(name->AsString(), name->AsString());
        Platform::Field* field = m_list->FieldByName(fieldName);
        field->Visible = shown->AsBoolean();
        field->DisplayWidth = int(width->AsInteger());
    }
}

} // namespace Kavrel
