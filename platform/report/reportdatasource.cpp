/*
 * Gives every report data source a field lookup by name, and provides a table source held in
 * memory. The table stores each row as a list of values by field position, and its display text
 * applies a format kept per field position.
 */
#include "platform/report/reportdatasource.h"

#include "platform/report/valueformat.h"

namespace Platform {

int ReportDataSource::fieldIndex(const QString& name) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TableDataSource::TableDataSource(const QStringList& fields) : m_fields(fields) {}

// Names and values are appended in the same order, so each field index lines up with its value in
// the single row.
TableDataSource TableDataSource::record(const QList<std::pair<QString, QVariant>>& values) {
    TableDataSource source;
    QVariantList row;
    for (const auto& [name, value] : values) {
        source.m_fields.append(name);
        row.append(value);
    }
    source.m_rows.append(row);
    return source;
}

void TableDataSource::addRow(const QVariantList& values) {
    m_rows.append(values);
}

void TableDataSource::setFormat(const QString& field, const QString& format) {
    const int index = fieldIndex(field);
    // An unknown field is ignored. Formats are keyed by position, so setFormat must come after the
    // field names exist.
    if (index >= 0)
        m_formats.insert(index, format);
}

// Rows out of range give an invalid QVariant, and QList::value does the same for a field index
// past the row's end.
QVariant TableDataSource::value(int row, int field) const {
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].value(field);
}

QString TableDataSource::displayText(int row, int field) const {
    return formatValue(value(row, field), m_formats.value(field));
}

} // namespace Platform
