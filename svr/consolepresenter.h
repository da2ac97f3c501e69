#pragma once
// The message boxes of a server without a display: each box is printed to standard error and answered
// with its default (OK, or "no" to a question), so nothing waits for a person.

#include "platform/ui/messagebox.h"

namespace Sedran {

class ConsolePresenter : public Platform::MessagePresenter {
public:
    int showMessage(const Platform::MessageRequest& request) override;
    int execDialog(QDialog& dialog) override;
};

// No display: the offscreen or minimal platform.
bool isHeadless();

} // namespace Sedran
