#pragma once
// The values that travel between a client dataset and the server: field definitions, row packets,
// change packets and procedure parameters. The wire codec (platform/remote) and the dataset share them.

#include <QList>
#include <QString>
#include <QVariant>

namespace Platform {

enum class FieldType { Text, Int, Float, Money, Bool, DateTime, Blob };

// "text", "int", "float", "money", "bool", "datetime", "blob": the names the wire protocol uses.
QString fieldTypeName(FieldType type);
// Unknown names give Text and set *ok to false.
FieldType fieldTypeFromName(const QString& name, bool* ok = nullptr);
// The field type that holds values of a C++ type, the one rule wherever a value's own type decides its
// field's: every integer type is Int, double and float Float, a date or a date and time DateTime, bytes
// Blob, a bool Bool; anything else (text, a value of no type) Text.
FieldType fieldTypeOf(QMetaType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // declared width of a text in bytes; 0 where it has none
    bool operator==(const FieldDef&) const = default;
};

// Rows hold one QVariant per field, in field order; a null QVariant is SQL NULL.
// Text values are QString, Int qint64, Float and Money double, Bool bool,
// DateTime QString "yyyy-MM-dd HH:mm:ss" or QDateTime, Blob QByteArray.
struct DataPacket {
    QList<FieldDef> fields;
    QList<QVariantList> rows;
};

enum class ChangeKind { Insert, Modify, Delete };

struct Change {
    ChangeKind kind = ChangeKind::Insert;
    QVariantList oldValues; // as fetched: empty for an insert
    QVariantList newValues; // empty for a delete
};

struct ApplyFailure {
    int index = 0; // position of the change in the packet that was sent
    QString message;
};

// The message of a modified or deleted row that the server no longer finds as it was read.
extern const QString kRecordNotFound;
// A refused row's message as the windows show it: the platform's own line for a row not found, which the
// wire keeps, in the system's words; any other message as it came.
QString RefusalForUser(const QString& message);

enum class ParamDirection { Input, Output, InputOutput, ReturnValue };

// A procedure parameter ("@pianhao") or, with an empty name, the value of one '?' placeholder.
struct Param {
    QString name;
    FieldType type = FieldType::Text;
    QVariant value;
    ParamDirection direction = ParamDirection::Input;
};

struct ExecuteResult {
    qint64 rowsAffected = 0;
    QList<Param> params; // output values, by name
};

} // namespace Platform
