// Fuzz target for the records of cross-process window messages: what a
// window's socket reads (a request header, then the WM_COPYDATA bytes it
// announces) and what a sender reads back. What decodes encodes again to the
// same record.
#include "cross_process_wire.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The window reads the header first and then as many bytes as it announces.
    if (auto length = crossproc::RequestPayloadLength(bytes.substr(0, crossproc::kRequestHeaderBytes))) {
        if (*length > crossproc::kMaxPayload)
            std::abort();
        const std::string whole = bytes.substr(0, crossproc::kRequestHeaderBytes + *length);
        if (auto request = crossproc::DecodeRequest(whole)) {
            if (request->payload.size() != *length)
                std::abort();
            auto again = crossproc::DecodeRequest(crossproc::EncodeRequest(*request));
            if (!again || again->target != request->target || again->message != request->message ||
                again->wParam != request->wParam || again->lParam != request->lParam ||
                again->payload != request->payload)
                std::abort();
        }
    }
    crossproc::DecodeRequest(bytes);
    if (auto reply = crossproc::DecodeReply(bytes)) {
        auto again = crossproc::DecodeReply(crossproc::EncodeReply(*reply));
        if (!again || again->status != reply->status || again->result != reply->result)
            std::abort();
    }
    return 0;
}
