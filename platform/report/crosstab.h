#pragma once
// The data of a cross-tab object, filled by the calling window just before the object prints, and its
// measured grid. Rows follow their keys ascending, columns the order in which they first appeared; one
// cell holds one value (no aggregation, no totals).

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
    std::map<Key, QHash<int, QString>> m_rows;
};

// The cross-tab as a table of texts with the width of each column and the height of each row.
struct CrossTabGrid {
    QStringList headers;
    QList<QStringList> cells; // [row][column]
    QList<double> columnWidths;
    double headerHeight = 0;
    QList<double> rowHeights;

    // Consecutive column ranges [first, first + count) that each fit in the given width (at least one
    // column per range, however wide).
    QList<std::pair<int, int>> columnRanges(double availableWidth) const;
};

// Measures with the cell font; headers use it in bold. A column is as wide as its widest text plus
// padding, capped at maxCellWidth; longer texts wrap within the cap.
CrossTabGrid measureCrossTab(const CrossTabData& data, const QFont& cellFont, double maxCellWidth);

} // namespace Platform
