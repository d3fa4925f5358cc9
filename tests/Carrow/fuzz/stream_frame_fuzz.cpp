// Fuzz target for the frames of the hall's TCP streams: one whole frame
// (header and body) into the room list, package, account and service
// connection readers, as the worker hands each stream's frame to its own.
#include "codec/json_replies.h"
#include "codec/room_list.h"
#include "exact_copy.h"
#include "service_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < static_cast<size_t>(kPacketHeaderSize))
        return 0;
    auto frame = ExactCopy(data, size);
    const PacketHeader header = PacketHeader::Read(frame.get());
    const BYTE* body = frame.get() + kPacketHeaderSize;
    const size_t bodySize = size - kPacketHeaderSize;

    RoomList list = DecodeRoomList(header, body, bodySize);
    // Never more records than the header announces.
    if (list.channels.size() > static_cast<size_t>(std::max<LONG>(header.word[5], 0)) ||
        list.rooms.size() > static_cast<size_t>(std::max<LONG>(header.word[6], 0)))
        std::abort();
    for (const HallChannelRecord& c : list.channels)
        if (c.name[31] != 0 || c.text[127] != 0)
            std::abort();
    for (const HallRoomRecord& r : list.rooms)
        if (r.name[31] != 0 || r.secondName[31] != 0)
            std::abort();

    DecodePackages(body, bodySize);
    DecodeAccountStream(body, bodySize);

    CServiceExchange exchange;
    exchange.Begin({1, 2, 3, 0, "t"}, false);
    exchange.Opened(true);
    exchange.OnFrame(frame.get(), size, 9);
    return 0;
}
