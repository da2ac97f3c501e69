#pragma once
// The data of a cross-tab object, filled by the calling window just before the object prints, and its
// measured grid. Rows follow their keys ascending, columns the order in which they first appeared; one
// cell holds one value (no aggregation, no totals). A table wider than the page runs on in further blocks
// of columns, each of which repeats the key columns that the caller named at its left, so that a reader can
// tell whose row a figure belongs to.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

namespace Platform {

class CrossTabData {
public:
    void clear();
    // A later value for the same row and column replaces the earlier one.
    void addValue(const QVariant& rowKey, const QString& columnKey, const QString& text);

    const QStringList& columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    QList<QVariant> rowKeys() const;
    QString cell(const QVariant& rowKey, const QString& columnKey) const;
    bool isEmpty() const { return m_rows.empty() && m_columns.isEmpty(); }
    // The columns that name a row, repeated at the left of every further block; names that are not among
    // the columns are left out. Cleared with the data.
    void setKeyColumns(const QStringList& columnKeys) { m_keyColumns = columnKeys; }
    const QStringList& keyColumns() const { return m_keyColumns; }

private:
    struct Key {
        bool numeric = false;
        double number = 0;
        QString text;
        QVariant original;
        bool operator<(const Key& other) const;
    };
    static Key keyOf(const QVariant& value);

    QStringList m_columns;
    QStringList m_keyColumns;
    std::map<Key, QHash<int, QString>> m_rows;
};

// The cross-tab as a table of texts with the width of each column and the height of each row.
struct CrossTabGrid {
    QStringList headers;
    QList<QStringList> cells; // [row][column]
    QList<double> columnWidths;
    double headerHeight = 0;
    QList<double> rowHeights;
    QList<int> keyColumns; // ascending

    // The columns of each block that fits in the given width. The first block takes the columns in their
    // order; each further block starts with the key columns and takes the next columns not printed yet (a
    // key column is printed at the left only), as many as fit beside them, at least one however wide. A
    // table that fits is one block of all its columns.
    QList<QList<int>> columnBlocks(double availableWidth) const;
};

// Measures with the cell font; headers use it in bold. A column is as wide as its widest text plus
// padding, capped at maxCellWidth; longer texts wrap within the cap.
CrossTabGrid measureCrossTab(const CrossTabData& data, const QFont& cellFont, double maxCellWidth);

} // namespace Platform
