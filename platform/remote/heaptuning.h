#pragma once
// Every request builds and frees thousands of small values. With the C library's defaults the freed
// memory goes back to the system after each answer and is faulted in again for the next; with several
// sessions at once, returning it also stops every core for a TLB flush. Programs that send or answer
// requests call this once at start-up so that freed memory stays in the process for the next request.

namespace Platform {

void keepFreedMemoryForRequests();

} // namespace Platform
