// The client's reading of what the server sends back: frames, then each answer in them. A broken answer
// ends that connection with a message, never the till or the back office.

#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <cstddef>
#include <cstdint>

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Wire::FrameReader reader;
    reader.append(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    while (const auto body = reader.next()) {
        try {
            Wire::decodeResponse(*body);
        } catch (const DataError&) {
        }
    }
    return 0;
}
