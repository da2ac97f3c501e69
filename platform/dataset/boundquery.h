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

// The one rule of every search by a typed text, in every program: "the column contains the text", the
// text bound as ContainsPattern's value. Blanks around the text are dropped, "%", "_" and "\" in it
// match themselves (a person searching "100%" means the text), Latin letters match in any case.
QString ContainsTest(const QString& column);
QString ContainsPattern(const QString& text);

} // namespace Platform
