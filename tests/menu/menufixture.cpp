/*
 * Sets up test windows and a main window for the menu tests, with no server needed. Each window
 * class registers with WindowRegistry while the program starts, through the WindowRegistration
 * objects in the unnamed namespace. Each constructor calls Track(this) and then sets its caption
 * or name. Each window adds one behaviour for the tests to exercise: a caption chosen by bill
 * code, a close that can be refused, a live-instance counter, a child named Button1, or a
 * constructor that throws. Frame logs in as the administrator and shows the main window with its
 * MainMenu.
 */
#include "tests/menu/menufixture.h"

#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/windowregistry.h"

#include <QCloseEvent>
#include <QHash>
#include <stdexcept>

namespace Kavrel {

namespace {
const WindowRegistration<TForm9> billWindow;
const WindowRegistration<TForm7> goodsList;
const WindowRegistration<TForm5> customerList;
const WindowRegistration<TForm34> memberLevels;
const WindowRegistration<TForm54> orderInquiry;
const WindowRegistration<TForm45> stockStatus;
} // namespace

TForm9::TForm9() {
    WindowRegistry::Track(this);
    static const QHash<int, QString> captions{
        {72, u"销售订单"_qs}, {1, u"销售单"_qs},   {73, u"批发销售单"_qs}, {3, u"销售退货单"_qs},
        {71, u"采购订单"_qs}, {2, u"进货单"_qs},   {4, u"进货退货单"_qs},  {7, u"报损单"_qs},
        {9, u"盘点单"_qs},    {109, u"调拔单"_qs}, {77, u"调价单"_qs},     {90, u"维修单"_qs},
    };
    // The caption comes from the main window's current FormModeTag; a code missing from the table
    // makes QHash::value return an empty title.
    setWindowTitle(captions.value(Form1()->FormModeTag));
}

TForm7::TForm7() {
    WindowRegistry::Track(this);
    setWindowTitle(u"商品资料"_qs);
    setWindowState(Qt::WindowMaximized);
}

TForm5::TForm5() {
    WindowRegistry::Track(this);
    setWindowTitle(u"客户资料"_qs);
}

void TForm5::closeEvent(QCloseEvent* event) {
    // The close is left accepted unless refuseClose is set, so a test can keep this window open
    // against a close request.
    if (refuseClose)
        event->ignore();
}

int TForm34::alive = 0;

TForm34::TForm34() {
    WindowRegistry::Track(this);
    setObjectName(u"Form34"_qs);
    // alive goes up here and down in the destructor, so tests can check how many of these dialogs
    // exist right now.
    ++alive;
}

TForm34::~TForm34() {
    --alive;
}

TForm54::TForm54() {
    WindowRegistry::Track(this);
    setWindowTitle(u"订单查询"_qs);
    auto* flag = new QWidget(this);
    flag->setObjectName(u"Button1"_qs);
}

TForm45::TForm45() {
    WindowRegistry::Track(this);
    setWindowTitle(u"库存状况"_qs);
    // The throw comes after Track and setWindowTitle, so construction fails with the object
    // already passed to the registry.
    throw std::runtime_error("服务器没有响应");
}

} // namespace Kavrel

namespace MenuTest {

Frame::Frame() : form(std::make_unique<Kavrel::TForm1>(Kavrel::StartupSettings{})) {
    form->SetCurrentOperator(Kavrel::kAdministratorName);
    menu = Kavrel::MainMenu::Of(*form);
    form->resize(1024, 720);
    form->show();
}

Frame::~Frame() {
    form->FormModeTag = 1; // the frame goes without its question
    // The MDI subwindows are deleted here, before the unique_ptr destroys the main window that
    // holds them.
    for (QMdiSubWindow* sub : form->MdiArea->subWindowList())
        delete sub;
}

QWidget* Frame::activeChild() const {
    QMdiSubWindow* sub = form->MdiArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

} // namespace MenuTest
