#include "platform/ui/pairgrid.h"

#include <QGridLayout>
#include <QLabel>

namespace Platform {

PairGrid::PairGrid(QWidget* owner, int perRow)
    : m_owner(owner), m_grid(new QGridLayout(owner)), m_perRow(perRow) {}

void PairGrid::add(QWidget* label, QWidget* control) {
    place(label, control);
}

void PairGrid::add(const QString& label, QWidget* control) {
    place(new QLabel(label, m_owner), control);
}

void PairGrid::addControl(QWidget* control) {
    place(nullptr, control);
}

void PairGrid::place(QWidget* label, QWidget* control) {
    const int row = m_next / m_perRow, column = (m_next % m_perRow) * 2;
    if (label)
        m_grid->addWidget(label, row, column);
    m_grid->addWidget(control, row, column + 1);
    ++m_next;
}

} // namespace Platform
