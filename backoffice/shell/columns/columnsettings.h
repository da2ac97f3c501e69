#pragma once
// ApplyColumnSettings as one component: a list window owns one ColumnSettings with its title (表名),
// its aliases and its list dataset, and runs Apply() when it is created and from its handler that the
// column-settings dialog calls back (Button2Click; Button12Click in the bill window).
//
//     m_columns = new ColumnSettings(this, u"内部职员资料表"_s, ClientDataSet1);
//     m_columns->Apply();                          // at creation, after the list is open
//     void TForm26::Button2Click() { m_columns->Apply(); }
//
// Apply reads the rows of its own title only (bound as a parameter, through provider DataSetProvider36
// on the list dataset's connection) and sets each named field's Visible and DisplayWidth; grids over
// the list dataset follow at once.

#include "backoffice/shell/columns/columnaliases.h"

#include <QObject>
#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class ColumnSettings : public QObject {
    Q_OBJECT
public:
    // window: the owning window (the dialog finds the component there); list: the dataset whose fields
    // the rows govern.
    ColumnSettings(QObject* window, const QString& title, Platform::ClientDataSet* list,
                   ColumnAliases aliases = {});

    // The component of a window, or null.
    static ColumnSettings* Of(const QObject* window);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; } // the bill window's title follows its bill type

    // Applies the title's rows to the list dataset, in the order returned. A row naming no field of the
    // list (after the aliases) throws DataError; the rows before it stay applied.
    void Apply();

    Platform::ClientDataSet* SettingsDataSet() const { return m_settings; }

private:
    QString m_title;
    Platform::ClientDataSet* m_list;
    ColumnAliases m_aliases;
    Platform::ClientDataSet* m_settings;
};

} // namespace Kavrel
