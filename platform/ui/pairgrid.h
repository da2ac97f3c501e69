#pragma once
// PairGrid: label and control pairs laid out left to right, a fixed number of pairs to a row, each pair
// a label column and a control column of a grid layout (the registration dialogs' 基本信息 and 会员信息).

#include <QString>

class QGridLayout;
class QWidget;

namespace Platform {

class PairGrid {
public:
    // The grid of `owner` (its layout), `perRow` pairs to a row.
    explicit PairGrid(QWidget* owner, int perRow = 3);

    // The next pair: `label` (any widget, e.g. a button) before `control`.
    void add(QWidget* label, QWidget* control);
    // The next pair with a plain text label on the owner.
    void add(const QString& label, QWidget* control);
    // The next pair's control column alone, its label column left empty (a check box names itself).
    void addControl(QWidget* control);
    // Leaves the next `pairs` places empty.
    void skip(int pairs) { m_next += pairs; }

    QGridLayout* layout() const { return m_grid; }

private:
    void place(QWidget* label, QWidget* control);

    QWidget* m_owner;
    QGridLayout* m_grid;
    int m_perRow;
    int m_next = 0;
};

} // namespace Platform
