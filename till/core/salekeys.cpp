/*
 * Maps a Qt key code to the sale window's action with one switch; Home and F6 both print.
 * Modifiers are not passed in, so any other key, F1, F9 and F10 included, gives None.
 */
#include "till/core/salekeys.h"

#include <Qt>

namespace Tolvin {

SaleKey SaleKeyAction(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return SaleKey::Suspend;
    case Qt::Key_PageDown:
        return SaleKey::Recall;
    case Qt::Key_Home:
    case Qt::Key_F6:
        return SaleKey::Print;
    case Qt::Key_End:
        return SaleKey::OpenDrawer;
    case Qt::Key_F2:
        return SaleKey::FocusCode;
    case Qt::Key_F3:
        return SaleKey::FocusCard;
    case Qt::Key_F4:
        return SaleKey::FocusTender;
    case Qt::Key_F5:
        return SaleKey::MemberInfo;
    case Qt::Key_F7:
        return SaleKey::Gifts;
    case Qt::Key_F8:
        return SaleKey::DeleteLine;
    case Qt::Key_F11:
        return SaleKey::Save;
    case Qt::Key_F12:
        return SaleKey::FocusSearch;
    default:
        return SaleKey::None;
    }
}

} // namespace Tolvin
