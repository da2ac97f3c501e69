#pragma once
// The page of the designer: bands stacked as they are designed, objects drawn in them; objects are
// selected, moved and resized with the mouse, band heights dragged at their lower edge.

#include <QWidget>

namespace Platform {

struct ReportDesign;

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(ReportDesign* design, QWidget* parent = nullptr);

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Zooms out until the page's width fits into `width` pixels; a page that fits stays at 100 %.
    void fitToWidth(int width);

    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; } // -1: the band itself is selected
    void select(int band, int object);

    // Where things are, in widget coordinates.
    QRectF bandArea(int band) const;
    QRectF objectArea(int band, int object) const;

    // After bands or objects were added or removed elsewhere.
    void designReset();
    // Removes the selected object, or the selected band when no object is selected.
    void deleteSelection();

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void designEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };

    double bandTop(int band) const; // of the band's body, unzoomed
    double bandLeft() const;
    QRectF designRect(int band, int object) const; // unzoomed canvas coordinates
    void moveToBandUnder();                        // after a move: the band under the object's top takes it

    ReportDesign* m_design;
    double m_zoom = 1.0;
    int m_band = -1;
    int m_object = -1;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_startRect;
    double m_startHeight = 0;
};

} // namespace Platform
