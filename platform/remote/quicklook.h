#pragma once
// Both ends of a connection look for what the other sends a moment before they sleep: on a virtual machine
// a thread woken from sleep (its processor woken from a halt) takes longer than a short request itself.

#include <QIODevice>

#include <functional>

namespace Platform {

// Looks for a quarter of a millisecond at most, reading what arrives on `device` and giving the processor
// to any other thread that wants it, until `found` holds or the device closes.
void lookWithoutSleeping(QIODevice& device, const std::function<bool()>& found);

} // namespace Platform
