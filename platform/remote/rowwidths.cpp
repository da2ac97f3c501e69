/*
 * Checks a row's texts against the widths of the dataset's columns, in field order, and stops at
 * the first text that fitDeclaredWidth refuses, giving back the field's name and the refusal's
 * message.
 */
#include "platform/remote/rowwidths.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/declaredwidth.h"

namespace Platform {

std::optional<WidthStop> FirstTooWide(const ClientDataSet& data, const QHash<QString, QString>& texts) {
    for (const Field* field : data.Fields()) {
        const auto text = texts.constFind(field->FieldName());
        // Only data fields with a positive stored width are checked, and only when the row has a
        // text for them.
        if (text == texts.constEnd() || field->Kind() != FieldKind::Data || field->StoredWidth() <= 0)
            continue;
        ColumnInfo column;
        column.type = field->DataType();
        column.size = field->StoredWidth();
        try {
            fitDeclaredWidth(*text, column, field->FieldName());
        } catch (const DataError& error) {
            // The first refusal ends the walk, so later fields go unchecked.
            return WidthStop{field->FieldName(), error.message()};
        }
    }
    return std::nullopt;
}

} // namespace Platform
