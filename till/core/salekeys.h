#pragma once
// The sale window's key map: what each key does wherever the focus stands in the window, whatever
// Shift, Ctrl or Alt are held. Keys outside the map are left to the focused control.

namespace Tolvin {

enum class SaleKey {
    None,        // not in the map
    Suspend,     // Page Up: 挂单
    Recall,      // Page Down: 取单
    Print,       // Home, F6: print the receipt
    OpenDrawer,  // End: the drawer password, then the drawer
    FocusCode,   // F2: the code box
    FocusCard,   // F3: the card box
    FocusTender, // F4: the tender box
    MemberInfo,  // F5: the member registration of the card
    Gifts,       // F7: the gifts the member may take (sales only)
    DeleteLine,  // F8: delete the current line after asking
    Save,        // F11: 保存
    FocusSearch, // F12: the goods search
};

// The action of a Qt::Key.
SaleKey SaleKeyAction(int key);

} // namespace Tolvin
