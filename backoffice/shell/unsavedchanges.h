#pragma once
// The question a back-office window asks as it closes over changes not yet stored, the same in every
// window that keeps its changes until 保存.

namespace Platform {
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

// True when the window may close: nothing is pending in `dataSet`, or the clerk answers 是 to
// "数据已修改未保存退出吗?", the changes then going with the window (否 keeps both). A value still being
// typed in a cell or a box is written first, and so counts as a change.
bool MayCloseOverUnsavedChanges(Platform::ClientDataSet& dataSet);

} // namespace Kavrel
