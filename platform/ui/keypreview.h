#pragma once
// Key preview: a window sees each key pressed in it before the focused control does. A handler returns
// true to keep the key from the control; with false the control receives it as well. Keys pressed in
// another window (a dialog opened over this one, a drop-down list) are not previewed.
//
//     new KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace Platform {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent&)>;

    // keyDown sees every key; keyPress then sees the keys that type a character (Enter among them).
    KeyPreview(QWidget* window, Handler keyDown, Handler keyPress = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_keyDown;
    Handler m_keyPress;
};

} // namespace Platform
