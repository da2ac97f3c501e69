/*
 * Builds the member journal on MemberQueryWindow. It declares the journal fields, then adds a
 * search column combo, a search text box and a bill-type combo to the shared search bar before
 * Start runs the first query. 查询 passes both dates and the three search controls to JournalQuery
 * under a wait cursor.
 */
#include "backoffice/membership/vipminxi.h"

#include "backoffice/membership/core/journalquery.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm38> vipminxiRegistration;

// The code 938 and the title 会员明细表 select the window's column settings rows; the printout lists
// the eight money columns.
MemberQueryConfig journalConfig() {
    return {u"会员明细"_s,
            Rules::Providers::kJournal,
            938,
            u"会员明细表"_s,
            MemberJournalAliases(),
            {u"会员明细表"_s,
             {u"Pos销售金额"_s, u"Pos退货金额"_s, u"当前余额"_s, u"充值金额"_s, u"实收金额"_s, u"实付金额"_s,
              u"客户来款"_s, u"找零"_s},
             false}};
}

} // namespace

TForm38::TForm38(QWidget* parent) : MemberQueryWindow(journalConfig(), parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form38"_s);
    DeclareJournalRecord(*ClientDataSet1);
    ComboBox1 = Platform::makeNamed<QComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems(JournalSearchColumns());
    Edit2 = Platform::makeNamed<QLineEdit>(this, "Edit2");
    Edit2->setMinimumWidth(120);
    ComboBox2 = Platform::makeNamed<QComboBox>(this, "ComboBox2");
    ComboBox2->setEditable(true);
    ComboBox2->setMaxVisibleItems(20);
    // kAllBillTypes comes first, so the bill-type combo starts on it.
    ComboBox2->addItems({kAllBillTypes, u"Pos销售"_s, u"Pos退货"_s});
    // The casts give the initializer list a single element type.
    for (QWidget* control :
         {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(ComboBox2)})
        SearchBar()->addWidget(control);
    Start();
}

void TForm38::SpeedButton4Click() {
    // Held for the whole query; the cursor is restored when wait leaves scope, including when
    // OpenQuery throws.
    const Platform::WaitCursor wait;
    Platform::OpenQuery(*ClientDataSet1,
                        JournalQuery(DateTimePicker1->date(), DateTimePicker2->date(),
                                     ComboBox1->currentText(), Edit2->text(), ComboBox2->currentText()));
}

TForm38* Form38() {
    return WindowRegistry::Current<TForm38>();
}

} // namespace Kavrel
