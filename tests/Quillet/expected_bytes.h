// Expected packets for the byte tables: a zeroed packet with values at the
// offsets a row names, written with the fake server's own wire helpers.
#pragma once

#include "room_wire.h"

#include <initializer_list>
#include <string>

struct At {
    size_t offset;
    std::string bytes;
};
inline At I32(size_t offset, int32_t value) { return {offset, fake::Le32(value)}; }
inline At I16(size_t offset, uint16_t value) { return {offset, fake::Le16(value)}; }
inline At Raw(size_t offset, std::string bytes) { return {offset, std::move(bytes)}; }

inline std::string Zeroed(size_t length, std::initializer_list<At> values)
{
    std::string p(length, '\0');
    for (const At& v : values)
        p.replace(v.offset, v.bytes.size(), v.bytes);
    return p;
}

// The words every packet of a session carries: length, id, session id,
// client value and client version.
struct HeaderValues {
    int32_t sessionId;
    int32_t clientValue;
    int32_t clientVersion;
};

inline std::string RoomPacket(const HeaderValues& h, size_t length, int32_t id, std::initializer_list<At> values)
{
    std::string p = Zeroed(length, values);
    fake::Put32(p, 0, static_cast<int32_t>(length));
    fake::Put32(p, 4, id);
    fake::Put32(p, 8, h.sessionId);
    fake::Put32(p, 24, h.clientValue);
    fake::Put32(p, 40, h.clientVersion);
    return p;
}

inline std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i && i % 4 == 0)
            out += i % 44 == 0 ? '\n' : ' ';
        out += digits[static_cast<unsigned char>(bytes[i]) >> 4];
        out += digits[static_cast<unsigned char>(bytes[i]) & 15];
    }
    return out;
}
