#include "svr/procedures/sqlrunner.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/schema.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace Sedran {

QSqlQuery SqlRunner::run(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Platform::DataError(query.lastError().text());
    for (const auto& v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw Platform::DataError(query.lastError().text());
    return query;
}

qint64 SqlRunner::runCount(const QString& sql, const QVariantList& values) const {
    return run(sql, values).numRowsAffected();
}

QVariant SqlRunner::scalar(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

QVariant SqlRunner::bit(bool value) {
    // Text: PostgreSQL reads '1'/'0' for a boolean as for an integer; SQLite gives it numeric affinity.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString sameText(const QString& column) {
    return column + QStringLiteral(" = ?");
}

namespace {
Platform::FieldType typeOfValue(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Platform::FieldType::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return Platform::FieldType::Float;
    case QMetaType::Bool:
        return Platform::FieldType::Bool;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Platform::FieldType::DateTime;
    case QMetaType::QByteArray:
        return Platform::FieldType::Blob;
    default:
        return Platform::FieldType::Text;
    }
}
} // namespace

QVariant packetValue(const QVariant& value, Platform::FieldType type) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case Platform::FieldType::Text:
        return value.toString();
    case Platform::FieldType::Int:
        return static_cast<qint64>(value.toDouble());
    case Platform::FieldType::Float:
    case Platform::FieldType::Money:
        return value.toDouble();
    case Platform::FieldType::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("t");
        }
        return value.toBool();
    case Platform::FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return value.toString();
    case Platform::FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

Platform::DataPacket packetFromQuery(QSqlQuery& query, const TableDef* table) {
    Platform::DataPacket packet;
    const QSqlRecord record = query.record();
    QList<bool> typeFromValue;
    for (int i = 0; i < record.count(); ++i) {
        Platform::FieldDef field;
        field.name = record.fieldName(i);
        const ColumnDef* column = table ? table->findColumn(field.name) : nullptr;
        if (column) {
            field.name = column->name;
            field.type = column->type;
            field.size = column->size;
        }
        typeFromValue.append(column == nullptr);
        packet.fields.append(field);
    }
    bool first = true;
    while (query.next()) {
        QVariantList row;
        row.reserve(packet.fields.size());
        for (int i = 0; i < packet.fields.size(); ++i) {
            const QVariant v = query.value(i);
            if (first && typeFromValue.at(i) && !v.isNull())
                packet.fields[i].type = typeOfValue(v);
            row.append(packetValue(v, packet.fields.at(i).type));
        }
        packet.rows.append(row);
        first = false;
    }
    return packet;
}

} // namespace Sedran
