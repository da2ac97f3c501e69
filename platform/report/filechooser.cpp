/*
 * Runs a modal file dialog through execDialog and returns the chosen path. Save mode accepts a new
 * file name, while open mode requires an existing file. A cancelled dialog or an empty selection
 * gives an empty string.
 */
#include "platform/report/filechooser.h"

#include "platform/ui/messagebox.h"

#include <QFileDialog>

namespace Platform {

QString chooseFile(QWidget* parent, const QString& name, const QString& caption, const QString& path,
                   const QString& filter, FileChoice choice) {
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setObjectName(name);
    dialog.setAcceptMode(choice == FileChoice::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice == FileChoice::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace Platform
