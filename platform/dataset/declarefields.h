#pragma once
// Persistent fields as a window's field table lists them: name, type, width, how the grid shows them.

#include "platform/dataset/clientdataset.h"

#include <QList>

namespace Platform {

struct FieldDecl {
    const char16_t* name;
    FieldType type = FieldType::Text;
    int size = 0;  // declared width of a text
    int shown = 0; // grid width in characters; 0: hidden
    const char16_t* label = nullptr;
    const char16_t* format = nullptr; // "0.00"
    FieldKind kind = FieldKind::Data;
};

// Adds the fields in order to the closed dataset (after those it has).
void DeclareFields(ClientDataSet& data, const QList<FieldDecl>& fields);

// Runs `visit` on every row in order without moving the current row for good and without redrawing
// views row by row.
void ForEachRow(ClientDataSet& data, const std::function<void()>& visit);

} // namespace Platform
