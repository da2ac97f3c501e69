#pragma once
// PicturePane: the panel right of a list's grid that shows the current row's picture, fetched through
// the picture transfer, or "右键显示图片" while it shows none (with "此商品没有图片" once a row without one
// was asked for); and the file dialog in which a box chooses a picture to store. It is never narrower than
// its texts, so they read whole.

#include <QScrollArea>
#include <functional>
#include <memory>

class QLabel;

namespace Platform {
class AppServer;
}

namespace Kavrel {

class MasterListWindow;
class PictureTransfer;

class PicturePane : public QScrollArea {
    Q_OBJECT
public:
    PicturePane(Platform::AppServer* server, QWidget* parent);
    ~PicturePane() override;

    QLabel* Image1;
    QLabel* Label1; // "右键显示图片"
    QLabel* Label2; // "此商品没有图片", after a row without a picture was asked for

    // Shows the picture at the server's path and widens the pane to it within its splitter, as far as the
    // grid keeps half the width; a blank path shows the label instead. Throws DataError when the server
    // cannot read the file or it holds no picture.
    void ShowPath(const QString& path);
    // Runs `show` whenever the right mouse button is released over the area (a grid's viewport); the
    // release goes no further.
    void ShowOnRightRelease(QWidget* area, std::function<void()> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<PictureTransfer> m_pictures;
    QWidget* m_area = nullptr;
    std::function<void()> m_show;
};

// A pane on the list's connection right of its grid, behind the list's Splitter1 (the grid four parts of
// the width to the pane's one); a right click in the grid runs `show`.
PicturePane* PlacePicturePane(MasterListWindow& list, std::function<void()> show);

// The open dialog for a picture file (jpg, jpeg, bmp); empty when nothing is chosen.
QString ChoosePictureFile(QWidget* parent);

} // namespace Kavrel
