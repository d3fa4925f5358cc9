// A chat record to send, as bytes: the room connection's headers declare
// the received record under the same name as the chat's, so the window
// builds what it sends through here.
#pragma once

#include "cstring.h"
#include "text_format.h"
#include "wintypes.h"

#include <array>
#include <cstddef>

struct ChatSendBytes {
    std::array<BYTE, 1024> data{};
    int length = 0; // the record's own length: 100 + payload bytes
};

ChatSendBytes MakeChatSendText(WORD kind, const TextFormat* format, const CString& text);
ChatSendBytes MakeChatSendPayload(WORD kind, const TextFormat* format, const void* payload, size_t size);
