/*
 * Sets up, activates and closes the bill window TForm9. The constructor registers the window,
 * builds the controls, attaches column settings to the line dataset and title-click sorting to the
 * goods list, and wires the handlers. It then runs FormCreate, which reads the settings file and
 * shapes the window for the bill type found from FormModeTag. Each activation reapplies the column
 * settings and, while 保存 is enabled, refreshes the decimals and the goods search. Closing passes
 * through closeEvent, FormCloseQuery and FormClose in that order; FormClose keeps the panel width
 * and the warehouse.
 */
#include "backoffice/bills/linwupin.h"

#include "backoffice/bills/billprint.h"
#include "backoffice/bills/core/linepanel.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/iniconfig.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/linegoods.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const WindowRegistration<TForm9> linwupinRegistration;

const QString kWarehouseKey = u"仓库"_s;

} // namespace

TForm9* Form9() {
    return WindowRegistry::Current<TForm9>();
}

// BuildForm comes first because the column settings and the sort take the datasets it makes. The
// handlers are connected before FormCreate so that its changes, such as the decimals it sets in
// ComboBox4, already reach their slots.
TForm9::TForm9() {
    WindowRegistry::Track(this);
    setWindowState(Qt::WindowMaximized);
    BuildForm();
    m_columns = new ColumnSettings(this, u"销售"_s, ClientDataSet1, Rules::BillLineColumnAliases());
    m_sortState = std::make_shared<SortState>();
    m_sort = std::make_unique<TitleClickSort>(ClientDataSet2, m_sortState, Rules::BillGoodsTitleAliases());
    ConnectHandlers();
    FormCreate();
}

TForm9::~TForm9() = default;

// LinePanelWidth gets the grid's width up to the 金额 column and the screen's available width, which
// is 0 when the window has no screen.
int TForm9::DefaultPanelWidth() const {
    const QScreen* shown = screen();
    return LinePanelWidth(DBGrid1->widthThroughField(u"金额"_s),
                          shown ? shown->availableGeometry().width() : 0);
}

void TForm9::FormCreate() {
    ReopenLines();
    ComboBox1DropDown();
    bool numeric = false;
    // A kept "640" gives a 640-pixel panel. "abc", "0" or a missing value leave the design width
    // until activation measures the default.
    const int width = IniConfigValue(u"getwidth"_s, {}).toInt(&numeric);
    // A missing or unreadable width gives the line panel its default one (LinePanelWidth), once the
    // columns have their settings' widths.
    m_panelWidthPending = !(numeric && width > 0);
    m_panelWidth = m_panelWidthPending ? kDesignLinePanelWidth : width;
    // The second pane takes the rest, at least 1: a 1000-wide window and a 640 panel give {640,
    // 360}.
    Splitter2->setSizes({m_panelWidth, std::max(1, this->width() - m_panelWidth)});
    const QString decimals = IniConfigValue(u"读取单价小数"_s, {});
    if (!decimals.isEmpty())
        ComboBox4->setCurrentText(decimals);
    const QString warehouse = IniConfigValue(u"getchancumin"_s, kWarehouseKey);
    if (!warehouse.isEmpty())
        ComboBox1->setCurrentText(warehouse);
    Edit2->setEnabled(true);
    ComboBox8DropDown();
    ComboBox6->setCurrentText(Form1() ? Form1()->CurrentOperator() : QString());
    DateTimePicker1->setDateTime(QDateTime::currentDateTime());
    DateTimePicker2->setDateTime(QDateTime::currentDateTime());
    // These controls are shown for every type here; a partnerless type hides all of them again
    // through ShowGroupA.
    for (QWidget* shown :
         QList<QWidget*>{Label4, Label7, Label8, Edit8, Edit5, Edit7, Label19, DateTimePicker2})
        shown->setVisible(true);
    ClientDataSet1->FieldByName(u"名称"_s)->DisplayLabel = u"名称"_s;
    // Without Form1 the code is 0. A code with no bill type leaves the window untyped, with its
    // target warehouse controls hidden.
    const Rules::BillType* type = Rules::BillTypeForCode(Form1() ? Form1()->FormModeTag : 0);
    if (type) {
        ApplyBillType(*type);
    } else {
        Label18->hide();
        ComboBox7->hide();
        m_lines->SetBillType(nullptr);
    }
    DBGrid1->refreshColumns();
}

void TForm9::ApplyBillType(const Rules::BillType& type) {
    m_lines->SetBillType(&type);
    Label18->setVisible(type.targetWarehouse);
    ComboBox7->setVisible(type.targetWarehouse);
    CheckBox1->setVisible(type.priceAdjustment);
    if (!type.delivererLabel.isEmpty())
        Label13->setText(type.delivererLabel);
    if (!type.partnerless) {
        SpeedButton9->setText(type.partnerKind);
        Label7->setText(type.paidLabel);
        Label8->setText(type.partnerNumberLabel);
        setWindowTitle(type.caption);
        return;
    }
    // The partnerless types carry their word as the partner; writing it starts the bill and numbers it.
    Edit2->setEnabled(false);
    ShowGroupA(false);
    setWindowTitle(type.caption);
    SpeedButton9->setText(type.partnerKind);
    // Edit2Change must run either way. It is called directly when the box already holds the word,
    // since setting an unchanged text is no change; otherwise the text change reaches it.
    if (Edit2->text() == type.partnerKind)
        Edit2Change();
    else
        Edit2->setText(type.partnerKind);
    SpeedButton9->setEnabled(false);
}

void TForm9::ShowGroupA(bool shown) {
    for (QWidget* w : QList<QWidget*>{Label4, Edit5, Label7, Edit7, Label8, Label17, Edit12, Edit8, Label20,
                                      ComboBox8, Label19, DateTimePicker2})
        w->setVisible(shown);
}

// Every way out settles a lost save first (MayLeaveBill): the lines that go here are of no save in doubt.
void TForm9::ReopenLines() {
    ClientDataSet1->Close();
    ClientDataSet1->Open();
}

void TForm9::FormActivate() {
    Button12Click();
    // std::exchange clears the flag, so the default width is measured only once, at the first
    // activation, after Button12Click has given the columns their settings' widths.
    if (std::exchange(m_panelWidthPending, false)) {
        m_panelWidth = DefaultPanelWidth();
        Splitter2->setSizes({m_panelWidth, std::max(1, Splitter2->width() - m_panelWidth)});
    }
    // A window whose 保存 is disabled keeps its focus and its search as they are.
    if (!SpeedButton1->isEnabled())
        return;
    Platform::FocusAfterActivation(this, Edit3);
    ComboBox4Change();
    Edit3Change();
}

void TForm9::Button12Click() {
    // The settings key comes from the caption, so a re-typed window gets the columns of its new
    // type.
    m_columns->SetTitle(Rules::ColumnSettingsKey(windowTitle()));
    m_columns->Apply();
    DBGrid1->refreshColumns();
}

void TForm9::ComboBox4Change() {
    bool numeric = false;
    const int decimals = ComboBox4->currentText().trimmed().toInt(&numeric);
    if (!numeric) {
        Platform::informationBox(u"单价小数必须是整数。"_s);
        return;
    }
    // Only 2 to 5 change the price format; 3, for example, gives "0.000". Any other integer is
    // still written to the settings.
    if (decimals >= 2 && decimals <= 5) {
        ClientDataSet1->FieldByName(u"单价"_s)->DisplayFormat = u"0."_s + QString(decimals, u'0');
        ClientDataSet1->NotifyFieldsChanged();
    }
    IniConfigValue(u"单价小数"_s, ComboBox4->currentText().trimmed());
}

// Lines of a bill with a partner that the bill has not stored: closing or 新单 would lose them. A line
// without goods is no work: a partnerless bill opens with one.
bool TForm9::HoldsUnsavedLines() const {
    return ClientDataSet1->ChangeCount() > 0 && !Edit2->text().trimmed().isEmpty() &&
           SpeedButton1->isEnabled() && Rules::HoldsGoods(*ClientDataSet1);
}

bool TForm9::FormCloseQuery() {
    return MayLeaveBill(u"单据未保存退出吗?"_s);
}

void TForm9::FormClose() {
    // m_closed is set first. A second closeEvent then accepts without asking again, and
    // eventFilter stops running the exit handlers of boxes losing focus.
    m_closed = true;
    m_sort->Drop();
    m_orderEdit = false;
    IniConfigValue(QString::number(m_panelWidth), {});
    IniConfigValue(ComboBox1->currentText(), kWarehouseKey);
}

void TForm9::closeEvent(QCloseEvent* event) {
    if (!m_closed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (!m_closed)
        FormClose();
    event->accept();
}

void TForm9::SpeedButton4Click() {
    Platform::closeWindow(*this);
}

bool TForm9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        // A key that a handler returns true for goes no further.
        if (watched == Edit3 || watched == Edit9)
            return GoodsKey(watched, key);
        // Edit2KeyPress sees the key only when Edit2KeyDown did not consume it.
        if (watched == Edit2)
            return Edit2KeyDown(key) || Edit2KeyPress(key);
        if (watched == Edit7)
            return Edit7KeyPress(key);
        if (watched == Edit12)
            return Edit12KeyPress(key);
        if (watched == Edit11)
            return Edit11KeyPress(key);
    }
    // The focus moving between the window's controls, not to or from a message or another window.
    const bool withinWindow = (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) &&
                              static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                              static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (withinWindow && event->type() == QEvent::FocusIn && watched == Edit3)
        Edit3Enter();
    // Leaving a box, not as the window closes.
    const bool left = withinWindow && event->type() == QEvent::FocusOut && !m_closed;
    if (left && watched == Edit12)
        Edit12Exit(false);
    if (left && watched == Edit11)
        Edit11Exit();
    return QWidget::eventFilter(watched, event);
}

void TForm9::ConnectHandlers() {
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
    new Platform::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    // The handle's position is the line panel's width, since the panel is the first pane; it is
    // the width FormClose keeps.
    connect(Splitter2, &QSplitter::splitterMoved, this, [this](int position) { m_panelWidth = position; });
    connect(ComboBox4, &QComboBox::currentTextChanged, this, &TForm9::ComboBox4Change);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm9::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm9::SpeedButton5Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm9::SpeedButton1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm9::SpeedButton10Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TForm9::SpeedButton9Click);
    ConnectHeader();
    ConnectLines();
    ConnectGoods();
    ConnectRecall();
    ConnectCard();
    ConnectPricing();
    ConnectPrint();
}

// 打印 and the 设置 menu print the bill through the template of its type.
void TForm9::ConnectPrint() {
    // Each hook is read when a print runs, so the template, partner and header are the window's at
    // that moment. An untyped window gives no template file.
    BillPrintHooks hooks;
    hooks.templateFile = [this] { return Type() ? Type()->reportTemplate : QString(); };
    hooks.partner = [this] { return Edit2->text(); };
    hooks.editable = [this] { return SpeedButton1->isEnabled(); };
    hooks.save = [this] { SpeedButton1Click(); };
    hooks.header = [this] { return Document().header; };
    hooks.partnerRow = [this] { return PartnerRow(); };
    hooks.setButtonsEnabled = [this](bool enabled) {
        for (QToolButton* button : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
                                    SpeedButton8, SpeedButton14})
            button->setEnabled(enabled);
    };
    hooks.applyColumnSettings = [this] { Button12Click(); };
    m_print = new BillPrint(this, ClientDataSet1, ClientDataSet28, std::move(hooks));
    connect(SpeedButton3, &QToolButton::clicked, m_print, &BillPrint::SpeedButton3Click);
    connect(SpeedButton14, &QToolButton::clicked, m_print, &BillPrint::SpeedButton14Click);
}

} // namespace Kavrel
