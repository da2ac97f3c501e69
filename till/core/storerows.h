#pragma once
// Rows the till stores at once: a refused row must not pass for a stored one.

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// Applies the dataset's changes; when the server refuses a row, the changes are dropped and DataError
// carries the server's reason.
void StoreOrThrow(Platform::ClientDataSet& data);

} // namespace Tolvin
