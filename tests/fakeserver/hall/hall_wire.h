// The fake server's own reading and writing of hall packets, written from
// the byte layouts and sharing no code with the client, so that a wire
// fault on either side shows.
#pragma once

#include "wire_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

constexpr size_t kHallHeaderSize = 44;

struct HallItem {
    int16_t tag = 0;
    std::string value;
    int32_t Int() const; // 0 unless the value has 4 bytes
};

struct HallMessage {
    int32_t word[11] = {};
    std::string body;              // everything after the 44-byte header
    std::vector<HallItem> items;   // the body as tag/length/value items...
    bool itemsFillBody = false;    // ...when they fill it exactly
    std::string raw;               // the whole message as received

    int32_t command() const { return word[1]; }
    const HallItem* Item(int16_t tag) const;
};

// False when the bytes are shorter than a header or word 0 is not their length.
bool ReadHallMessage(const std::string& bytes, HallMessage& out);

// Builds a message; word 0 becomes the whole length unless lengthOverride >= 0.
std::string WriteHallMessage(const int32_t (&word)[11], const std::string& body, int64_t lengthOverride = -1);
std::string IntItem(int16_t tag, int32_t value);
std::string TextItem(int16_t tag, const std::string& value);

// A NUL-padded text field: the text is cut to leave room for its NUL.
void PutText(std::string& bytes, size_t at, size_t field, const std::string& text);

uint32_t Loopback(uint8_t last); // 127.0.0.<last>, network order
std::string DottedText(uint32_t networkOrderAddress);

} // namespace fake
