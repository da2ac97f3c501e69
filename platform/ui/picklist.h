#pragma once
// SendPickKey: open true does what Alt+Down does to the focused control: a combo box drops its list
// down; a grid opens its current cell's editor and drops the cell's pick list down. Open false does what
// Escape does to an open drop-down list: it closes without a choice. Nothing happens when there is no such
// list.

namespace Platform {

void sendPickKey(bool open);

} // namespace Platform
