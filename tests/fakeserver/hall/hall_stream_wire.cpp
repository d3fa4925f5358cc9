/*
 * Builds the bytes of the stream replies from scripted values. The room list and the bulletins are
 * runs of tagged items, while a notice is a block with fixed offsets. WriteStreamFrame puts a body
 * behind the eleven header words, and RoomListFrame uses it for the complete room list reply.
 */
#include "hall_stream_wire.h"

#include "hall_wire.h"

namespace fake {

std::string RoomListBody(const RoomListScript& list)
{
    std::string body;
    for (const FakeChannel& c : list.channels) {
        // Item 70 opens a record, with 1 for a channel and 2 for a room, and item 71 closes it.
        body += IntItem(70, 1) + IntItem(72, c.id) + TextItem(73, c.name) + IntItem(74, c.tag74);
        body += IntItem(75, c.tag75) + IntItem(76, c.tag76) + IntItem(77, c.tag77) + TextItem(78, c.text);
        body += IntItem(79, c.tag79) + IntItem(71, 0);
    }
    for (const FakeRoom& r : list.rooms) {
        body += IntItem(70, 2) + IntItem(100, r.tag100) + IntItem(101, r.roomId) + TextItem(102, r.name);
        body += IntItem(103, r.roomKind) + IntItem(104, r.partnerId) + IntItem(105, r.sortOrder) + IntItem(106, r.tag106);
        body += IntItem(107, r.tag107) + IntItem(108, static_cast<int32_t>(r.address)) + IntItem(109, r.tag109);
        body += IntItem(110, r.tag110) + IntItem(111, r.tag111) + TextItem(112, r.secondName);
        body += IntItem(113, r.tag113) + IntItem(114, r.port) + IntItem(71, 0);
    }
    return body + list.extraItems;
}

std::string RoomListFrame(const RoomListScript& list)
{
    int32_t w[11] = {};
    w[1] = 8209;
    // A count of 0 or more overrides the real one, so a test can announce 5 channels and send 2; a
    // negative one means the actual number.
    w[5] = list.announcedChannels >= 0 ? list.announcedChannels : static_cast<int32_t>(list.channels.size());
    w[6] = list.announcedRooms >= 0 ? list.announcedRooms : static_cast<int32_t>(list.rooms.size());
    w[7] = list.version;
    return WriteStreamFrame(w, RoomListBody(list));
}

std::string WriteStreamFrame(const int32_t (&word)[11], const std::string& body)
{
    return WriteHallMessage(word, body, static_cast<int64_t>(body.size()));
}

std::string NoticeBody(int32_t sequence, const std::string& text, const std::string& title, int32_t kind)
{
    // The fields end at 584 (4 + 512 + 64 + 4); the remaining 36 bytes stay zero.
    std::string notice(620, '\0');
    Put32(notice, 0, sequence);
    PutText(notice, 4, 512, text);
    PutText(notice, 516, 64, title);
    Put32(notice, 580, kind);
    return notice;
}

std::string BulletinBody(const std::vector<FakeBulletin>& items)
{
    std::string body;
    for (const FakeBulletin& b : items)
        body += IntItem(50, b.id) + IntItem(57, b.value) + TextItem(54, b.text);
    return body;
}

} // namespace fake
