/*
 * Builds the "取单" list over the sale window's own ClientDataSet23 and acts on its current row. The
 * constructor sets up that dataset's fields (which are shown, how wide, in what format) before the
 * grid is bound to it. Recall hands the row's 挂单单号 to the sale window and closes the list. Delete
 * and empty each ask first, send their request through the dataset's remote server, and then
 * reopen the list with SuspendedListQuery.
 */
#include "till/kuadan.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/owncaption.h"
#include "platform/ui/placement.h"
#include "till/core/suspendedsales.h"
#include "till/pos.h"
#include "till/poskaidan.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Tolvin {

namespace {

// The list's columns in their order, each with its width in characters; the others are hidden. Together
// they fit a 1024 × 768 screen without scrolling.
const QList<std::pair<QString, int>> kSuspendedListColumns{
    {u"日期"_qs, 10}, {u"挂单单号"_qs, 8}, {u"对应客户"_qs, 12}, {u"单据号"_qs, 16}, {u"编号"_qs, 10},
    {u"名称"_qs, 16}, {u"单位"_qs, 4},     {u"单价"_qs, 8},      {u"卡号"_qs, 10},   {u"单据类型"_qs, 8}};

// A linear search of kSuspendedListColumns. A field whose name is not in the list gets 0, which
// the constructor reads as hidden.
int listedWidth(const QString& column) {
    for (const auto& [name, width] : kSuspendedListColumns)
        if (name == column)
            return width;
    return 0;
}

} // namespace

TForm5::TForm5(TForm9& sale) : QDialog(&sale), m_sale(sale) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("取单"));
    // Each button is named, so that its object name matches the one its field holds.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = Platform::namedToolButton(this, name, caption);
        // Tool buttons take no focus: the list has it, so that Enter recalls the selected sale.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", QStringLiteral("清 空"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("删除单据"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("关 闭"));
    auto* toolbar = new QHBoxLayout();
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton2})
        toolbar->addWidget(b);
    toolbar->addStretch(1);
    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(DBGrid2, 1);

    // The grid shows the same dataset object the sale window holds. The row the grid selects is
    // the one SelectedNumber reads, and the settings below are made on that dataset's own fields.
    Platform::ClientDataSet& rows = *m_sale.ClientDataSet23;
    for (Platform::Field* field : rows.Fields()) {
        const int width = listedWidth(field->FieldName());
        field->Visible = width > 0;
        if (width > 0)
            field->DisplayWidth = width;
        // 单价 always shows two decimals, so 3.5 shows as 3.50.
        if (field->FieldName() == u"单价"_qs)
            field->DisplayFormat = QStringLiteral("0.00");
        if (field->FieldName() == u"日期"_qs)
            field->DisplayFormat = Platform::kShortDateFormat;
    }
    DBGrid2->setDataSet(&rows);

    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm5::DBGrid2DblClick);
    // Return and Enter both recall, like a double-click. Any other key answers false and is left
    // to the grid.
    DBGrid2->OnKeyDown = [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        DBGrid2DblClick();
        return true;
    };
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm5::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm5::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm5::SpeedButton2Click);

    DBGrid2->setFocus();
    Platform::ShowOwnCaption(*this);
    // As wide as the listed columns, within the screen, centred over the sale window above its hint line,
    // which stays in view.
    const QSize wanted(DBGrid2->widthForAllColumns() + layout->contentsMargins().left() +
                           layout->contentsMargins().right(),
                       420);
    Platform::FitOnScreen(*this, wanted);
    Platform::CentreAbove(*this, *m_sale.Label12);
}

// The 挂单单号 of the dataset's current row, which is the row selected in the grid.
qint64 TForm5::SelectedNumber() const {
    return m_sale.ClientDataSet23->FieldByName(QStringLiteral("挂单单号"))->AsInteger();
}

// Reopens the query, so that a deleted or emptied row leaves the grid.
void TForm5::Reload() {
    Platform::OpenQuery(*m_sale.ClientDataSet23, SuspendedListQuery());
}

// On an empty list this does nothing and the dialog stays open. Otherwise the sale is recalled
// before accept closes the list.
void TForm5::DBGrid2DblClick() {
    if (m_sale.ClientDataSet23->IsEmpty())
        return;
    m_sale.RecallSuspendedSale(SelectedNumber());
    accept();
}

// Only the selected sale is deleted, and only after the cashier confirms; then the list is read
// again.
void TForm5::SpeedButton3Click() {
    if (m_sale.ClientDataSet23->IsEmpty() ||
        !Platform::questionBox(QStringLiteral("确实要删除此单据吗?"), Platform::kInfoTitle, this))
        return;
    DeleteSuspendedSale(*m_sale.ClientDataSet23->RemoteServer(), SelectedNumber());
    Reload();
}

// Empties the table behind the list, the suspended sales of every till, after confirmation.
void TForm5::SpeedButton1Click() {
    if (m_sale.ClientDataSet23->IsEmpty() ||
        !Platform::questionBox(QStringLiteral("确实要清空表吗?"), Platform::kInfoTitle, this))
        return;
    EmptySuspendedSales(*m_sale.ClientDataSet23->RemoteServer());
    Reload();
}

// Closing recalls nothing; reject ends the dialog.
void TForm5::SpeedButton2Click() {
    reject();
}

} // namespace Tolvin
