/*
 * Strips list windows down. ShowPlainRows clears the grid's row colour and cuts every connection
 * from the grid's titleClicked signal to the window. ShowPlainList does the same, then also hides
 * ComboBox1, Edit1 and SpeedButton8.
 */
#include "backoffice/masterdata/lists/plainlist.h"

#include "backoffice/masterdata/common/masterlistwindow.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace Kavrel {

void ShowPlainRows(MasterListWindow& list) {
    list.DBGrid1->setRowColor(nullptr);
    QObject::disconnect(list.DBGrid1, &Platform::DBGrid::titleClicked, &list, nullptr);
}

void ShowPlainList(MasterListWindow& list) {
    ShowPlainRows(list);
    list.ComboBox1->hide();
    list.Edit1->hide();
    list.SpeedButton8->hide();
}

} // namespace Kavrel
