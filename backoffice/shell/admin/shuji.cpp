/*
 * Edits one lookup list at a time. The tree has one top-level item per LookupLists() entry, and
 * choosing an item reopens the single ClientDataSet with that entry's command text through the
 * any-SQL provider. Edits gather in the dataset's change log until 保存 applies them. Switching
 * lists first offers to save or discard pending changes. If a save during a switch is refused, the
 * switch is abandoned and the tree is quietly set back to the list still open, so the tree and the
 * grid agree.
 */
#include "backoffice/shell/admin/shuji.h"

#include "backoffice/shell/admin/lookuplists.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {
const WindowRegistration<TForm40> shujiRegistration;
} // namespace

TForm40::TForm40() {
    WindowRegistry::Track(this);
    setObjectName(u"Form40"_s);
    setWindowTitle(u"基础数据"_s);

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->ProviderName = Rules::Providers::kAnySql;
    // The remote server is assigned only when the main frame exists; otherwise none is set here.
    if (TForm1* frame = Form1())
        ClientDataSet1->SetRemoteServer(frame->SocketConnection1);

    auto* toolbar = new QToolBar(this);
    QToolButton** buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    const QStringList texts{u"新增"_s, u"删除"_s, u"保存"_s, u"关闭"_s};
    // `buttons` and `texts` share positions: SpeedButton1 gets 新增 and so on up to SpeedButton4
    // with 关闭, and the object names come from i + 1.
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = Platform::namedToolButton(this, u"SpeedButton%1"_s.arg(i + 1), texts[i]);
        toolbar->addWidget(*buttons[i]);
    }

    TreeView1 = Platform::makeNamed<QTreeWidget>(this, "TreeView1");
    TreeView1->setHeaderHidden(true);
    // Rows are added in LookupLists() order, so a row's top-level index equals its list index;
    // TreeView1Change and ShowListInTree both rely on this.
    for (const LookupList& list : LookupLists())
        TreeView1->addTopLevelItem(new QTreeWidgetItem({list.caption}));
    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setDataSet(ClientDataSet1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(DBGrid2);
    splitter->setSizes({180, 560});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter);
    resize(760, 500);
    setWindowState(Qt::WindowMaximized);

    // currentItemChanged also fires with null when the current item is cleared; that case is
    // ignored.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            TreeView1Change(TreeView1->indexOfTopLevelItem(item));
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm40::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm40::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm40::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm40::SpeedButton4Click);
}

void TForm40::TreeView1Change(int list) {
    // Guards indexes from outside the tree, such as -1 from indexOfTopLevelItem.
    if (list < 0 || list >= LookupLists().size())
        return;
    if (ClientDataSet1->Active()) {
        // Posts a row still in edit or insert, so that it is counted by ChangeCount.
        ClientDataSet1->CheckBrowseMode();
        if (ClientDataSet1->ChangeCount() > 0) {
            if (!Platform::questionBox(u"数据已修改未保存。要保存吗?"_s, Platform::kInfoTitle, this)) {
                // Answering no drops every pending change, and the switch goes ahead.
                ClientDataSet1->CancelUpdates();
            } else if (!Save()) {
                // Rows the server refused are not dropped by the switch: the list stays to correct them.
                ShowListInTree();
                return;
            }
        }
    }
    // The dataset is closed before CommandText changes so the next Open runs the new query. By
    // this point pending changes were either saved or cancelled.
    ClientDataSet1->Close();
    ClientDataSet1->CommandText = LookupLists().at(list).commandText;
    ClientDataSet1->Open();
}

// Before a list is chosen there is nothing to add to.
void TForm40::SpeedButton1Click() {
    if (!ClientDataSet1->Active())
        return;
    // The appended empty row reaches the server only through 保存.
    ClientDataSet1->Append();
    DBGrid2->setFocus();
}

void TForm40::SpeedButton2Click() {
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    // The deletion only enters the change log; it is sent with the next save.
    if (Platform::questionBox(u"确实要删除此记录吗?"_s, Platform::kInfoTitle, this))
        ClientDataSet1->Delete();
}

void TForm40::SpeedButton3Click() {
    if (!ClientDataSet1->Active())
        return;
    // Posts the row being edited so that Save applies it too.
    ClientDataSet1->CheckBrowseMode();
    Save();
}

bool TForm40::Save() {
    // ApplyUpdates(-1) returns the number of refused changes; zero means all were stored. Only the
    // first error's message is shown.
    if (ClientDataSet1->ApplyUpdates(-1) == 0)
        return true;
    Platform::warningBox(Platform::RefusalForUser(ClientDataSet1->UpdateErrors().first().message),
                         Platform::kInfoTitle, this);
    return false;
}

void TForm40::ShowListInTree() {
    const auto& lists = LookupLists();
    // Finds the entry whose command text is the one open now; nothing matches before a list has
    // been opened.
    const auto shown = std::find_if(lists.cbegin(), lists.cend(), [this](const LookupList& list) {
        return list.commandText == ClientDataSet1->CommandText;
    });
    // Blocks the tree's signals so that setting the item does not run TreeView1Change and reopen a
    // list.
    const QSignalBlocker quiet(TreeView1);
    // The entry's offset in LookupLists() is its tree row; null clears the selection.
    TreeView1->setCurrentItem(shown == lists.cend() ? nullptr
                                                    : TreeView1->topLevelItem(int(shown - lists.cbegin())));
}

void TForm40::SpeedButton4Click() {
    Platform::closeWindow(*this);
}

} // namespace Kavrel
