#pragma once
// How many values a request holds as kMaxRequestValues counts them (placeholder values, parameters, field
// definitions, changes and the values of their "old" and "new", a batch's requests), counted over its bytes
// without building one: a request beyond the limit is refused before its values take memory (a byte of
// CBOR null is a value of tens of bytes once built).

#include "platform/remote/cborinput.h"

namespace Platform::Wire {

// Reads one request map from in and returns its values, never fewer than the request's reader counts: a
// key whose value that reader refuses counts what came before the fault here too, and more of it at most.
// *id receives the request's "id" as the reader gives it. Throws DataError when the bytes are no whole CBOR
// item; an item nested too deep marks in as skip() does.
qint64 countRequestValues(CborInput& in, qint64* id);

} // namespace Platform::Wire
