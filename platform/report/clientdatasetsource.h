#pragma once
// A client dataset handed to a report. Templates may know some fields under other names, and some
// fields are kept from them.

#include "platform/report/reportdatasource.h"

namespace Platform {

class ClientDataSet;
class Field;

class ClientDataSetSource : public ReportDataSource {
public:
    explicit ClientDataSetSource(const ClientDataSet* dataSet);

    void hideFields(const QStringList& fieldNames);
    void renameField(const QString& fieldName, const QString& templateName);
    // Offers only the fields named first in the pairs, each under the template name that follows it; every
    // other field of the dataset is hidden.
    void offerOnly(const QList<std::pair<QString, QString>>& fields);

    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    QString displayText(int row, int field) const override; // by the field's DisplayFormat

private:
    QList<const Field*> offered() const;

    const ClientDataSet* m_dataSet;
    QStringList m_hidden;
    QHash<QString, QString> m_renamed; // lower-case field name -> template name
};

} // namespace Platform
