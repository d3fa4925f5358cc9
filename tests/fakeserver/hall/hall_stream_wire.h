// The fake's own encoders of the hall's record layouts: the room list's TLV
// records, the notice and bulletin bodies and the stream frames, written
// from the byte layouts and sharing no code with the client.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct FakeChannel {
    int32_t id = 0;          // tag 72
    std::string name;        // tag 73
    int32_t tag74 = 0;
    int32_t tag75 = 0;
    int32_t tag76 = 0;
    int32_t tag77 = 0;
    std::string text;        // tag 78
    int32_t tag79 = 0;
};

struct FakeRoom {
    int32_t tag100 = 0;
    int32_t roomId = 0;      // tag 101
    std::string name;        // tag 102
    int32_t sortOrder = 0;   // tag 105
    uint32_t address = 0;    // tag 108, the room server, network order
    std::string secondName;  // tag 112
    int32_t tag113 = 0;
    int32_t port = 0;        // tag 114
    int32_t roomKind = 0;    // tag 103
    int32_t partnerId = 0;   // tag 104
    int32_t tag106 = 0, tag107 = 0, tag109 = 0, tag110 = 0, tag111 = 0;
};

struct RoomListScript {
    int32_t version = 1;
    std::vector<FakeChannel> channels;
    std::vector<FakeRoom> rooms;
    // Header words 5 and 6; -1: the numbers of records sent.
    int32_t announcedChannels = -1;
    int32_t announcedRooms = -1;
    std::string extraItems; // items sent after the records
};

// Tag 70 (1 channel, 2 room) opens a record, tag 71 closes it.
std::string RoomListBody(const RoomListScript& list);
// The room list frame: words 5, 6 and 7 set, word 0 the body's length.
std::string RoomListFrame(const RoomListScript& list);

// A frame of the hall's TCP streams: word 0 counts the body only.
std::string WriteStreamFrame(const int32_t (&word)[11], const std::string& body);

// The 620-byte notice: sequence, UTF-8 text (512-byte field), title (64), kind, 36 more bytes.
std::string NoticeBody(int32_t sequence, const std::string& text, const std::string& title, int32_t kind);

struct FakeBulletin {
    int32_t id = 0;      // tag 50
    std::string text;    // tag 54, which completes the item
    int32_t value = 0;   // tag 57
};
std::string BulletinBody(const std::vector<FakeBulletin>& items);

} // namespace fake
