#pragma once
// A task picture of the navigation window. It draws transparently until the window, told that the mouse
// moved over it, turns that off; then its background shows, which highlights it, until the window makes
// it transparent again. A disabled picture is drawn greyed and faded, and ignores the mouse.

#include "backoffice/shell/menu/navartwork.h"

#include <QPoint>
#include <QWidget>

class QPainter;

namespace Kavrel {

class NavPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{80, 72};

    NavPicture(const QString& name, const Artwork& art, const QPoint& designPosition, QWidget* parent);

    QPoint DesignPosition() const { return m_designPosition; }
    const Artwork& Art() const { return m_art; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

signals:
    void clicked();
    // The mouse moves over the picture; the window then highlights it.
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Draw(QPainter& painter) const;

    Artwork m_art;
    QPoint m_designPosition;
    bool m_transparent = true;
    bool m_pressed = false;
};

} // namespace Kavrel
