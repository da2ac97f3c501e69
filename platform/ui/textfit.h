#pragma once
// Boxes as wide as the values they show: a bill number, an amount, a barcode must be read whole on the
// smallest screen the programs run on, in whatever font the box has.

class QLineEdit;
class QString;

namespace Platform {

// The width at which the box shows the sample whole, in its own font, frame and margins included.
int WidthToShow(const QLineEdit& edit, const QString& sample);

// The box is never narrower than that.
void WidenToShow(QLineEdit& edit, const QString& sample);

} // namespace Platform
