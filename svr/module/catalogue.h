#pragma once
// The providers of the remote data module Tcomtest: their names, the dataset each wraps and its
// default query text or stored procedure.

#include <QList>
#include <QString>

namespace Sedran {

struct ProviderDef {
    QString name;      // "DataSetProvider5"
    QString dataSet;   // "ADOQuery5", "ADOStoredProc2"
    QString sql;       // default query text; empty for a procedure provider and for DataSetProvider30
    QString procedure; // "Fact_ku;1" for a procedure provider, else empty

    bool isProcedure() const { return !procedure.isEmpty(); }
};

const QList<ProviderDef>& providerCatalogue();
// Without regard to case; nullptr when the module has no such provider.
const ProviderDef* findProvider(const QString& name);

} // namespace Sedran
