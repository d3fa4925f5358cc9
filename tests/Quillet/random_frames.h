// Room frames made to go wrong: random items with record-sized, short and
// long data, lengths that lie, list-shaped data and texts of broken UTF-8,
// written with the fake server's wire helpers.
#pragma once

#include "room_wire.h"

#include <iterator>
#include <random>
#include <string>

namespace random_frames {

using fake::Le16;
using fake::Le32;

inline constexpr int32_t kIds[] = {0x200B, 0x2000, 0x2002, 0x2003, 0x2006, 0x2008, 0x2009, 0x200E, 0x200F, 0x1FF9,
                            0x1FFA, 0x1FFD, 0x1FFE, 0x1FFF, 0x2014, 0x2016, 0x2021, 0x200A, 0x2013, 0x7777};
inline constexpr size_t kRecordSizes[] = {4, 16, 28, 76, 80, 140, 148, 172, 180, 336, 368, 540, 592, 1104};

inline std::string RandomBytes(std::mt19937& rng, size_t size)
{
    std::string s(size, '\0');
    for (char& c : s) {
        switch (rng() % 6) {
        case 0: c = '\0'; break;
        case 1: c = static_cast<char>(0xE4 + rng() % 3); break; // lead bytes of Chinese
        case 2: c = static_cast<char>(0x80 + rng() % 64);  break; // continuation bytes
        default: c = static_cast<char>(rng());
        }
    }
    return s;
}

// Data shaped like the lists some items and notifications carry.
inline std::string ListLike(std::mt19937& rng)
{
    std::string s;
    int parts = static_cast<int>(rng() % 6);
    if (rng() % 2)
        s += Le32(static_cast<int32_t>(rng() % 200));
    for (int i = 0; i < parts; ++i)
        s += Le16(static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % 40)) +
             Le16(static_cast<uint16_t>(rng() % 3 == 0 ? rng() : rng() % 40)) + RandomBytes(rng, rng() % 24);
    return s;
}

inline std::string RandomItem(std::mt19937& rng)
{
    int16_t type = static_cast<int16_t>(rng() % 8 == 0 ? rng() : rng() % 40);
    size_t size;
    switch (rng() % 4) {
    case 0: size = kRecordSizes[rng() % std::size(kRecordSizes)] * (1 + rng() % 2); break;
    case 1: size = rng() % 24; break;
    default: size = rng() % 700;
    }
    std::string data = rng() % 4 == 0 ? ListLike(rng) : RandomBytes(rng, size);
    if (rng() % 3 == 0 && data.size() >= 8)
        fake::Put32(data, 4, static_cast<int32_t>(rng() % 16)); // a text kind
    std::string item = fake::RoomItemBytes(type, data);
    if (rng() % 10 == 0)
        fake::Put16(item, 2, static_cast<uint16_t>(rng())); // a length that lies
    return item;
}

// cut: frames may be cut short anywhere (not over a socket, where that
// would only break the stream's framing).
inline std::string RandomFrame(std::mt19937& rng, bool cut = true)
{
    int32_t id = kIds[rng() % std::size(kIds)];
    std::string body;
    if (id == 0x200E) {
        std::string data = rng() % 2 ? ListLike(rng) : RandomBytes(rng, rng() % 400);
        std::string frame = fake::NotifyFrame(static_cast<int32_t>(rng() % 34), data);
        if (rng() % 4 == 0)
            fake::Put16(frame, 46, static_cast<uint16_t>(rng()));
        return frame;
    }
    int items = static_cast<int>(rng() % 6);
    for (int i = 0; i < items; ++i)
        body += RandomItem(rng);
    std::string frame = fake::WriteRoomFrame(id, body, {{3, rng() % 5 == 0 ? 4100 : 0}, {8, static_cast<int32_t>(rng())}});
    if (cut && rng() % 6 == 0)
        frame.resize(rng() % (frame.size() + 1)); // cut anywhere, even inside the header
    return frame;
}

} // namespace random_frames
