#pragma once
// A file chosen in a modal file dialog that runs through the message service (tests answer it).

#include <QString>

class QWidget;

namespace Platform {

enum class FileChoice { Open, Save };

// The chosen path; empty when the dialog was cancelled. The dialog carries objectName `name`.
QString chooseFile(QWidget* parent, const QString& name, const QString& caption, const QString& path,
                   const QString& filter, FileChoice choice);

} // namespace Platform
