/*
 * Shift inquiry over a date range, filtered by operator and text. SpeedButton4Click runs two
 * queries on the same dataset. The first gives seven sums for the status panels; the second gives
 * the finished shifts shown in the list. Column settings are then applied again. The constructor
 * runs the search once, so the window opens filled.
 */
#include "backoffice/inquiries/banbiexinxi.h"

#include "backoffice/inquiries/core/shiftinquiry.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/statuspanels.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

static const WindowRegistration<TForm41> banbiexinxiRegistration;

TForm41::TForm41() : RangeListWindow(u"班别查询"_s) {
    WindowRegistry::Track(this);
    setObjectName(u"Form41"_s);
    ClientDataSet1 = AddDataSet("ClientDataSet1", Rules::Providers::kAnySql, {});
    ComboBox1 = Platform::makeNamed<QComboBox>(Panel1, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItem(u"操作员"_s);
    Edit2 = Platform::makeNamed<QLineEdit>(Panel1, "Edit2");
    Edit2->setMinimumWidth(120);
    SpeedButton8 = Platform::namedToolButton(Panel1, "SpeedButton8", u"字段设置"_s);
    connect(SpeedButton8, &QToolButton::clicked, this, &TForm41::SpeedButton8Click);
    Button2 = Platform::makeNamed<QPushButton>(this, "Button2", u"字段设置"_s);
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TForm41::Button2Click);
    auto* to = new QLabel(u"至"_s, Panel1);
    LayOut({}, to, {ComboBox1, Edit2, SpeedButton8});
    SearchOnEnter(Edit2);

    StatusBar1 = Platform::makeNamed<QStatusBar>(this, "StatusBar1");
    // Seven panels, each 140 wide, one for each sum read back in SpeedButton4Click.
    m_panels = Platform::AddStatusPanels(StatusBar1, QList<int>(7, 140));
    layout()->addWidget(StatusBar1);

    // Times of day print in full; the money columns print "0.00".
    ShowList(ClientDataSet1, {u"班别查询"_s,
                              {u"钱箱金额"_s, u"Pos销售"_s, u"Pos退货"_s, u"实付金额"_s, u"应交金额"_s,
                               u"实交金额"_s, u"欠交金额"_s},
                              false});
    m_columns = new ColumnSettings(this, u"班别查询"_s, ClientDataSet1);
    Platform::named(m_columns->SettingsDataSet(), "ClientDataSet3");
    // Runs the search at once, so the window opens with this period's shifts and sums.
    SpeedButton4Click();
}

void TForm41::SpeedButton4Click() {
    const ShiftSearch search{DateTimePicker1->date(), DateTimePicker2->date(), ComboBox1->currentText(),
                             Edit2->text()};
    OpenQuery(*ClientDataSet1, FinishedShiftSumsQuery(search));
    QVariantList sums;
    // Column1 to Column7 are read from the current row of the sums query, before the second query
    // replaces what ClientDataSet1 holds.
    for (int i = 1; i <= 7; ++i)
        sums << ClientDataSet1->FieldByName(u"Column%1"_s.arg(i))->Value();
    const QStringList texts = ShiftSumPanels(sums);
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setText(texts.value(i));
    OpenQuery(*ClientDataSet1, FinishedShiftsQuery(search));
    // Each query makes the fields anew: the person's column settings hold for every query.
    m_columns->Apply();
}

void TForm41::SpeedButton8Click() {
    ShowColumnSettings(this, 941);
}

void TForm41::Button2Click() {
    // Applies the person's column settings to the fields as they now stand, the same step the
    // search ends with.
    m_columns->Apply();
}

TForm41* Form41() {
    return WindowRegistry::Current<TForm41>();
}

} // namespace Kavrel
