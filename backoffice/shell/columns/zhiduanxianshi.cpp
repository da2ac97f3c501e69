/*
 * Implements the column-settings dialog. The opener writes a code into the main frame's
 * FormModeTag, and when the dialog is shown it resolves that code to an `xianshi` title and loads
 * those rows into an editable grid sorted by 编号. When no title comes from the code, the
 * ColumnSettings component of the host or opening window supplies it. On 确定 the edits are applied,
 * and then the code's handler slot is called on the host window so it re-applies its layout. F6
 * and Esc mirror the two buttons.
 */
#include "backoffice/shell/columns/zhiduanxianshi.h"

#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/columnsetupcodes.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

TForm48::TForm48(QWidget* owner) : QDialog(owner), m_owner(owner) {
    WindowRegistry::Track(this);
    setObjectName(u"Form48"_s);
    setWindowTitle(u"字段设置"_s);

    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->ProviderName = Rules::Providers::kColumnSettings;
    ClientDataSet1->CommandText = u"Select * from xianshi where 表名 = ?"_s;
    ClientDataSet1->SetRemoteServer(ServerFor(this)); // the owning window's right
    // 表名 and 字段名 say which column a row governs: they are shown, not edited.
    for (const QString& key : {u"表名"_s, u"字段名"_s}) {
        // Fields are declared before any Open, with the types, widths and read-only flags the grid
        // is to use.
        Platform::Field* field = ClientDataSet1->AddField(key, FieldType::Text, 20);
        field->DisplayWidth = 20;
        field->ReadOnly = true;
    }
    // Booleans display as 是 or 否; 打印 is kept but hidden from the grid.
    ClientDataSet1->AddField(u"显示"_s, FieldType::Bool)->DisplayFormat = u"是;否"_s;
    Platform::Field* printed = ClientDataSet1->AddField(u"打印"_s, FieldType::Bool);
    printed->DisplayFormat = u"是;否"_s;
    printed->Visible = false;
    ClientDataSet1->AddField(u"宽度"_s, FieldType::Int);
    ClientDataSet1->AddField(u"编号"_s, FieldType::Text, 10);

    auto* toolbar = new QToolBar(this);
    SpeedButton6 = Platform::namedToolButton(this, "SpeedButton6", u"确 定(F6)"_s);
    SpeedButton4 = Platform::namedToolButton(this, "SpeedButton4", u"取 消"_s);
    toolbar->addWidget(SpeedButton6);
    toolbar->addWidget(SpeedButton4);

    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setAlwaysShowEditor(true);
    DBGrid2->setDataSet(ClientDataSet1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(DBGrid2);
    resize(560, 420);

    connect(SpeedButton6, &QToolButton::clicked, this, &TForm48::SpeedButton6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm48::SpeedButton4Click);
    // Keys go to FormKeyDown first; a true return marks a key as handled.
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TForm48::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Rows are loaded on each show rather than at construction, because the title depends on
    // FormModeTag at that moment.
    Platform::runGuarded([this] { FormActivate(); });
}

// The opening window when it is of the code's class, else the newest window of that class; null when
// it has closed.
QWidget* TForm48::Host(const QString& windowClass) const {
    // The opening window is preferred when its registered class name matches, which tells apart
    // two open windows of one class.
    if (m_owner && WindowRegistry::ClassName(*m_owner->metaObject()) == windowClass)
        return m_owner;
    return WindowRegistry::Current(windowClass);
}

void TForm48::FormActivate() {
    const TForm1* frame = Form1();
    // Without a frame, or with an unknown code, `code` stays null and the title must come from the
    // owner's component.
    const ColumnSetupCode* code = frame ? FindColumnSetupCode(frame->FormModeTag) : nullptr;
    m_title = code ? code->title : QString();
    // The bill window's entry (1000) has an empty title, so its host's current ColumnSettings
    // title, which follows the bill type, is used.
    if (m_title.isEmpty()) {
        const ColumnSettings* settings = ColumnSettings::Of(code ? Host(code->windowClass) : m_owner.data());
        m_title = settings ? settings->Title() : QString();
    }
    ClientDataSet1->Close();
    ClientDataSet1->Params() = {Platform::Param{QString(), FieldType::Text, m_title}};
    ClientDataSet1->Open();
    DBGrid2->setPickList(u"显示"_s, {u"是"_s, u"否"_s});
    // Compared as text, as the rows were numbered: 1, 10, 2.
    ClientDataSet1->AddIndex(u"编号"_s, u"编号"_s);
    ClientDataSet1->SetIndexName(u"编号"_s);
    ClientDataSet1->First();
}

void TForm48::SpeedButton6Click() {
    // A cell still being typed counts, as if it had been left.
    if (QWidget* editor = DBGrid2->currentEditor())
        emit DBGrid2->itemDelegate()->commitData(editor);
    // Posts the edited row so that ApplyUpdates includes it.
    ClientDataSet1->CheckBrowseMode();
    // If any row is refused, the first refusal is shown, the dialog stays open and the host is not
    // asked to re-apply.
    if (ClientDataSet1->ApplyUpdates(-1) > 0) {
        Platform::warningBox(u"字段设置未能全部保存: "_s +
                                 Platform::RefusalForUser(ClientDataSet1->UpdateErrors().first().message),
                             Platform::kInfoTitle, this);
        return;
    }
    const TForm1* frame = Form1();
    const ColumnSetupCode* code = frame ? FindColumnSetupCode(frame->FormModeTag) : nullptr;
    // Without a code, the edits are stored but the dialog stays open and no window is refreshed.
    if (!code)
        return;
    if (QWidget* host = Host(code->windowClass))
        QMetaObject::invokeMethod(host, code->handler.toLatin1().constData(), Qt::DirectConnection);
    accept();
}

void TForm48::SpeedButton4Click() {
    reject();
}

bool TForm48::FormKeyDown(QKeyEvent& key) {
    // F6 runs 确定 under runGuarded, just like a click; Esc cancels.
    if (key.key() == Qt::Key_F6) {
        Platform::runGuarded([this] { SpeedButton6Click(); });
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        SpeedButton4Click();
        return true;
    }
    return false;
}

void ShowColumnSettings(QWidget* window, int columnSetupCode) {
    if (TForm1* frame = Form1())
        frame->FormModeTag = columnSetupCode;
    // The dialog lives on the stack and is destroyed when execDialog returns.
    TForm48 dialog(window);
    Platform::execDialog(dialog);
}

} // namespace Kavrel
