#pragma once
// What a report reads of a data set: rows of named fields. The report never moves a window's current
// row; it reads rows by position.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Platform {

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0; // the names a design uses
    virtual QVariant value(int row, int field) const = 0;
    virtual QString displayText(int row, int field) const = 0;

    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
};

// Rows given by code: a one-row header record, or display rows built by a window or a test.
class TableDataSource : public ReportDataSource {
public:
    explicit TableDataSource(const QStringList& fields = {});
    // A one-row record of the given names and values, in that order.
    static TableDataSource record(const QList<std::pair<QString, QVariant>>& values);

    void addRow(const QVariantList& values);
    void setFormat(const QString& field, const QString& format); // e.g. "0.00"

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override;

private:
    QStringList m_fields;
    QHash<int, QString> m_formats;
    QList<QVariantList> m_rows;
};

} // namespace Platform
