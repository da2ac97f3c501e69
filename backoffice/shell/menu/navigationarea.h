#pragma once
// The picture area of the navigation window: its background with the ellipse Shape2, on which the
// pictures sit at their design positions, centred when the area is larger than its design size.

#include <QRect>
#include <QWidget>

namespace Kavrel {

class NavigationArea : public QWidget {
    Q_OBJECT
public:
    explicit NavigationArea(QWidget* parent);

    // Where the design rectangle sits now.
    QPoint Origin() const;
    QRect Shape2() const;

signals:
    // The mouse moves over the ellipse Shape2.
    void ellipseMouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePictures();
};

} // namespace Kavrel
