// Fuzz target for Quillet's receive dispatch: the input is cut into whole
// frames by their length words, as the TCP client cuts the stream, and each
// goes into a room session that has entered and connected. Every record the
// sink is handed is copied whole, so a read past what the session owns shows.
#include "quillet_settings.h"
#include "recording_room_sink.h"
#include "recording_transport.h"
#include "session/room_session.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

DWORD FixedClock()
{
    return 100000;
}

LONG Word(const std::uint8_t* at)
{
    return static_cast<LONG>(static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
                             static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr size_t kHeader = 44;
    QuilletSettings settings;
    settings.clock = FixedClock;
    RecordingTransport transport;
    RecordingRoomSink sink;
    CRoomSession session(transport, settings);
    session.SetSink(&sink);
    RoomUserRecord own{};
    own.userId = 1001;
    session.SetUserRecord(own);
    RoomLoginRecord login{};
    login.size = sizeof login;
    login.roomId = 777;
    session.EnterRoom(0x0100007F, 777, 1600, 9, &login);
    session.OnPacket(nullptr, 0, 0); // connected: the login goes out

    while (size >= kHeader) {
        // A length word outside the header and the rest takes the rest; the
        // TCP client hands over only frames whose word 0 is their length.
        size_t length = static_cast<size_t>(static_cast<DWORD>(Word(data)));
        if (length < kHeader || length > size)
            length = size;
        std::unique_ptr<BYTE[]> frame(new BYTE[length]);
        std::memcpy(frame.get(), data, length);
        const DWORD word0 = static_cast<DWORD>(length);
        std::memcpy(frame.get(), &word0, sizeof word0);
        session.OnPacket(frame.get(), static_cast<int>(length), Word(data + 4));
        data += length;
        size -= length;
    }
    session.OnIdle();
    return 0;
}
