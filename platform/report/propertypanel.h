#pragma once
// The designer's property panel: text, place, font, frame, alignment and format of the selected object,
// and height, data set and group condition of its band. Every change applies to the design at once.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace Platform {

struct ReportDesign;
struct ReportObject;
struct ReportBand;

class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(ReportDesign* design, QWidget* parent = nullptr);

    void setDataSetNames(const QStringList& names);
    void showSelection(int band, int object); // object -1: only the band

signals:
    void edited();

private:
    ReportBand* band() const;
    ReportObject* object() const;
    void load();
    void applyObject();
    void applyBand();

    ReportDesign* m_design;
    int m_band = -1;
    int m_object = -1;
    bool m_loading = false;

    QGroupBox* m_objectBox;
    QLineEdit* m_name;
    QPlainTextEdit* m_text;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QComboBox* m_family;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_frame[4];
    QComboBox* m_hAlign;
    QComboBox* m_vAlign;
    QCheckBox* m_wrap;
    QCheckBox* m_autoWidth;
    QCheckBox* m_canGrow;
    QLineEdit* m_format;

    QGroupBox* m_bandBox;
    QLineEdit* m_bandName;
    QDoubleSpinBox* m_bandHeight;
    QComboBox* m_dataSet;
    QLineEdit* m_condition;
    QLineEdit* m_link;
};

} // namespace Platform
