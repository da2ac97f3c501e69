#pragma once
// The width of the bill window's line panel when the settings file keeps none: the design's, or on a wider
// screen what shows a line up to its 金额, so that a clerk sees what each line costs without dragging the
// splitter; the goods list beside it keeps at least two fifths of the screen.

namespace Kavrel {

inline constexpr int kDesignLinePanelWidth = 633;

// wanted: the width that shows the line grid's columns up to 金额; screenWidth: the screen's available width.
int LinePanelWidth(int wanted, int screenWidth);

} // namespace Kavrel
