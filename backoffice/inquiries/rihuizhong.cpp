/*
 * The period summary window shows one summary whose caption, provider and columns come from a
 * PeriodSummaryMode chosen at creation. The default constructor reads the main window's
 * FormModeTag and delegates to the private constructor, which builds the dataset and declares its
 * three procedure parameters. SpeedButton4Click closes the dataset, sets those parameters from the
 * two date pickers and the mode, reopens it, and then shapes its columns.
 */
#include "backoffice/inquiries/rihuizhong.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"

#include <QDateTimeEdit>
#include <QLabel>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm59> rihuizhongRegistration;

} // namespace

// Without a main window, mode tag 0 is used.
TForm59::TForm59() : TForm59(periodSummaryMode(Form1() ? Form1()->FormModeTag : 0)) {}

TForm59::TForm59(const PeriodSummaryMode& mode) : RangeListWindow(mode.caption), m_mode(mode) {
    WindowRegistry::Track(this);
    setObjectName(u"Form59"_s);
    ClientDataSet1 = AddDataSet("ClientDataSet1", mode.provider, {});
    DeclareProcedureParams(*ClientDataSet1, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
    Label1 = Platform::makeNamed<QLabel>(Panel1, "Label1", u"至"_s);
    LayOut({}, Label1, {});
    ShowList(ClientDataSet1, {mode.caption + u"表"_s, periodSummaryMoneyLabels()});
    // The window opens even when the first query fails.
    Platform::runGuarded([this] { SpeedButton4Click(); });
}

void TForm59::SpeedButton4Click() {
    Platform::WaitCursor wait;
    // The dataset is closed before its parameters change, so the reopen runs the procedure with
    // the new dates.
    ClientDataSet1->Close();
    SetPeriodSummaryParams(*ClientDataSet1, m_mode, DateTimePicker1->date(), DateTimePicker2->date());
    ClientDataSet1->Open();
    // The columns are shaped after Open, when the procedure's fields exist.
    ApplyPeriodSummaryColumns(*ClientDataSet1, m_mode);
}

TForm59* Form59() {
    return WindowRegistry::Current<TForm59>();
}

} // namespace Kavrel
