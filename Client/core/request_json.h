// The JSON texts of the requests the servers take: members in the order
// written, four-space indents, names in UTF-8 cut at a whole character.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <string_view>

// UTF-8 of at most `maxBytes`, never cutting a character.
std::string Utf8Within(const CString& text, size_t maxBytes);

class RequestJson {
public:
    // The longest name a request carries, in bytes.
    static constexpr size_t kMaxTextBytes = 1023;

    RequestJson();
    ~RequestJson();
    RequestJson& Number(const char* key, LONG value);
    // UTF-8, at most kMaxTextBytes.
    RequestJson& Text(const char* key, const CString& value);
    // The bytes as they are (text already in the server's encoding).
    RequestJson& Bytes(const char* key, std::string_view bytes);
    // The closed object.
    std::string Finish();

private:
    struct Writer;
    std::unique_ptr<Writer> m_writer;
};
