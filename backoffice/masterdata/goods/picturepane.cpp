/*
 * Builds the picture panel that sits beside a list's grid: a scroll area holding a picture label
 * and two hint labels, of which ShowPath shows either the fetched picture or the hints.
 * PlacePicturePane creates the pane on the list's server connection, routes right-button releases
 * on the grid's viewport to the caller's callback through the pane's event filter, and puts the
 * pane into the splitter the list returns. ChoosePictureFile is a separate open dialog for picture
 * files.
 */
#include "backoffice/masterdata/goods/picturepane.h"

#include "backoffice/listwindows/masterlistwindow.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;

PicturePane::PicturePane(Platform::AppServer* server, QWidget* parent)
    : QScrollArea(parent), m_pictures(std::make_unique<PictureTransfer>(server)) {
    setObjectName(u"ScrollBox1"_s);
    auto* pane = new QWidget;
    auto* paneLayout = new QVBoxLayout(pane);
    Image1 = Platform::makeNamed<QLabel>(pane, "Image1");
    // Image1 and Label2 start hidden, so only the right-click hint shows until a row is asked for.
    Image1->hide();
    Label1 = Platform::makeNamed<QLabel>(pane, "Label1", u"右键显示图片"_s);
    Label2 = Platform::makeNamed<QLabel>(pane, "Label2", u"此商品没有图片"_s);
    Label2->hide();
    for (QLabel* label : {Label1, Label2})
        label->setAlignment(Qt::AlignCenter);
    paneLayout->addWidget(Image1);
    paneLayout->addWidget(Label2);
    paneLayout->addWidget(Label1);
    paneLayout->addStretch();
    setWidget(pane);
    setWidgetResizable(true);
    const QMargins margins = paneLayout->contentsMargins();
    // The least width is the wider label's hint plus the layout margins, the frame on both sides
    // and a vertical scroll bar, so neither text is cut even while the scroll bar shows.
    setMinimumWidth(std::max(Label1->sizeHint().width(), Label2->sizeHint().width()) + margins.left() +
                    margins.right() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}

PicturePane::~PicturePane() = default;

void PicturePane::ShowPath(const QString& path) {
    if (path.trimmed().isEmpty()) {
        Image1->hide();
        Label1->show();
        Label2->show();
        return;
    }
    // Fetch and DecodePicture throw before any label is switched, so on a DataError the pane keeps
    // what it showed before.
    const QImage picture = DecodePicture(m_pictures->Fetch(path));
    // Only pictures larger than 480 by 480 are shrunk, keeping proportions; smaller ones are shown
    // at their own size.
    Image1->setPixmap(QPixmap::fromImage(ScaledForDisplay(picture, QSize(480, 480))));
    Image1->show();
    Label1->hide();
    Label2->hide();
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
        const int total = splitter->width();
        // The pane takes the picture width plus 40, capped at half the splitter: with a 1000-wide
        // splitter a 480-wide picture gives min(520, 500) = 500, and a 300-wide one gives 340,
        // leaving 660 to the grid.
        const int panel = std::min(Image1->pixmap().width() + 40, total / 2);
        splitter->setSizes({total - panel, panel});
    }
}

void PicturePane::ShowOnRightRelease(QWidget* area, std::function<void()> show) {
    m_area = area;
    m_show = std::move(show);
    area->installEventFilter(this);
}

bool PicturePane::eventFilter(QObject* watched, QEvent* event) {
    // Only a right-button release on the watched area is taken; returning true stops it there, and
    // all other events go to the base filter.
    if (watched == m_area && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        m_show();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

PicturePane* PlacePicturePane(MasterListWindow& list, std::function<void()> show) {
    auto* pane = new PicturePane(list.ClientDataSet1->RemoteServer(), &list);
    pane->ShowOnRightRelease(list.DBGrid1->viewport(), std::move(show));
    QSplitter* splitter = list.PlaceBesideGrid(pane);
    // With factors 4 and 1, the grid gets four parts of any extra width for the pane's one.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    return pane;
}

QString ChoosePictureFile(QWidget* parent) {
    QFileDialog dialog(parent, u"打开"_s);
    dialog.setNameFilters({u"All (*.jpg *.jpeg *.bmp)"_s, u"JPEG Image File (*.jpg)"_s,
                           u"JPEG Image File (*.jpeg)"_s, u"Bitmaps (*.bmp)"_s});
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection both give an empty string.
    if (Platform::execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace Kavrel
