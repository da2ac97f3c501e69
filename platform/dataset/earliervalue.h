#pragma once
// A value that a request of a transaction takes from a row the server read earlier in the same transaction
// (AppServer::readLater): a number or balance drawn inside the transaction reaches the rows written with it
// on the server, without a trip back to the client while the rows it comes from are held.

#include "platform/dataset/datapacket.h"

#include <QVariant>

namespace Platform {

struct EarlierValue {
    qint64 read = 0;   // the read's number in the transaction, counted from 0 at its begin
    qint64 column = 0; // in the first row of that read
    bool operator==(const EarlierValue&) const = default;
};

QVariant earlierValue(qint64 read, qint64 column);
// The reference a value holds, or null when it is a plain value.
const EarlierValue* asEarlierValue(const QVariant& value);

// What a request looks like once the rows it refers to are known: every earlier value replaced by the
// value it names, a placeholder value typed by what it became. Throws DataError when a value names a read
// that the transaction has not made.
void resolveEarlierValues(QList<Param>& params, const QList<QVariantList>& reads);
void resolveEarlierValues(QList<Change>& changes, const QList<QVariantList>& reads);
bool holdsEarlierValues(const QList<Param>& params, const QList<Change>& changes);

} // namespace Platform

Q_DECLARE_METATYPE(Platform::EarlierValue)
