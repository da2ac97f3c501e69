/*
 * Wraps a reference to a column of an earlier read in a QVariant and recognises it by its meta
 * type. It also swaps every such reference in a request's parameters or changes for the value it
 * names.
 */
#include "platform/dataset/earliervalue.h"

#include "platform/dataset/dataerror.h"

#include <algorithm>

namespace Platform {

QVariant earlierValue(qint64 read, qint64 column) {
    return QVariant::fromValue(EarlierValue{read, column});
}

const EarlierValue* asEarlierValue(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<EarlierValue>())
        return nullptr;
    // The pointer points into the variant's own storage, so it is good only while that QVariant
    // lives unchanged.
    return static_cast<const EarlierValue*>(value.constData());
}

namespace {

void resolve(QVariant& value, const QList<QVariantList>& reads) {
    const EarlierValue* ref = asEarlierValue(value);
    if (!ref)
        return;
    if (ref->read < 0 || ref->read >= reads.size() || ref->column < 0)
        throw DataError(QStringLiteral("请求引用了事务中没有的读取 %1").arg(ref->read));
    // A column past the end of the read's row gives a null value rather than an error; only a read
    // out of range or a negative column throws.
    value = reads.at(ref->read).value(ref->column);
}

} // namespace

void resolveEarlierValues(QList<Param>& params, const QList<QVariantList>& reads) {
    for (Param& p : params) {
        if (!asEarlierValue(p.value))
            continue;
        resolve(p.value, reads);
        // Only a placeholder, which has no name, takes its type from the resolved value; a named
        // parameter keeps its declared type.
        if (p.name.isEmpty())
            p.type = fieldTypeOf(p.value.metaType());
    }
}

void resolveEarlierValues(QList<Change>& changes, const QList<QVariantList>& reads) {
    for (Change& c : changes) {
        for (QVariant& v : c.oldValues)
            resolve(v, reads);
        for (QVariant& v : c.newValues)
            resolve(v, reads);
    }
}

bool holdsEarlierValues(const QList<Param>& params, const QList<Change>& changes) {
    const auto earlier = [](const QVariant& v) { return asEarlierValue(v) != nullptr; };
    // True when any parameter, or any old or new value of any change, still holds a reference.
    return std::any_of(params.cbegin(), params.cend(), [&](const Param& p) { return earlier(p.value); }) ||
           std::any_of(changes.cbegin(), changes.cend(), [&](const Change& c) {
               return std::any_of(c.newValues.cbegin(), c.newValues.cend(), earlier) ||
                      std::any_of(c.oldValues.cbegin(), c.oldValues.cend(), earlier);
           });
}

} // namespace Platform
