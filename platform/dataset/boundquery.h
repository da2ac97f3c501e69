#pragma once
// A statement with the values of its '?' placeholders, and opening a dataset on it: the one way a
// window runs a statement that carries what a person typed.

#include <QString>
#include <QVariantList>

namespace Platform {

class ClientDataSet;
struct Param;

struct BoundQuery {
    QString sql; // "" : the provider's last statement for this session
    QVariantList values;
};

// The placeholders' parameters, in order, each typed by its value (text, number, date, ...).
QList<Param> BoundParams(const QVariantList& values);
// Closes the dataset, gives it the statement and its values, and opens it.
void OpenQuery(ClientDataSet& dataSet, const BoundQuery& query);
// Gives the dataset the statement and its values and runs it (no rows).
void ExecuteQuery(ClientDataSet& dataSet, const BoundQuery& query);

} // namespace Platform
