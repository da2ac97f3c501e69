#pragma once
// The picture buttons of the main window's menu: a picture over its caption, drawn transparent over the
// panel, or opaque on a light plate while the mouse is over them; a click says clicked().

#include <QLabel>

namespace Tolvin {

enum class MenuPicture { Sale, Return, Handover, Password, Exit };

class TImage : public QLabel {
    Q_OBJECT
public:
    TImage(MenuPicture picture, QWidget* parent = nullptr);

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Moves over a picture stay the picture's: the panel beneath hears only those over its free area.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void render();

    MenuPicture m_picture;
    bool m_transparent = true;
};

} // namespace Tolvin
