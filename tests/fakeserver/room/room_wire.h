// The fake server's own reading and writing of room packets, written from
// the byte layouts and sharing no code with the client, so that a wire
// fault on either side shows.
#pragma once

#include "wire_bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace fake {

constexpr size_t kRoomHeaderSize = 44;
constexpr size_t kWireUserBytes = 172;

struct RoomFrame {
    int32_t word[11] = {};
    std::string body; // everything after the header
    std::string raw;  // the whole frame

    int32_t id() const { return word[1]; }
};

// One whole frame whose word 0 is its length; false otherwise.
bool ReadRoomFrame(const std::string& bytes, RoomFrame& out);
// A frame of the id and body; word 0 becomes the whole length, the other
// words are 0 unless given as (word index, value).
std::string WriteRoomFrame(int32_t id, const std::string& body,
                           std::initializer_list<std::pair<int, int32_t>> words = {});
// int16 type, uint16 length, data.
std::string RoomItemBytes(int16_t type, const std::string& data);
// 0x200E: the 20-byte notification sub-header (its length 20, the data
// length, the sub-command at byte 60), then the data.
std::string NotifyFrame(int32_t subCommand, const std::string& data);

// Text of a NUL-padded field.
std::string FieldText(const std::string& bytes, size_t at, size_t width);
// A NUL-padded field of `width` bytes (the text cut to width - 1 bytes).
std::string TextField(const std::string& text, size_t width);

// The room's user record as it travels: texts as UTF-8.
struct WireUser {
    int32_t stateBits = 0;
    int32_t userId = 0;
    std::string name;       // 64 bytes at 12
    std::string secondText; // 44 bytes at 76
    int32_t wordA = 0;
    int32_t wordB = 0;
    int32_t roleWord = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t balance = 0;    // at 160
    uint16_t pair1 = 0;
    uint16_t pair2 = 0;
};
WireUser ReadWireUser(const std::string& bytes, size_t at = 0);
std::string WriteWireUser(const WireUser& user);

} // namespace fake
