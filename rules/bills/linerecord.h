#pragma once
// The record of a trade bill's line, one for every window that holds bill lines (the bill window, the
// till's sale window, the inpatient fee list): the fields in their order with their types and sizes (the
// layout of table linchu, with the bill window's calculated fields and titles). The save reads a line
// through this record (ReadBillLines), and a dataset that lacks one of its fields fails there. What a
// window does its own way is its view of the record: which fields its grid shows, and the fields it
// calculates or keeps itself.

#include "platform/dataset/declarefields.h"

#include <QList>

namespace Rules {

// A field of the record as a window's grid shows it; a label or format left out is the record's.
struct LineColumn {
    const char16_t* name;
    int shown = 0; // grid width in characters; 0: hidden
    const char16_t* label = nullptr;
    const char16_t* format = nullptr;
};

struct LineRecordView {
    // The fields the grid shows, in the record's order; every other field hidden. Empty: the bill window's
    // columns, as the record gives them.
    QList<LineColumn> columns;
    // Fields the window declares its own way: one named as a record field takes that field's place (the
    // till calculates 金额 itself), any other follows the record's fields.
    QList<Platform::FieldDecl> own;
};

// Declares the record on the closed dataset, replacing its fields, as the view shows it.
void DeclareLineRecord(Platform::ClientDataSet& lines, const LineRecordView& view = {});

} // namespace Rules
