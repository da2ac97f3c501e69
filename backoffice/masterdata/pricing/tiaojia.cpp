/*
 * The price-rule window, an editable grid over ClientDataSet1 with a button bar. The constructor
 * binds the dataset to the main window's connection on the any-SQL provider and opens the rule
 * with OpenPriceRule. Appends and edits stay in the dataset until 保存 sends them, and 删除 sends its
 * deletion at once. A key handler on the grid makes Enter in the 调价类型 column open that column's
 * pick list.
 */
#include "backoffice/masterdata/pricing/tiaojia.h"

#include "backoffice/listwindows/sendchanges.h"
#include "backoffice/masterdata/pricing/pricerule.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm62> tiaojiaRegistration;

// The same title is used for the pick list and for the Enter check, which compares it with the
// current column's header.
const QString kBasisColumn = u"调价类型"_s;

} // namespace

TForm62::TForm62(QWidget* parent) : QWidget(parent), ClientDataSet1(new Platform::ClientDataSet(this)) {
    WindowRegistry::Track(this);
    setObjectName(u"Form62"_s);
    setWindowTitle(u"自动调价"_s);
    setWindowState(Qt::WindowMaximized);
    auto* bar = new QHBoxLayout;
    // Each call creates, connects and adds one button. Buttons appear in call order, and the
    // stretch added after them keeps them at the left.
    auto button = [&](QToolButton*& target, const char* name, const QString& caption,
                      void (TForm62::*slot)()) {
        target = Platform::namedToolButton(this, name, caption);
        connect(target, &QToolButton::clicked, this, slot);
        bar->addWidget(target);
    };
    button(SpeedButton1, "SpeedButton1", u"新增"_s, &TForm62::SpeedButton1Click);
    button(SpeedButton2, "SpeedButton2", u"删除"_s, &TForm62::SpeedButton2Click);
    button(SpeedButton3, "SpeedButton3", u"保存"_s, &TForm62::SpeedButton3Click);
    button(SpeedButton4, "SpeedButton4", u"关闭"_s, &TForm62::SpeedButton4Click);
    bar->addStretch();
    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1);

    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    // With no main window the dataset gets no remote server.
    ClientDataSet1->SetRemoteServer(Form1() ? Form1()->SocketConnection1 : nullptr);
    ClientDataSet1->ProviderName = Rules::Providers::kAnySql;
    OpenPriceRule(*ClientDataSet1);
    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setPickList(kBasisColumn, kPriceRuleBases);
    // Returning true marks the key as handled. Any other key, and Enter in any other column, falls
    // through to the grid.
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
        const QString title =
            DBGrid1->model()->headerData(DBGrid1->currentIndex().column(), Qt::Horizontal).toString();
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || title != kBasisColumn)
            return false;
        DBGrid1->sendPickKey(true);
        return true;
    };
}

void TForm62::SpeedButton1Click() {
    // The new row exists only locally until 保存.
    ClientDataSet1->Append();
}

void TForm62::SpeedButton2Click() {
    // An empty grid, or a No answer, leaves everything as it was.
    if (ClientDataSet1->IsEmpty() || !Platform::questionBox(u"确实要删除此记录吗?"_s))
        return;
    ClientDataSet1->Delete();
    SendChanges(*ClientDataSet1);
}

void TForm62::SpeedButton3Click() {
    // Posts a row that is still being edited or inserted, so the typed row is included in what is
    // sent.
    ClientDataSet1->CheckBrowseMode();
    SendChanges(*ClientDataSet1);
}

void TForm62::SpeedButton4Click() {
    Platform::closeWindow(*this);
}

TForm62* Form62() {
    return WindowRegistry::Current<TForm62>();
}

} // namespace Kavrel
