#pragma once
// Paper, orientation and margins of a design chosen in the page set-up dialog.

class QWidget;

namespace Platform {

struct ReportPageSetup;

// True when the user confirmed; the setup then holds the choice.
bool runPageSetupDialog(ReportPageSetup* page, QWidget* parent);

} // namespace Platform
