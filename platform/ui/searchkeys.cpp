/*
 * Makes a search box steer a list: its key presses are filtered before the box sees them, so
 * arrows move the list's row and Enter runs the action.
 */
#include "platform/ui/searchkeys.h"

#include "platform/dataset/clientdataset.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Platform {

SearchKeys::SearchKeys(QLineEdit* box, ClientDataSet* list, std::function<void()> enter)
    : QObject(box), m_list(list), m_enter(std::move(enter)) {
    // The box is also the parent, so the filter goes with the box.
    box->installEventFilter(this);
}

bool SearchKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        m_list->Prior();
        return true;
    case Qt::Key_Down:
        m_list->Next();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_enter();
        return true;
    default:
        // False lets every other key reach the box.
        return false;
    }
}

} // namespace Platform
