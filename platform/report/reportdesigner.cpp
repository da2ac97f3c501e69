/*
 * Runs the modal report designer: a toolbar, a canvas that draws and edits the report's design in
 * place, and a property panel beside it. Canvas and panel work on the same ReportDesign, so an
 * edit on one side refreshes the other. Canvas edits reload the panel, and panel edits make the
 * canvas call designReset. Every change goes through edited, which marks the dialog modified and
 * unsaved and emits the report's designChanged. Saving needs a template file name, and closing
 * offers to save unsaved changes.
 */
#include "platform/report/reportdesigner.h"

#include "platform/ui/namedcontrols.h"
#include "platform/ui/placement.h"

#include "platform/report/designcanvas.h"
#include "platform/report/filechooser.h"
#include "platform/report/pagesetup.h"
#include "platform/report/propertypanel.h"
#include "platform/report/report.h"
#include "platform/ui/messagebox.h"

#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Platform {

namespace {

// Sorts band kinds into tiers: report title 0, page header 1, page footer and summary 3, and the
// data, group and footer bands 2. insertPosition uses the tiers to keep each new band among its
// peers.
int bandRank(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return 0;
    case BandKind::PageHeader:
        return 1;
    case BandKind::PageFooter:
    case BandKind::ReportSummary:
        return 3;
    default:
        return 2;
    }
}

} // namespace

ReportDesigner::ReportDesigner(Report* report, QWidget* parent) : QDialog(parent), m_report(report) {
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(report->FileName().isEmpty() ? QStringLiteral("报表设计")
                                                : QStringLiteral("报表设计 - %1").arg(report->FileName()));
    // As large as the work wants, but never past the available screen; the person may resize it.
    Platform::FitOnScreen(*this, QSize(1100, 760));
    setSizeGripEnabled(true);
    ReportDesign* design = &report->Design();
    m_canvas = new DesignCanvas(design, this);
    m_propertyPanel = new PropertyPanel(design, this);
    m_propertyPanel->setDataSetNames(report->DataSetNames());

    auto* bar = new QToolBar(this);
    // Adds a toolbar action with the given caption, object name and slot, and returns it.
    auto action = [&](const QString& text, const QString& name, auto slot) {
        QAction* a = named(bar->addAction(text, this, slot), name);
        return a;
    };
    m_save = action(QStringLiteral("保存"), QStringLiteral("actionSave"), [this] { save(); });
    m_save->setShortcut(QKeySequence::Save);
    // A design held in its window has no template to write to, so Save stays disabled.
    m_save->setEnabled(!report->FileName().isEmpty());
    bar->addSeparator();
    action(QStringLiteral("文本"), QStringLiteral("actionAddMemo"), [this] { addObject(ObjectKind::Memo); });
    action(QStringLiteral("线条"), QStringLiteral("actionAddLine"), [this] { addObject(ObjectKind::Line); });
    action(QStringLiteral("图片"), QStringLiteral("actionAddPicture"), [this] {
        const QString path =
            chooseFile(this, QStringLiteral("PictureDialog"), QStringLiteral("选择图片"), QString(),
                       QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"), FileChoice::Open);
        if (path.isEmpty())
            return;
        addObject(ObjectKind::Picture);
        // addObject selects the new picture, so the selected band and object index it. An
        // unreadable file leaves a null image.
        m_report->Design().bands[m_canvas->selectedBand()].objects[m_canvas->selectedObject()].picture =
            QImage(path);
        edited();
    });
    action(QStringLiteral("交叉表"), QStringLiteral("actionAddCrossTab"),
           [this] { addObject(ObjectKind::CrossTab); });
    auto* bandMenu = new QMenu(this);
    // The band menu offers every band kind in print order.
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader,
                          BandKind::MasterData, BandKind::DetailData, BandKind::GroupFooter, BandKind::Footer,
                          BandKind::PageFooter, BandKind::ReportSummary})
        bandMenu->addAction(bandKindCaption(kind), this, [this, kind] { addBand(kind); });
    auto* bandButton = namedToolButton(bar, "addBand", QStringLiteral("带区"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    action(QStringLiteral("删除"), QStringLiteral("actionDelete"), [this] { deleteSelection(); });
    bar->addSeparator();
    action(QStringLiteral("页面设置"), QStringLiteral("actionPageSetup"), [this] {
        // Only an accepted page setup rebuilds the canvas and marks the design edited.
        if (runPageSetupDialog(&m_report->Design().page, this)) {
            m_canvas->designReset();
            edited();
        }
    });
    // Each step scales the zoom by 1.25, so 1.0 goes to 1.25 and zooming out brings it back to
    // 1.0.
    action(QStringLiteral("放大"), QStringLiteral("actionZoomIn"),
           [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    action(QStringLiteral("缩小"), QStringLiteral("actionZoomOut"),
           [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    bar->addSeparator();
    // Close goes through accept and so through done, which offers to save.
    action(QStringLiteral("关闭"), QStringLiteral("actionClose"), &QDialog::accept);

    m_pageArea = makeNamed<QScrollArea>(this, "pageArea");
    m_pageArea->setWidget(m_canvas);
    // The canvas keeps its own size, so the scroll area scrolls it instead of stretching it.
    m_pageArea->setWidgetResizable(false);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_pageArea);
    splitter->addWidget(m_propertyPanel);
    splitter->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::selectionChanged);
    connect(m_canvas, &DesignCanvas::designEdited, this, [this] {
        // A canvas edit can move or resize the selection, so the panel reloads before the edit is
        // recorded.
        m_propertyPanel->showSelection(m_canvas->selectedBand(), m_canvas->selectedObject());
        edited();
    });
    connect(m_propertyPanel, &PropertyPanel::edited, this, [this] {
        // Property changes alter the design directly, so the canvas rebuilds from it.
        m_canvas->designReset();
        edited();
    });
}

void ReportDesigner::selectionChanged() {
    m_propertyPanel->showSelection(m_canvas->selectedBand(), m_canvas->selectedObject());
}

void ReportDesigner::edited() {
    m_modified = true;
    m_unsaved = true;
    emit m_report->designChanged();
}

// When the selected band and the new kind are both in tier 2, the new band goes right after the
// selection. The one exception is a group header added while a master data band is selected: it
// goes before that band. Otherwise the band goes after the last band whose tier is not above its
// own. Example: with Title, PageHeader, MasterData and PageFooter and nothing selected, a
// GroupFooter goes to position 3, before PageFooter.
int ReportDesigner::insertPosition(BandKind kind) const {
    const QList<ReportBand>& bands = m_report->Design().bands;
    const int rank = bandRank(kind);
    const int selected = m_canvas->selectedBand();
    if (rank == 2 && selected >= 0 && bandRank(bands[selected].kind) == 2)
        return kind == BandKind::GroupHeader && bands[selected].kind == BandKind::MasterData ? selected
                                                                                             : selected + 1;
    int position = 0;
    while (position < bands.size() && bandRank(bands[position].kind) <= rank)
        ++position;
    return position;
}

QString ReportDesigner::addBand(BandKind kind) {
    ReportDesign& design = m_report->Design();
    ReportBand band;
    band.kind = kind;
    // Named from the kind plus a number, e.g. MasterData1.
    band.name = design.uniqueName(bandKindName(kind));
    band.height = 24;
    const int position = insertPosition(kind);
    design.bands.insert(position, band);
    // The canvas is rebuilt from the changed band list before it selects the new band at its
    // position.
    m_canvas->designReset();
    m_canvas->select(position, -1);
    edited();
    return band.name;
}

// With no bands, a master data band is added first, and addBand selects it. The object goes into
// the selected band, or into band 0 when none is selected.
QString ReportDesigner::addObject(ObjectKind kind) {
    ReportDesign& design = m_report->Design();
    if (design.bands.isEmpty())
        addBand(BandKind::MasterData);
    const int bandIndex = std::max(0, m_canvas->selectedBand());
    ReportBand& band = design.bands[bandIndex];
    // Memos and cross-tabs get this 10 pt font; lines and pictures keep the default font.
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10);
    ReportObject object;
    switch (kind) {
    case ObjectKind::Memo:
        object.name = design.uniqueName(QStringLiteral("Memo"));
        object.rect = QRectF(4, 2, 100, 18);
        object.text = object.name;
        object.font = font;
        break;
    case ObjectKind::Line:
        object.name = design.uniqueName(QStringLiteral("Line"));
        object.rect = QRectF(4, 2, 150, 0);
        break;
    case ObjectKind::Picture:
        object.name = design.uniqueName(QStringLiteral("Picture"));
        object.rect = QRectF(4, 2, 80, 60);
        break;
    case ObjectKind::CrossTab:
        // A width of 0 lets the cross-tab grow as wide as the page.
        object = makeCrossTab(design.uniqueName(QStringLiteral("Cross")), QRectF(4, 2, 0, 20), font);
        break;
    }
    object.kind = kind;
    // The band grows to fit the object with 2 px below it. A memo at y 2 with height 18 ends at
    // 20, so a band lower than 22 px becomes 22 high.
    band.height = std::max(band.height, object.rect.bottom() + 2);
    band.objects.append(object);
    m_canvas->designReset();
    // The new object is the band's last one.
    m_canvas->select(bandIndex, int(band.objects.size()) - 1);
    edited();
    return object.name;
}

void ReportDesigner::deleteSelection() {
    m_canvas->deleteSelection();
}

// Without a file name, nothing is written and the result is false. A failed write shows the reason
// and leaves the design marked unsaved. Success clears only the unsaved mark; m_modified stays
// set.
bool ReportDesigner::save() {
    if (m_report->FileName().isEmpty())
        return false;
    if (!m_report->SaveToFile()) {
        warningBox(QStringLiteral("报表保存失败: %1").arg(m_report->ErrorString()));
        return false;
    }
    m_unsaved = false;
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(m_report->FileName()));
    return true;
}

// Fitting happens only on the first show, once the viewport has its real width; later shows keep
// the zoom the person chose.
void ReportDesigner::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    // The page is taller than the area as a rule, so its vertical scroll bar takes its share.
    const int scrollBar = m_pageArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pageArea);
    m_canvas->fitToWidth(m_pageArea->viewport()->width() - scrollBar);
}

// Accept and reject both pass here. The question comes only for unsaved changes to a design that
// has a file, and the dialog closes whatever the answer or the save result.
void ReportDesigner::done(int result) {
    if (m_unsaved && !m_report->FileName().isEmpty() && questionBox(QStringLiteral("报表已修改，要保存吗?")))
        save();
    QDialog::done(result);
}

} // namespace Platform
