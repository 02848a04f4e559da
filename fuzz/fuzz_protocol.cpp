// Arbitrary byte streams through the receive path: receive buffer → frame cutter → envelope →
// message → field reader. Nothing may crash, leak or hit undefined behaviour.
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMReceiveBuffer.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>

namespace {

void readEverything(const GMJsonMessage& message)
{
    // Every reader kind in a pattern, and past the end.
    GMJsonMessageData data(message.readDataReceiver());
    for (int i = 0; i < data.size() + 2; ++i) {
        switch (i % 5) {
        case 0: (void)data.readUTF(); break;
        case 1: (void)data.readInt(); break;
        case 2: (void)data.readDouble(); break;
        case 3: (void)data.readBool(); break;
        default: (void)data.readBool2(); break;
        }
    }
    // Nested lists inside a field are split by the handlers the same way.
    (void)GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_ARRAY[0]);
    // And the message must survive the trip back out.
    GMJsonMessage echo(message.getCMD());
    echo.writeUTF(message.readDataReceiver());
    (void)echo.getDataSender("fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setConsoleEnabled(false);  // keep formatting the lines (that code runs too), print nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks how the stream is chopped into socket reads.
    size_t chunk = size ? (data[0] % 64) + 1 : 1;
    GMReceiveBuffer buffer("base");
    for (size_t at = size ? 1 : 0; at < size; at += chunk) {
        size_t n = chunk < size - at ? chunk : size - at;
        auto status = buffer.receive(data + at, n, [](std::string_view body) {
            GMJsonEnvelope::parse(body, [](std::string_view text) {
                GMJsonMessage message;
                message.initWithData(text, "base");
                readEverything(message);
            });
        });
        if (status == GMReceiveBuffer::Status::ProtocolError) break;
    }
    // The same bytes as a bare envelope body, so the JSON path is reached without framing too.
    GMJsonEnvelope::parse(std::string_view(reinterpret_cast<const char*>(data), size), [](std::string_view text) {
        GMJsonMessage message;
        message.initWithData(text, "mini");
        readEverything(message);
    });
    return 0;
}
