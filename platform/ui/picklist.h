#pragma once
// SendPickKey: open true does what Alt+Down does to the focused control: a combo box, or a grid cell's
// pick-list editor, drops its list down. Open false does what Escape does to an open drop-down list: it
// closes without a choice. Nothing happens when there is no such list.

namespace Platform {

void sendPickKey(bool open);

} // namespace Platform
