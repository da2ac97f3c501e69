/*
 * Builds cross tables: CrossTabData gathers cell texts by row key and column key, and
 * measureCrossTab lays them out as a grid of texts with column widths and row heights. Columns
 * keep the order in which they were first seen. Rows are sorted by Key. columnBlocks then splits
 * the grid into page-wide blocks, and every block after the first repeats the key columns at its
 * left.
 */
#include "platform/report/crosstab.h"

#include "platform/report/reportfonts.h"

#include <algorithm>

namespace Platform {

namespace {
constexpr double kCellAir = 6; // beyond the text padding, so that cell texts do not touch their frames
}

// For example, with the keys "10", "9" and "abc", the order is 9, 10, abc. Two keys such as "1"
// and "1.0" compare equal, so the map treats them as one row, keeping the first original value.
bool CrossTabData::Key::operator<(const Key& other) const {
    if (numeric != other.numeric)
        return numeric; // numbers before texts
    if (numeric)
        return number < other.number;
    return text < other.text;
}

CrossTabData::Key CrossTabData::keyOf(const QVariant& value) {
    Key key;
    key.original = value;
    key.text = value.toString();
    bool ok = false;
    // Trimming lets " 12 " sort as 12, while its text keeps the spaces.
    key.number = key.text.trimmed().toDouble(&ok);
    key.numeric = ok;
    return key;
}

void CrossTabData::clear() {
    m_columns.clear();
    m_keyColumns.clear();
    m_rows.clear();
}

void CrossTabData::addValue(const QVariant& rowKey, const QString& columnKey, const QString& text) {
    int column = int(m_columns.indexOf(columnKey));
    if (column < 0) {
        column = int(m_columns.size());
        m_columns.append(columnKey);
    }
    // A later text for the same row and column replaces the earlier one.
    m_rows[keyOf(rowKey)].insert(column, text);
}

QList<QVariant> CrossTabData::rowKeys() const {
    QList<QVariant> keys;
    keys.reserve(qsizetype(m_rows.size()));
    for (const auto& [key, cells] : m_rows)
        keys.append(key.original);
    return keys;
}

QString CrossTabData::cell(const QVariant& rowKey, const QString& columnKey) const {
    const auto row = m_rows.find(keyOf(rowKey));
    const int column = int(m_columns.indexOf(columnKey));
    if (row == m_rows.end() || column < 0)
        return QString();
    return row->second.value(column);
}

// Each block takes at least one new column, even one wider than availableWidth. For example, with
// widths 50, 40, 40, 40, key column 0 and 120 available, the blocks are [0,1], [0,2] and [0,3].
QList<QList<int>> CrossTabGrid::columnBlocks(double availableWidth) const {
    QList<QList<int>> blocks;
    int next = 0; // the first column not printed yet
    while (next < columnWidths.size()) {
        QList<int> block = blocks.isEmpty() ? QList<int>() : keyColumns;
        const qsizetype leading = block.size();
        double used = 0;
        for (int key : std::as_const(block))
            used += columnWidths[key];
        for (; next < columnWidths.size(); ++next) {
            // Later blocks already lead with the key columns, so those columns are not printed
            // again.
            if (leading > 0 && keyColumns.contains(next))
                continue;
            if (block.size() > leading && used + columnWidths[next] > availableWidth)
                break;
            block.append(next);
            used += columnWidths[next];
        }
        // No block is added when only key columns were left.
        if (block.size() > leading)
            blocks.append(block);
    }
    return blocks;
}

CrossTabGrid measureCrossTab(const CrossTabData& data, const QFont& cellFont, double maxCellWidth) {
    CrossTabGrid grid;
    QFont headerFont = cellFont;
    headerFont.setBold(true);
    grid.headers = data.columns();
    for (int c = 0; c < grid.headers.size(); ++c)
        if (data.keyColumns().contains(grid.headers[c]))
            grid.keyColumns.append(c);
    const QList<QVariant> keys = data.rowKeys();
    for (const QVariant& key : keys) {
        QStringList row;
        for (const QString& column : grid.headers)
            row.append(data.cell(key, column));
        grid.cells.append(row);
    }
    // A maxCellWidth of zero or less leaves the widths uncapped.
    const double cap = maxCellWidth > 0 ? maxCellWidth : 1e9;
    for (int c = 0; c < grid.headers.size(); ++c) {
        double width = textExtent(grid.headers[c], headerFont, 0).width();
        for (const QStringList& row : std::as_const(grid.cells))
            width = std::max(width, textExtent(row[c], cellFont, 0).width());
        grid.columnWidths.append(std::min(cap, width + 2 * kTextPadding + kCellAir));
    }
    // A row is at least one line high. Texts wrap within their column less the padding, so a
    // capped column makes its row taller.
    auto rowHeight = [&](const QStringList& texts, const QFont& font) {
        double height = textExtent(QStringLiteral("Xg"), font, 0).height();
        for (int c = 0; c < texts.size(); ++c)
            height = std::max(height,
                              textExtent(texts[c], font, grid.columnWidths[c] - 2 * kTextPadding).height());
        return height + 2 * kTextPadding;
    };
    grid.headerHeight = rowHeight(grid.headers, headerFont);
    for (const QStringList& row : std::as_const(grid.cells))
        grid.rowHeights.append(rowHeight(row, cellFont));
    return grid;
}

} // namespace Platform
