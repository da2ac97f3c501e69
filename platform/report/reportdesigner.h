#pragma once
// The report designer: the page with its bands and objects, a property panel, and commands to add and
// delete objects and bands, set the page up and save. It edits the report's design in place, so a
// design held in a window keeps the change for as long as the window keeps its report; a design read
// from a template is written back by 保存, or on closing when the user says so.

#include "platform/report/reportdesign.h"

#include <QDialog>

class QAction;
class QScrollArea;

namespace Platform {

class DesignCanvas;
class PropertyPanel;
class Report;

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report* report, QWidget* parent = nullptr);

    DesignCanvas* canvas() const { return m_canvas; }
    PropertyPanel* propertyPanel() const { return m_propertyPanel; }
    bool isModified() const { return m_modified; }

    // Adds an object of that kind to the selected band (a band to hold it is made when there is none)
    // and selects it; returns its name.
    QString addObject(ObjectKind kind);
    // Adds a band where bands of its kind belong and selects it; returns its name.
    QString addBand(BandKind kind);
    void deleteSelection();
    // Writes the design to its template; false for a design held in its window or when writing fails.
    bool save();

    // Closing with changes not yet written to the template asks whether to write them.
    void done(int result) override;

protected:
    // The first showing fits the page's width into the page area, as small screens need.
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    void edited();
    int insertPosition(BandKind kind) const;

    Report* m_report;
    DesignCanvas* m_canvas;
    QScrollArea* m_pageArea;
    PropertyPanel* m_propertyPanel;
    QAction* m_save;
    bool m_modified = false;
    bool m_unsaved = false; // changed since the template was last written
    bool m_fitted = false;
};

} // namespace Platform
