#include "platform/ui/messagebox.h"

#include "platform/dataset/dataerror.h"
#include "platform/ui/owncaption.h"
#include "platform/ui/placement.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QWindow>

namespace Platform {

namespace {

// What the programs put in front of a person, one line each, for whoever cannot see the screen (a
// headless run, a support call): off unless QT_LOGGING_RULES="kv.ui.shown.info=true".
Q_LOGGING_CATEGORY(lcShown, "kv.ui.shown", QtWarningMsg)

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
    case MbIconError:
        return QMessageBox::Critical;
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconWarning:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box shows its whole title (in a caption of its own where no window manager draws one), has a frame of
// its own and stands where it is seen: over its window, or in the middle of the screen while no window of
// the program is visible yet (the connection test at start).
class TitledBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Keys for the box and its buttons in its first kTypedAheadMs are dropped.
    void IgnoreTypedAhead() { qApp->installEventFilter(this); }

protected:
    void showEvent(QShowEvent* event) override {
        roomForTitle();
        ShowOwnCaption(*this);         // where no window manager draws its title
        QMessageBox::showEvent(event); // sizes the box to its layout
        CentreOver(*this, parentWidget());
        m_shown.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::Shortcut) || !watched->isWidgetType() ||
            (watched != this && !isAncestorOf(static_cast<QWidget*>(watched))))
            return false;
        return !m_shown.isValid() || m_shown.elapsed() < kTypedAheadMs;
    }

    // A line round the box: without a window manager (a till's kiosk display) it has no frame of its own,
    // and stood as a bare text and button on the same grey as the window behind it.
    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // QMessageBox sets its size from its layout again on every layout request, and one comes when the
    // box is activated: a width given from outside would be undone once the box is on the screen. So the
    // title's width is an item of the layout itself, a row of no height under the others.
    void roomForTitle() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid || m_titleRoom)
            return;
        const QMargins margins = grid->contentsMargins();
        m_titleRoom = new QSpacerItem(LeastWidthForTitle(windowTitle()) - margins.left() - margins.right(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed);
        grid->addItem(m_titleRoom, grid->rowCount(), 0, 1, grid->columnCount());
    }

    QSpacerItem* m_titleRoom = nullptr; // owned by the layout
    QElapsedTimer m_shown;
};

class WidgetPresenter : public MessagePresenter {
public:
    int showMessage(const MessageRequest& request) override {
        qCInfo(lcShown, "box \"%s\": %s", qUtf8Printable(request.title), qUtf8Printable(request.text));
        TitledBox box(qtIcon(request.icon()), request.title, request.text, QMessageBox::NoButton,
                      request.parent);
        if (request.typedAheadIgnored)
            box.IgnoreTypedAhead();
        switch (request.buttons()) {
        case MbYesNo:
            box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            box.setDefaultButton(box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole));
            box.exec();
            return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? IdYes : IdNo;
        case MbOkCancel:
            box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
            box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.exec();
            return box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole ? IdOk : IdCancel;
        default:
            box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
            box.exec();
            return IdOk;
        }
    }
    int execDialog(QDialog& dialog) override {
        qCInfo(lcShown, "dialog %s \"%s\"", qUtf8Printable(dialog.objectName()),
               qUtf8Printable(dialog.windowTitle()));
        return dialog.exec();
    }
};

WidgetPresenter g_widgetPresenter;
MessagePresenter* g_presenter = &g_widgetPresenter;
QString g_programTitle;

QWidget* parentOrActive(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Where the focus was before a box or dialog: the focused control, then its parents up to its window, and
// the MDI child that held it; and what the box said.
struct FocusPlace {
    QList<QPointer<QWidget>> chain;
    QPointer<QMdiSubWindow> sub;
    QString said;

    static FocusPlace current(QString said) {
        FocusPlace place;
        place.said = std::move(said);
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            place.chain.append(widget);
            if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub && !place.sub)
                place.sub = sub;
            if (widget->isWindow())
                break;
        }
        return place;
    }

    // The MDI child active again and the focus in the control, or in the nearest of its parents that takes
    // it when the control went away meanwhile (a grid's cell editor that an error closed); that one, or
    // nullptr when none is left.
    // Giving the focus back runs the windows' own code (a child's activation, a control's leaving) in the
    // middle of the toolkit's own changes, and in a destructor: an error there goes no further. It is said
    // once the event loop is back, unless it is what the box has just said.
    QWidget* restore() const {
        try {
            return restoreNow();
        } catch (...) {
            const QString text = errorBoxText(std::current_exception());
            if (text != said)
                errorBoxLater(text);
            return nullptr;
        }
    }

private:
    QWidget* restoreNow() const {
        if (sub && sub->mdiArea() && sub->isVisible() && sub->mdiArea()->activeSubWindow() != sub)
            sub->mdiArea()->setActiveSubWindow(sub);
        for (const QPointer<QWidget>& widget : chain) {
            if (widget && widget->isVisible() && widget->isEnabled() &&
                widget->focusPolicy() != Qt::NoFocus) {
                if (!widget->hasFocus())
                    widget->setFocus(Qt::OtherFocusReason);
                return widget;
            }
        }
        return nullptr;
    }
};

// A window that is not active when its box goes is activated by the X server a moment later, and Qt then
// focuses the window's focused control, or its first control when that one went away meanwhile: the first
// control of the MDI frame belongs to another child, which comes in front of the one the box stood over.
// So the place is restored once more when the window is active again, unless the code that asked the box
// has since put another MDI child in front, focused another control, or another window took the
// activation.
class FocusOnActivation : public QObject {
public:
    FocusOnActivation(QWidget* window, FocusPlace place)
        : QObject(window), m_window(window), m_place(std::move(place)), m_left(window->focusWidget()) {
        if (m_place.sub && m_place.sub->mdiArea())
            m_activeChild = m_place.sub->mdiArea()->activeSubWindow();
        window->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (now && now != m_window->windowHandle())
                drop();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate)
            return false;
        // Before Qt chooses the focus of the activated window, which then finds this one in place.
        if (unchanged())
            m_place.restore();
        drop();
        return false;
    }

private:
    bool unchanged() const {
        QMdiArea* area = m_place.sub ? m_place.sub->mdiArea() : nullptr;
        if (area && area->activeSubWindow() != m_activeChild)
            return false;
        QWidget* focus = m_window->focusWidget();
        return !focus || focus == m_left;
    }

    void drop() {
        m_window->removeEventFilter(this);
        disconnect(qApp, &QGuiApplication::focusWindowChanged, this, nullptr);
        deleteLater();
    }

    QWidget* m_window; // the parent
    FocusPlace m_place;
    QPointer<QWidget> m_left;
    QPointer<QMdiSubWindow> m_activeChild;
};

// A box or dialog takes the activation while it is shown. Afterwards the window that had the focus
// gets it back, inside the MDI frame too: without this the frame would activate whichever child comes
// first when the focused control went away meanwhile.
class FocusReturn {
public:
    // `said`: the box's text, if any.
    explicit FocusReturn(QString said = {}) : m_place(FocusPlace::current(std::move(said))) {}
    ~FocusReturn() {
        QWidget* control = m_place.restore();
        if (!control)
            return;
        QWidget* window = control->window();
        if (!window->isActiveWindow())
            new FocusOnActivation(window, m_place);
        // Without a window manager nobody gives the keyboard back to the window when the box goes (the X
        // server leaves it with the screen's root, whatever Qt believes): the next keys, a scanned code,
        // would go nowhere.
        window->activateWindow();
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    FocusPlace m_place;
};

int show(MessageKind kind, const QString& title, const QString& text, int flags, QWidget* parent,
         bool typedAheadIgnored = false) {
    FocusReturn focus(text);
    return g_presenter->showMessage(
        MessageRequest{kind, title, text, flags, parentOrActive(parent), typedAheadIgnored});
}

} // namespace

int LeastWidthForTitle(const QString& title) {
    // The title bar's font is the window manager's; this one's metrics, a little wider, stand in for it,
    // with room for the bar's icon and buttons.
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) * 5 / 4 + 120;
}

void setProgramTitle(const QString& title) {
    g_programTitle = title;
}

QString programTitle() {
    return g_programTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : g_programTitle;
}

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter == &g_widgetPresenter ? nullptr : g_presenter;
    g_presenter = presenter ? presenter : &g_widgetPresenter;
    return previous;
}

int messageBox(const QString& text, const QString& title, int flags, QWidget* parent) {
    return show(MessageKind::Box, title, text, flags, parent);
}

void informationBox(const QString& text, const QString& title, QWidget* parent) {
    show(MessageKind::Box, title, text, MbIconInformation, parent);
}

void warningBox(const QString& text, const QString& title, QWidget* parent) {
    show(MessageKind::Box, title, text, MbIconWarning, parent);
}

bool questionBox(const QString& text, const QString& title, QWidget* parent) {
    return show(MessageKind::Box, title, text, MbIconQuestion | MbYesNo, parent) == IdYes;
}

bool questionAfterEntry(const QString& text, const QString& title, QWidget* parent) {
    return show(MessageKind::Box, title, text, MbIconQuestion | MbYesNo, parent, true) == IdYes;
}

void plainBox(const QString& text, QWidget* parent) {
    show(MessageKind::Plain, programTitle(), text, MbOk, parent);
}

void errorBox(const QString& text, QWidget* parent) {
    show(MessageKind::Error, programTitle(), text, MbIconError, parent);
}

void errorBoxLater(const QString& text) {
    static QSet<QString> waiting;
    if (!qApp || waiting.contains(text))
        return;
    waiting.insert(text);
    QMetaObject::invokeMethod(
        qApp,
        [text] {
            waiting.remove(text);
            errorBox(text);
        },
        Qt::QueuedConnection);
}

QString errorBoxText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DataError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString(); // not an error of ours: no text to give
    }
}

int execDialog(QDialog& dialog) {
    FocusReturn focus;
    ShowOwnCaption(dialog);
    SizeBeforeShown(dialog);
    return g_presenter->execDialog(dialog);
}

} // namespace Platform
