/*
 * Purges dated history rows. Each show rebuilds a local list of purge categories, none flagged,
 * and sets both dates to today. A double-click flips a row's 允许删除 flag. 删除表中数据 asks for
 * confirmation and then hands the flagged tables and the two dates to PurgeRows. Flagged rows are
 * coloured in the grid, and the closing message depends on whether any row was actually deleted.
 */
#include "backoffice/shell/admin/empti.h"

#include "backoffice/shell/admin/purge.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"
#include "platform/ui/waitcursor.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {
const WindowRegistration<TForm18> emptiRegistration;
} // namespace

TForm18::TForm18(QWidget* owner) : QDialog(owner) {
    WindowRegistry::Track(this);
    setObjectName(u"Form18"_s);
    setWindowTitle(u"删除表数据"_s);

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    // Column 0: the caption the person sees.
    ClientDataSet1->AddField(u"表名"_s, FieldType::Text, 30)->DisplayWidth = 20;
    // Column 1: the row colour and ToolButton1Click both read the flag by this position.
    Platform::Field* flag = ClientDataSet1->AddField(u"允许删除"_s, FieldType::Bool);
    flag->DisplayFormat = u"是;否"_s;
    flag->DisplayWidth = 10;
    // Column 2, hidden: the table name handed to PurgeRows.
    ClientDataSet1->AddField(u"table"_s, FieldType::Text, 30)->Visible = false;

    auto* toolbar = new QToolBar(this);
    ToolButton1 = Platform::namedToolButton(this, "ToolButton1", u"删除表中数据"_s);
    ToolButton2 = Platform::namedToolButton(this, "ToolButton2", u"关闭"_s);
    toolbar->addWidget(ToolButton1);
    toolbar->addWidget(ToolButton2);

    DateTimePicker1 = Platform::namedDatePicker(this, "DateTimePicker1");
    DateTimePicker2 = Platform::namedDatePicker(this, "DateTimePicker2");
    auto* range = new QHBoxLayout;
    range->setContentsMargins(8, 6, 8, 6); // the dates keep off the dialog's edges
    range->addWidget(new QLabel(u"删除日期："_s, this));
    range->addWidget(DateTimePicker1);
    range->addWidget(new QLabel(u"至"_s, this));
    range->addWidget(DateTimePicker2);
    range->addStretch();

    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setDataSet(ClientDataSet1);
    DBGrid2->setRowColor([this](int row) {
        // Index 1 is the 允许删除 column, so only flagged rows get the colour; other rows get a
        // default QColor.
        return ClientDataSet1->ValueAt(row, 1).toBool() ? Platform::colorFromValue(10274786) : QColor();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addLayout(range);
    layout->addWidget(DBGrid2);
    resize(420, 340);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm18::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &QDialog::reject);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm18::DBGrid2DblClick);
}

void TForm18::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Platform::CentreOnScreen(*this);
    FormActivate();
}

// The categories are local rows: they never travel to the server.
void TForm18::FormActivate() {
    // Closing and recreating the dataset drops flags from an earlier showing, so each opening
    // starts with nothing chosen.
    ClientDataSet1->Close();
    ClientDataSet1->CreateDataSet();
    ClientDataSet1->LogChanges = false;
    for (const PurgeCategory& category : PurgeCategories()) {
        ClientDataSet1->Append();
        ClientDataSet1->FieldByName(u"表名"_s)->SetAsString(category.caption);
        ClientDataSet1->FieldByName(u"允许删除"_s)->SetAsBoolean(false);
        ClientDataSet1->FieldByName(u"table"_s)->SetAsString(category.table);
        ClientDataSet1->Post();
    }
    ClientDataSet1->First();
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDateTime(now);
    // Both dates default to today, so a purge with the dates untouched covers only today's rows.
    // PurgeRows spans from the start of the first day to the end of the last.
    DateTimePicker2->setDateTime(now);
}

void TForm18::DBGrid2DblClick(const QModelIndex& index) {
    if (!index.isValid() || ClientDataSet1->IsEmpty())
        return;
    // RecNo counts from 1 and the model row from 0, so grid row 0 is record 1.
    ClientDataSet1->SetRecNo(index.row() + 1);
    Platform::Field* flag = ClientDataSet1->FieldByName(u"允许删除"_s);
    ClientDataSet1->Edit();
    flag->SetAsBoolean(!flag->AsBoolean());
    ClientDataSet1->Post();
}

// Says what was done: a deletion that found nothing to delete (no table chosen, no rows in the dates) does
// not say it deleted.
void TForm18::ToolButton1Click() {
    QStringList tables;
    const Platform::DataPacket rows = ClientDataSet1->Data();
    // In each row, at(1) is the flag and at(2) the hidden table name, in the order the fields were
    // added.
    for (const auto& row : rows.rows) {
        if (row.at(1).toBool())
            tables << row.at(2).toString();
    }
    if (tables.isEmpty()) {
        Platform::informationBox(u"没有选择要删除数据的表!"_s, Platform::kInfoTitle, this);
        return;
    }
    if (!Platform::questionBox(u"确实要按所选日期删除表中数据吗"_s, Platform::kInfoTitle, this))
        return;
    qint64 deleted = 0;
    {
        // The wait cursor lives only for this block, so it is gone before the result box appears.
        Platform::WaitCursor wait;
        // PurgeRows deletes from all flagged tables in one transaction. It throws DataError for a
        // table outside its categories, and a throw leaves this method without any message.
        deleted = PurgeRows(*ServerFor(this), tables, DateTimePicker1->date(), DateTimePicker2->date());
    }
    // The count covers only rows of the chosen tables, so a range with none of them reports that
    // nothing was found.
    Platform::informationBox(deleted > 0 ? u"已删除所选时间段的数据!"_s : u"所选时间段内没有要删除的数据!"_s,
                             Platform::kInfoTitle, this);
}

} // namespace Kavrel
