/*
 * Places pairs by counting: each add or skip advances one place, and the row and columns of a
 * place follow from that count and the pairs per row.
 */
#include "platform/ui/pairgrid.h"

#include <QGridLayout>
#include <QLabel>

namespace Platform {

PairGrid::PairGrid(QGridLayout* grid, QWidget* labels, int perRow, Qt::Alignment labelAlignment)
    : m_grid(grid), m_labels(labels), m_perRow(perRow), m_labelAlignment(labelAlignment) {}

void PairGrid::add(QWidget* label, QWidget* control) {
    place(label, control);
}

void PairGrid::add(const QString& label, QWidget* control) {
    // Text labels are parented to the labels widget given at construction.
    place(new QLabel(label, m_labels), control);
}

void PairGrid::addControl(QWidget* control) {
    place(nullptr, control);
}

void PairGrid::place(QWidget* label, QWidget* control) {
    // With perRow 3, place 4 lands in row 1, label column 2 and control column 3.
    const int row = m_next / m_perRow, column = (m_next % m_perRow) * 2;
    if (label)
        m_grid->addWidget(label, row, column, m_labelAlignment);
    m_grid->addWidget(control, row, column + 1);
    ++m_next;
}

} // namespace Platform
