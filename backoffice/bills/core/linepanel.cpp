/*
 * Clamps the wanted width between the design width and three fifths of the screen.
 */
#include "backoffice/bills/core/linepanel.h"

#include <algorithm>

namespace Kavrel {

int LinePanelWidth(int wanted, int screenWidth) {
    const int most = std::max(kDesignLinePanelWidth, screenWidth * 3 / 5);
    return std::clamp(wanted, kDesignLinePanelWidth, most);
}

} // namespace Kavrel
