#pragma once
// Both ends of a connection look for what the other sends a moment before they sleep: on a virtual machine
// a thread woken from sleep (its processor woken from a halt) takes longer than a short request itself. On a
// busy machine (a shop's two cores, or other programs at work) looking would take the processor from the
// side that is to answer: a save took half as long again, a short request ten times as long. There the
// threads sleep at once.

#include <QIODevice>

#include <functional>

namespace Platform {

// Looks for a quarter of a millisecond at most, reading what arrives on `device` and giving the processor
// to any other thread that wants it, until `found` holds or the device closes. A turn of looking that came
// back late (the processor went to another thread) ends it, and the thread's looks for the next 10 ms.
void lookWithoutSleeping(QIODevice& device, const std::function<bool()>& found);

} // namespace Platform
