/*
 * Builds the shared frame of the read-only day-range lists: a top panel with two date pickers set
 * to now and three tool buttons wired to the window's slots, above a read-only grid that selects
 * whole rows and takes all spare height. A subclass makes its datasets with AddDataSet, arranges
 * the panel with LayOut, and passes the dataset to show to ShowList, which also builds the
 * printout that 打印 previews. The printout exists only once ShowList has run.
 */
#include "backoffice/listwindows/rangelistwindow.h"

#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Platform;

RangeListWindow::RangeListWindow(const QString& caption) : QWidget(nullptr) {
    // Closing the window deletes it, so each opening builds a fresh one; it has no parent widget
    // and opens maximized.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowState(Qt::WindowMaximized);
    Panel1 = makeNamed<QFrame>(this, "Panel1");
    // Both ends of the range start at the current date and time, and each picker is created inside
    // Panel1 under its object name.
    for (auto [picker, name] :
         {std::pair{&DateTimePicker1, "DateTimePicker1"}, {&DateTimePicker2, "DateTimePicker2"}}) {
        *picker = namedDatePicker(Panel1, name);
        (*picker)->setDateTime(QDateTime::currentDateTime());
    }
    // Each tool button is at least 64 pixels wide and calls the given member slot on click;
    // SpeedButton4Click is pure virtual, so 查询 runs the subclass's own search.
    const auto button = [&](const char* name, const QString& caption, void (RangeListWindow::*slot)()) {
        QToolButton* b = namedToolButton(Panel1, name, caption, {.minimumSize = {64, 0}});
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    SpeedButton4 = button("SpeedButton4", QStringLiteral("查询"), &RangeListWindow::SpeedButton4Click);
    SpeedButton3 = button("SpeedButton3", QStringLiteral("打印"), &RangeListWindow::SpeedButton3Click);
    SpeedButton5 = button("SpeedButton5", QStringLiteral("关闭"), &RangeListWindow::SpeedButton5Click);

    DBGrid1 = makeNamed<DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The panel keeps its natural height at the top and the grid, with stretch 1, fills the rest;
    // zero margins and spacing let the two meet edge to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

RangeListWindow::~RangeListWindow() = default;

ClientDataSet* RangeListWindow::AddDataSet(const char* name, const QString& provider,
                                           const QList<ListField>& fields) {
    ClientDataSet* dataSet = NewServerDataSet(this, QString::fromLatin1(name), provider);
    AddListFields(*dataSet, fields);
    return dataSet;
}

void RangeListWindow::ShowList(ClientDataSet* list, const PrintoutConfig& printout) {
    DBGrid1->setDataSet(list);
    // The printout is a child of the window and is deleted with it; 打印 previews whichever printout
    // ShowList made last.
    m_printout = new GridPrintout(this, list, printout);
}

void RangeListWindow::LayOut(const QList<QWidget*>& before, QWidget* between, const QList<QWidget*>& after) {
    // The band becomes Panel1's layout, in this order: the before controls, a 12-pixel gap, the
    // first day, the optional between widget, the last day, another gap, the after controls, then
    // a stretch that pushes 查询, 打印 and 关闭 to the right edge.
    auto* band = new QHBoxLayout(Panel1);
    for (QWidget* w : before)
        band->addWidget(w);
    band->addSpacing(12);
    band->addWidget(DateTimePicker1);
    if (between)
        band->addWidget(between);
    band->addWidget(DateTimePicker2);
    band->addSpacing(12);
    for (QWidget* w : after)
        band->addWidget(w);
    band->addStretch();
    for (QWidget* w : {SpeedButton4, SpeedButton3, SpeedButton5})
        band->addWidget(w);
}

void RangeListWindow::SearchOnEnter(QLineEdit* box) {
    connect(box, &QLineEdit::returnPressed, this, &RangeListWindow::SpeedButton4Click);
}

void RangeListWindow::SpeedButton3Click() {
    m_printout->Preview(this);
}

void RangeListWindow::SpeedButton5Click() {
    // Since WA_DeleteOnClose is set, a close that goes through also deletes the window.
    closeWindow(*this);
}

} // namespace Kavrel
