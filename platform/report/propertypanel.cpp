/*
 * Shows and edits the selected object and band of a report design in two form groups.
 * showSelection stores the indices, and load copies values into the controls with m_loading set,
 * so the signals those setters raise write nothing back. Each user edit runs applyObject or
 * applyBand, which rewrite every field from the controls and emit edited. Indices are checked
 * against the design on each access, so a stale selection disables a group instead of touching a
 * removed item.
 */
#include "platform/report/propertypanel.h"

#include "platform/report/reportdesign.h"
#include "platform/ui/namedcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Platform {

namespace {

// Combo index i maps to entry i; load and applyObject both rely on this order matching the combo
// items.
const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

// Values run from -max to max, with one decimal.
QDoubleSpinBox* spin(QWidget* parent, const QString& name, double max) {
    auto* box = makeNamed<QDoubleSpinBox>(parent, name);
    box->setRange(-max, max);
    box->setDecimals(1);
    return box;
}

} // namespace

PropertyPanel::PropertyPanel(ReportDesign* design, QWidget* parent) : QWidget(parent), m_design(design) {
    setObjectName(QStringLiteral("PropertyPanel"));
    m_objectBox = new QGroupBox(QStringLiteral("对象"), this);
    auto* form = new QFormLayout(m_objectBox);
    m_name = named(new QLineEdit(m_objectBox), QStringLiteral("objectName"));
    m_text = named(new QPlainTextEdit(m_objectBox), QStringLiteral("objectText"));
    m_text->setMaximumHeight(80);
    m_x = spin(m_objectBox, QStringLiteral("objectX"), 5000);
    m_y = spin(m_objectBox, QStringLiteral("objectY"), 5000);
    m_w = spin(m_objectBox, QStringLiteral("objectWidth"), 5000);
    m_h = spin(m_objectBox, QStringLiteral("objectHeight"), 5000);
    m_family = named(new QComboBox(m_objectBox), QStringLiteral("fontFamily"));
    m_family->setEditable(true);
    m_family->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("隶书"),
                        QStringLiteral("楷体"), QStringLiteral("Arial")});
    m_size = spin(m_objectBox, QStringLiteral("fontSize"), 200);
    m_size->setMinimum(1);
    m_bold = named(new QCheckBox(QStringLiteral("粗体"), m_objectBox), QStringLiteral("fontBold"));
    m_italic = named(new QCheckBox(QStringLiteral("斜体"), m_objectBox), QStringLiteral("fontItalic"));
    const QString sides[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                             QStringLiteral("下")};
    auto* frameRow = new QHBoxLayout;
    // Checkbox i stands for a side in the order left, top, right, bottom, matching the sides
    // arrays in load and applyObject.
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = named(new QCheckBox(sides[i], m_objectBox), QStringLiteral("frame%1").arg(i));
        frameRow->addWidget(m_frame[i]);
    }
    m_hAlign = named(new QComboBox(m_objectBox), QStringLiteral("alignHorizontal"));
    m_hAlign->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    m_vAlign = named(new QComboBox(m_objectBox), QStringLiteral("alignVertical"));
    m_vAlign->addItems({QStringLiteral("顶端"), QStringLiteral("中间"), QStringLiteral("底端")});
    m_wrap = named(new QCheckBox(QStringLiteral("自动换行"), m_objectBox), QStringLiteral("wordWrap"));
    m_autoWidth = named(new QCheckBox(QStringLiteral("自动宽度"), m_objectBox), QStringLiteral("autoWidth"));
    m_canGrow = named(new QCheckBox(QStringLiteral("自动伸展"), m_objectBox), QStringLiteral("canGrow"));
    m_format = named(new QLineEdit(m_objectBox), QStringLiteral("displayFormat"));
    m_format->setPlaceholderText(QStringLiteral("0.00"));

    auto* fontStyle = new QHBoxLayout;
    fontStyle->addWidget(m_size);
    fontStyle->addWidget(m_bold);
    fontStyle->addWidget(m_italic);
    auto* options = new QHBoxLayout;
    options->addWidget(m_wrap);
    options->addWidget(m_autoWidth);
    options->addWidget(m_canGrow);
    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("文本"), m_text);
    form->addRow(QStringLiteral("左"), m_x);
    form->addRow(QStringLiteral("上"), m_y);
    form->addRow(QStringLiteral("宽"), m_w);
    form->addRow(QStringLiteral("高"), m_h);
    form->addRow(QStringLiteral("字体"), m_family);
    form->addRow(QStringLiteral("字号"), fontStyle);
    form->addRow(QStringLiteral("边框"), frameRow);
    form->addRow(QStringLiteral("水平对齐"), m_hAlign);
    form->addRow(QStringLiteral("垂直对齐"), m_vAlign);
    form->addRow(options);
    form->addRow(QStringLiteral("显示格式"), m_format);

    m_bandBox = new QGroupBox(QStringLiteral("带区"), this);
    auto* bandForm = new QFormLayout(m_bandBox);
    m_bandName = named(new QLineEdit(m_bandBox), QStringLiteral("bandName"));
    m_bandHeight = spin(m_bandBox, QStringLiteral("bandHeight"), 5000);
    // Band height is at least 1.
    m_bandHeight->setMinimum(1);
    m_dataSet = named(new QComboBox(m_bandBox), QStringLiteral("bandDataSet"));
    m_dataSet->setEditable(true);
    m_condition = named(new QLineEdit(m_bandBox), QStringLiteral("bandCondition"));
    m_link = named(new QLineEdit(m_bandBox), QStringLiteral("bandLink"));
    bandForm->addRow(QStringLiteral("名称"), m_bandName);
    bandForm->addRow(QStringLiteral("高度"), m_bandHeight);
    bandForm->addRow(QStringLiteral("数据集"), m_dataSet);
    bandForm->addRow(QStringLiteral("分组条件"), m_condition);
    bandForm->addRow(QStringLiteral("关联字段"), m_link);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_objectBox);
    layout->addWidget(m_bandBox);
    layout->addStretch(1);

    // textEdited fires only on user input, so setText in load does not trigger a write.
    for (QLineEdit* edit : {m_name, m_format})
        connect(edit, &QLineEdit::textEdited, this, &PropertyPanel::applyObject);
    // QPlainTextEdit's textChanged also fires for setPlainText, so only m_loading stops load from
    // applying here.
    connect(m_text, &QPlainTextEdit::textChanged, this, &PropertyPanel::applyObject);
    for (QDoubleSpinBox* box : {m_x, m_y, m_w, m_h, m_size})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::applyObject);
    connect(m_family, &QComboBox::currentTextChanged, this, &PropertyPanel::applyObject);
    for (QComboBox* box : {m_hAlign, m_vAlign})
        connect(box, &QComboBox::currentIndexChanged, this, &PropertyPanel::applyObject);
    for (QCheckBox* box :
         {m_bold, m_italic, m_wrap, m_autoWidth, m_canGrow, m_frame[0], m_frame[1], m_frame[2], m_frame[3]})
        connect(box, &QCheckBox::toggled, this, &PropertyPanel::applyObject);
    for (QLineEdit* edit : {m_bandName, m_condition, m_link})
        connect(edit, &QLineEdit::textEdited, this, &PropertyPanel::applyBand);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::applyBand);
    connect(m_dataSet, &QComboBox::currentTextChanged, this, &PropertyPanel::applyBand);
    // Starts with no selection, so both groups are disabled.
    showSelection(-1, -1);
}

// The first entry is empty so that a band can have no data set. Rebuilding the list changes the
// current text; m_loading keeps that out of the band, and load then restores the band's own data
// set.
void PropertyPanel::setDataSetNames(const QStringList& names) {
    m_loading = true;
    m_dataSet->clear();
    m_dataSet->addItem(QString());
    m_dataSet->addItems(names);
    m_loading = false;
    load();
}

ReportBand* PropertyPanel::band() const {
    // Null when the index is -1 or past the end.
    return m_band >= 0 && m_band < m_design->bands.size() ? &m_design->bands[m_band] : nullptr;
}

ReportObject* PropertyPanel::object() const {
    ReportBand* b = band();
    return b && m_object >= 0 && m_object < b->objects.size() ? &b->objects[m_object] : nullptr;
}

void PropertyPanel::showSelection(int bandIndex, int objectIndex) {
    m_band = bandIndex;
    m_object = objectIndex;
    load();
}

void PropertyPanel::load() {
    m_loading = true;
    const ReportObject* o = object();
    m_objectBox->setEnabled(o != nullptr);
    if (o) {
        m_name->setText(o->name);
        m_text->setPlainText(o->text);
        // Only memos have editable text; other kinds still show theirs, read-only.
        m_text->setEnabled(o->kind == ObjectKind::Memo);
        m_x->setValue(o->rect.x());
        m_y->setValue(o->rect.y());
        m_w->setValue(o->rect.width());
        m_h->setValue(o->rect.height());
        m_family->setCurrentText(o->font.family());
        // A pixel-sized font is shown in points at 96 pixels per inch: 16 px shows as 16 × 72 / 96
        // = 12 pt.
        m_size->setValue(o->font.pixelSize() > 0 ? o->font.pixelSize() * 72.0 / 96.0 : o->font.pointSizeF());
        m_bold->setChecked(o->font.bold());
        m_italic->setChecked(o->font.italic());
        const int sides[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
        for (int i = 0; i < 4; ++i)
            m_frame[i]->setChecked(o->frame & sides[i]);
        // Each combo takes the entry whose flag is set; with no matching flag, that combo keeps
        // its previous index.
        for (int i = 0; i < 3; ++i) {
            if (o->alignment & kHorizontal[i])
                m_hAlign->setCurrentIndex(i);
            if (o->alignment & kVertical[i])
                m_vAlign->setCurrentIndex(i);
        }
        m_wrap->setChecked(o->wordWrap);
        m_autoWidth->setChecked(o->autoWidth);
        m_canGrow->setChecked(o->canGrow);
        m_format->setText(o->displayFormat);
    }
    // The band group is loaded even when an object is selected, because m_band is the object's
    // band.
    const ReportBand* b = band();
    m_bandBox->setEnabled(b != nullptr);
    if (b) {
        m_bandName->setText(b->name);
        m_bandHeight->setValue(b->height);
        m_dataSet->setCurrentText(b->dataSet);
        m_condition->setText(b->condition);
        m_link->setText(b->linkField);
        // The condition applies only to group headers, the data set only to master and detail data
        // bands, and the link field only to detail data.
        m_condition->setEnabled(b->kind == BandKind::GroupHeader);
        const bool data = b->kind == BandKind::MasterData || b->kind == BandKind::DetailData;
        m_dataSet->setEnabled(data);
        m_link->setEnabled(b->kind == BandKind::DetailData);
    }
    m_loading = false;
}

void PropertyPanel::applyObject() {
    ReportObject* o = object();
    if (m_loading || !o)
        return;
    o->name = m_name->text();
    // The text of a non-memo object is kept, since its text box is disabled.
    if (o->kind == ObjectKind::Memo)
        o->text = m_text->toPlainText();
    // The whole object is rewritten from the controls, not just the field that changed.
    o->rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    QFont font = o->font;
    font.setFamily(m_family->currentText());
    // The size is stored in points, so a pixel-sized font becomes point-sized after any edit.
    font.setPointSizeF(m_size->value());
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    o->font = font;
    const int sides[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
    // The frame is rebuilt from the four checkboxes rather than toggled bit by bit.
    o->frame = FrameNone;
    for (int i = 0; i < 4; ++i)
        if (m_frame[i]->isChecked())
            o->frame |= sides[i];
    o->alignment = kHorizontal[m_hAlign->currentIndex()] | kVertical[m_vAlign->currentIndex()];
    o->wordWrap = m_wrap->isChecked();
    o->autoWidth = m_autoWidth->isChecked();
    o->canGrow = m_canGrow->isChecked();
    o->displayFormat = m_format->text();
    emit edited();
}

void PropertyPanel::applyBand() {
    ReportBand* b = band();
    if (m_loading || !b)
        return;
    // Like applyObject, every band field is rewritten from the controls.
    b->name = m_bandName->text();
    b->height = m_bandHeight->value();
    b->dataSet = m_dataSet->currentText();
    b->condition = m_condition->text();
    b->linkField = m_link->text();
    emit edited();
}

} // namespace Platform
