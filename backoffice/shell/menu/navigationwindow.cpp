/*
 * Builds the graphic navigation window: a title band, a left bar of category buttons that filter
 * the pictures, a picture area and a bottom band of text buttons. Pictures and bottom buttons run
 * main-menu items through MainMenu. Each control is connected to the slot whose name is the
 * control's object name followed by the event; macros generate those slots, which forward the name
 * to controlClick or highlight the picture. m_pictures is built in NavPictures() order, so one
 * index addresses both lists.
 */
#include "backoffice/shell/menu/navigationwindow.h"

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/navigationarea.h"
#include "backoffice/shell/menu/navigationlayout.h"
#include "backoffice/shell/menu/navpicture.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/ui/namedcontrols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QToolButton>

namespace Kavrel {

namespace {

const WindowRegistration<TForm2> navigationwindowRegistration;

// With the design client of 688 x 548, these sizes leave a picture area of 583 x 463, which is
// kNavDesignArea, so Origin is (0,0) at the design size.
constexpr int kTopHeight = 49;
constexpr int kLeftWidth = 105;
constexpr int kBottomHeight = 36;

// These styles are appended to each band's own style sheet, so the band's background rule stays.
// The checked rule marks the current category button.
const QString kCategoryStyle =
    QStringLiteral("QToolButton { color: white; background: transparent; border: none; font-family: "
                   "\"宋体\"; font-size: 20px; }"
                   "QToolButton:checked { color: black; background: #93AB98; border: 1px inset #56695A; }"
                   "QToolButton:hover:!checked { background: #7F9984; }");
const QString kBottomStyle = QStringLiteral(
    "QToolButton { color: white; background: transparent; border: none; font-size: 14px; padding: 0 12px; }"
    "QToolButton:hover { text-decoration: underline; }"
    "QToolButton:disabled { color: #6F8F9C; }");

// The selector names the widget, so the background applies to the band only and not to its
// children. WA_StyledBackground lets a plain QWidget paint a style-sheet background.
QWidget* band(QWidget* parent, const QString& name, const QString& colour) {
    auto* widget = Platform::makeNamed<QWidget>(parent, name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, colour));
    return widget;
}

// Null when Form1 returns null; callers then do nothing.
MainMenu* mainMenu() {
    TForm1* frame = Form1();
    return frame ? MainMenu::Of(*frame) : nullptr;
}

} // namespace

TForm2* Form2() {
    return WindowRegistry::Current<TForm2>();
}

// The order of the build steps matters. The pictures are parented to Panel3, so buildBands runs
// first. ShowCategory indexes m_pictures, so it runs after buildPictures.
TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("图形导航"));
    setMinimumSize(kNavDesignClient);
    resize(kNavDesignClient);
    setWindowState(Qt::WindowMaximized);
    buildBands();
    buildPictures();
    ShowCategory(SalesCategory);
    if (TForm1* frame = Form1()) {
        // Mirrors the menu rights whenever this window's subwindow becomes the active one.
        connect(frame->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                FormActivate();
        });
        // The program opens this window while the frame's first activation, which applies the rights,
        // is still on its way; the current navigation window mirrors the rights once they are on.
        connect(frame, &TForm1::FormActivate, this, [this, frame] {
            const QMdiSubWindow* sub = frame->MdiArea->currentSubWindow();
            if (sub && sub->widget() == this)
                FormActivate();
        });
    }
}

void TForm2::buildBands() {
    Panel1 = band(this, QStringLiteral("Panel1"), QStringLiteral("#025B7D"));
    Label1 = Platform::makeNamed<QLabel>(Panel1, "Label1", QStringLiteral("Venkor进销存管理系统 v11.05"));
    Label1->setStyleSheet(
        QStringLiteral("color: #80FF80; background: transparent; font-family: \"隶书\"; font-size: 35px;"));
    Label1->move(12, 4);
    // The label has no layout, so it is sized to its text here.
    Label1->adjustSize();

    Panel2 = band(this, QStringLiteral("Panel2"), QStringLiteral("#738C78"));
    Panel2->setStyleSheet(Panel2->styleSheet() + kCategoryStyle);
    m_categoryGroup = new QButtonGroup(this);
    // Exclusive, so checking one category button unchecks the others.
    m_categoryGroup->setExclusive(true);
    const QList<NavCategoryDef>& categories = NavCategories();
    for (int i = 0; i < categories.size(); ++i) {
        const NavCategoryDef& def = categories[i];
        auto* button = Platform::namedToolButton(Panel2, def.button, def.caption);
        button->setCheckable(true);
        // The buttons stack 46 px apart from y 12, so the sixth (i = 5) sits at y 242.
        button->setGeometry(0, 12 + i * 46, 104, 40);
        m_categoryGroup->addButton(button);
        m_buttons.insert(def.button, button);
        // Connects clicked to the slot named after the button, for example SpeedButton1Click.
        wireToHandler(button, QMetaMethod::fromSignal(&QToolButton::clicked), "Click");
    }

    Panel3 = new NavigationArea(this);
    connect(Panel3, &NavigationArea::ellipseMouseMoved, this, &TForm2::Shape2MouseMove);

    Panel4 = band(this, QStringLiteral("Panel4"), QStringLiteral("#025B7D"));
    Panel4->setStyleSheet(Panel4->styleSheet() + kBottomStyle);
    auto* row = new QHBoxLayout(Panel4);
    row->setContentsMargins(8, 0, 8, 0);
    // The stretches on both sides centre the bottom buttons in the band.
    row->addStretch();
    for (const NavButtonDef& def : NavBottomButtons()) {
        auto* button = Platform::namedToolButton(Panel4, def.button, def.caption);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        m_buttons.insert(def.button, button);
        wireToHandler(button, QMetaMethod::fromSignal(&QToolButton::clicked), "Click");
    }
    row->addStretch();
}

void TForm2::buildPictures() {
    for (const NavPictureDef& def : NavPictures()) {
        auto* picture = new NavPicture(def.name, def.artwork, def.position, Panel3);
        // Placed at its design position relative to Panel3; Panel3's resize handling later adds
        // Origin.
        picture->move(def.position);
        // The order must match NavPictures(), because ShowCategory and FormActivate index both
        // lists with the same i.
        m_pictures.append(picture);
        wireToHandler(picture, QMetaMethod::fromSignal(&NavPicture::clicked), "Click");
        wireToHandler(picture, QMetaMethod::fromSignal(&NavPicture::mouseMoved), "MouseMove");
    }
}

// A linear search that returns null for an unknown name. The generated MouseMove handlers call
// SetTransparent on the result directly, so each one must name a built picture.
NavPicture* TForm2::Picture(const QString& name) const {
    for (NavPicture* picture : m_pictures) {
        if (picture->objectName() == name)
            return picture;
    }
    return nullptr;
}

void TForm2::ShowCategory(int category) {
    m_category = category;
    const QList<NavPictureDef>& defs = NavPictures();
    // categories is a set of NavCategory bits. A picture with 1|4 shows under both SalesCategory
    // and StockCategory, and a category of 0 hides every picture.
    for (int i = 0; i < defs.size(); ++i)
        m_pictures[i]->setVisible(defs[i].categories & category);
    for (const NavCategoryDef& def : NavCategories()) {
        // A value that no category button has leaves the checked button as it was.
        if (def.category == category)
            m_buttons.value(def.button)->setChecked(true);
    }
}

void TForm2::PictureClick(const QString& name) {
    for (const NavPictureDef& def : NavPictures()) {
        // Pictures are searched before bottom buttons; a name found in neither list does nothing.
        if (def.name == name)
            return runItem(def.component);
    }
    for (const NavButtonDef& def : NavBottomButtons()) {
        if (def.button == name)
            return runItem(def.component);
    }
}

void TForm2::wireToHandler(QObject* control, const QMetaMethod& signal, const char* event) {
    // Builds the slot signature from the name: "Image3" with "MouseMove" gives
    // "Image3MouseMove()". The slot must exist in this class's meta-object, or debug builds stop
    // at the assert.
    const QByteArray handler = control->objectName().toLatin1() + event + "()";
    const int index = metaObject()->indexOfSlot(handler.constData());
    Q_ASSERT_X(index >= 0, "TForm2", handler.constData());
    connect(control, signal, this, metaObject()->method(index));
}

void TForm2::controlClick(const QString& name) {
    for (const NavCategoryDef& def : NavCategories()) {
        // Category buttons only switch the view; every other name goes to PictureClick.
        if (def.button == name)
            return ShowCategory(def.category);
    }
    PictureClick(name);
}

// One click handler per control, and a mouse-move handler per picture; the trailing static_assert takes
// the semicolon after each use.
#define KV_NAV_HANDLER(control)                                                                              \
    void TForm2::control##Click() {                                                                          \
        controlClick(QStringLiteral(#control));                                                              \
    }                                                                                                        \
    static_assert(true)
// Adds a mouse-move handler to the click handler. It highlights that picture by turning its
// transparency off.
#define KV_NAV_PICTURE(picture)                                                                              \
    KV_NAV_HANDLER(picture);                                                                                 \
    void TForm2::picture##MouseMove() {                                                                      \
        Picture(QStringLiteral(#picture))->SetTransparent(false);                                            \
    }                                                                                                        \
    static_assert(true)

// Each control name given by NavCategories, NavBottomButtons and NavPictures needs its line here
// and its slot in the class, or wireToHandler's assert fails.
KV_NAV_HANDLER(SpeedButton1);
KV_NAV_HANDLER(SpeedButton2);
KV_NAV_HANDLER(SpeedButton3);
KV_NAV_HANDLER(SpeedButton4);
KV_NAV_HANDLER(SpeedButton5);
KV_NAV_HANDLER(SpeedButton9);
KV_NAV_HANDLER(SpeedButton6);
KV_NAV_HANDLER(SpeedButton7);
KV_NAV_HANDLER(SpeedButton8);
KV_NAV_HANDLER(SpeedButton10);
KV_NAV_PICTURE(Image1);
KV_NAV_PICTURE(Image2);
KV_NAV_PICTURE(Image3);
KV_NAV_PICTURE(Image4);
KV_NAV_PICTURE(Image5);
KV_NAV_PICTURE(Image6);
KV_NAV_PICTURE(Image7);
KV_NAV_PICTURE(Image8);
KV_NAV_PICTURE(Image10);
KV_NAV_PICTURE(Image11);
KV_NAV_PICTURE(Image12);
KV_NAV_PICTURE(Image13);
KV_NAV_PICTURE(Image14);
KV_NAV_PICTURE(Image15);
KV_NAV_PICTURE(Image16);
KV_NAV_PICTURE(Image17);
KV_NAV_PICTURE(Image18);
KV_NAV_PICTURE(Image19);
KV_NAV_PICTURE(Image20);
KV_NAV_PICTURE(Image21);
KV_NAV_PICTURE(Image22);
KV_NAV_PICTURE(Image23);
KV_NAV_PICTURE(Image24);
KV_NAV_PICTURE(Image25);
KV_NAV_PICTURE(Image27);
KV_NAV_PICTURE(Image28);
KV_NAV_PICTURE(Image29);
#undef KV_NAV_PICTURE
#undef KV_NAV_HANDLER

void TForm2::runItem(const QString& component) {
    // Without a main menu, the click is ignored.
    if (MainMenu* menu = mainMenu())
        menu->Run(component);
}

void TForm2::FormActivate() {
    MainMenu* menu = mainMenu();
    if (!menu)
        return;
    const QList<NavPictureDef>& defs = NavPictures();
    for (int i = 0; i < defs.size(); ++i) {
        // This only ever disables: a picture whose item is enabled keeps whatever state it has.
        if (!menu->IsItemEnabled(defs[i].component))
            m_pictures[i]->setEnabled(false);
    }
    for (const NavButtonDef& def : NavBottomButtons()) {
        if (!menu->IsItemEnabled(def.component))
            m_buttons.value(def.button)->setEnabled(false);
    }
}

// Runs when the mouse reaches the ellipse. A picture's own moves do not reach the area, so a
// highlight stays until the mouse leaves the pictures for the ellipse.
void TForm2::Shape2MouseMove() {
    for (NavPicture* picture : m_pictures)
        picture->SetTransparent(true);
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The left bar runs to the bottom edge beside the bottom band. The picture area and the bottom
    // band share the width to the right of the bar.
    Panel1->setGeometry(0, 0, w, kTopHeight);
    Panel2->setGeometry(0, kTopHeight, kLeftWidth, h - kTopHeight);
    Panel3->setGeometry(kLeftWidth, kTopHeight, w - kLeftWidth, h - kTopHeight - kBottomHeight);
    Panel4->setGeometry(kLeftWidth, h - kBottomHeight, w - kLeftWidth, kBottomHeight);
}

} // namespace Kavrel
