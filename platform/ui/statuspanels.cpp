/*
 * Fills a status bar with sunken, named labels, one per given width, laid left to right.
 */
#include "platform/ui/statuspanels.h"
#include "platform/ui/namedcontrols.h"

#include <QLabel>
#include <QStatusBar>

namespace Platform {

QList<QLabel*> AddStatusPanels(QStatusBar* bar, const QList<int>& widths) {
    bar->setSizeGripEnabled(false);
    QList<QLabel*> panels;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        auto* panel = makeNamed<QLabel>(bar, QStringLiteral("%1Panel%2").arg(bar->objectName()).arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Stretch 1 on the last panel only: with widths {80, 120}, panel 1 takes whatever room
        // panel 0 leaves.
        bar->addWidget(panel, i == widths.size() - 1 ? 1 : 0);
        panels.append(panel);
    }
    return panels;
}

} // namespace Platform
