/*
 * Holds the sample channels and rooms as fixed tables and derives the rest from them: channel
 * membership, online counts, page addresses, room links and the wire records of the hall. Both the
 * room list and the status poll read the same tables, so a row added here appears in both. The web
 * port is the only value that can change at run time.
 */
#include "sample_community.h"

#include "fake_hall_server.h"

#include <cstring>

namespace fake {

namespace {

constexpr int32_t kStatusPoll = 8452;
uint16_t g_webPort = 8080;

std::string Int32(int32_t value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4); // the hall speaks little-endian, as this host does
    return out;
}

} // namespace

const std::vector<SampleChannel>& SampleChannels()
{
    // The columns are id, name, level and parent. Parent 3 of the top-level rows is the shown list
    // and not a row of this table.
    static const std::vector<SampleChannel> channels = {
        {1, "热门频道", 1, 3},  {101, "新人推荐", 2, 1}, {102, "才艺表演", 2, 1},
        {2, "音乐频道", 1, 3},  {201, "流行金曲", 2, 2}, {202, "经典老歌", 2, 2},
    };
    return channels;
}

const std::vector<SampleRoom>& SampleRooms()
{
    // The table is static and constant, so pointers from FindSampleRoom stay valid. A row that
    // stops after the online count gets kind 1 and no game.
    static const std::vector<SampleRoom> rooms = {
        {10001, "测试房间一", 101, 12},
        {10002, "测试房间二", 102, 8},
        {10003, "音乐房间", 201, 25},
        {10004, "大屏幕房间", 202, 6, 4},
        {10005, "游戏房间", 202, 4, 10, 1, "掷骰子"},
    };
    return rooms;
}

const SampleRoom& SampleUnlistedRoom()
{
    // It is kept out of SampleRooms, so FindSampleRoom, the counts and the room list do not know
    // it.
    static const SampleRoom room = {10099, "隐藏房间", 0, 0};
    return room;
}

const SampleChannel* FindSampleChannel(int32_t id)
{
    for (const SampleChannel& c : SampleChannels())
        if (c.id == id)
            return &c;
    return nullptr;
}

const SampleRoom* FindSampleRoom(int32_t id)
{
    for (const SampleRoom& r : SampleRooms())
        if (r.id == id)
            return &r;
    return nullptr;
}

std::vector<SampleRoom> SampleRoomsOf(int32_t channel)
{
    std::vector<SampleRoom> out;
    for (const SampleRoom& r : SampleRooms()) {
        const SampleChannel* c = FindSampleChannel(r.channel);
        // Channel 1 yields 10001 and 10002 through their parents, and 202 yields 10004 and 10005
        // directly. The level test keeps the shown list's id 3 from matching as a parent.
        if (r.channel == channel || (c && c->parent == channel && c->level == 2))
            out.push_back(r);
    }
    return out;
}

std::vector<std::pair<int32_t, int32_t>> SampleOnlineCounts()
{
    std::vector<std::pair<int32_t, int32_t>> counts;
    // Top-level channels get no entry of their own. Sub-channel 202 sums to 6 + 4 = 10. Channels
    // and rooms share one list keyed by id, so their ids must not overlap.
    for (const SampleChannel& c : SampleChannels()) {
        if (c.level != 2)
            continue;
        int32_t sum = 0;
        for (const SampleRoom& r : SampleRoomsOf(c.id))
            sum += r.online;
        counts.push_back({c.id, sum});
    }
    for (const SampleRoom& r : SampleRooms())
        counts.push_back({r.id, r.online});
    return counts;
}

void SetSampleWebPort(uint16_t port) { g_webPort = port; }

uint16_t SampleWebPort() { return g_webPort; }

std::string SampleChannelPage(const std::string& webBase, int32_t channel)
{
    return webBase + "/hall/channel" + std::to_string(channel) + ".html";
}

std::string SampleRoomLink(const SampleRoom& room)
{
    std::string link = "zwlive://EnterRoom/?chnlid=" + std::to_string(room.channel) + "&roomid=" + std::to_string(room.id) +
                       "&roomtype=" + std::to_string(room.kind);
    // The game name is appended as it is, neither percent-encoded nor escaped, so a page must
    // escape the link before writing it into HTML.
    if (room.gameName)
        link += "&gameid=" + std::to_string(room.gameId) + "&gamename=" + room.gameName;
    return link;
}

RoomListScript SampleRoomList(const std::string& webBase, uint32_t roomServer, int32_t roomPort, int32_t partnerId)
{
    RoomListScript list;
    list.version = 1;
    for (const SampleChannel& c : SampleChannels()) {
        FakeChannel channel;
        channel.id = c.id;
        channel.name = c.name;
        channel.tag75 = c.level;
        channel.tag76 = 3; // shows its online count
        channel.tag77 = c.parent;
        channel.text = SampleChannelPage(webBase, c.id);
        list.channels.push_back(channel);
    }
    for (const SampleRoom& r : SampleRooms()) {
        FakeRoom room;
        room.tag100 = r.channel;
        room.roomId = r.id;
        room.name = r.name;
        // Earlier ids get the larger value: 10001 gives 9999 and 10005 gives 9995.
        room.sortOrder = 20000 - r.id;
        room.address = roomServer;
        room.port = roomPort;
        // The kind comes from the table, so 10004 goes out as 4 and 10005 as 10.
        room.roomKind = r.kind;
        room.partnerId = partnerId;
        list.rooms.push_back(room);
    }
    return list;
}

FakeRoom SampleUnlistedRoomRecord(uint32_t roomServer, int32_t roomPort)
{
    FakeRoom room;
    room.roomId = SampleUnlistedRoom().id;
    room.name = SampleUnlistedRoom().name;
    room.address = roomServer;
    room.port = roomPort;
    room.roomKind = 1;
    return room;
}

void AnswerStatusPollWithSampleCounts(FakeHallServer& server)
{
    // The reply captures the server by reference, so the server must outlive it. Counts and list
    // version are read on each request.
    server.ScriptReply(kStatusPoll, [&server](const HallMessage& request) {
        const auto counts = SampleOnlineCounts();
        int32_t w[11] = {};
        w[1] = kStatusPoll;
        w[2] = request.word[2];
        w[4] = static_cast<int32_t>(counts.size());
        w[7] = server.streams().RoomListVersion();
        std::string body;
        // Each pair takes 8 bytes, id first. The four sub-channels and five rooms make word 4
        // equal 9 and the body 72 bytes.
        for (auto [id, count] : counts)
            body += Int32(id) + Int32(count);
        return WriteHallMessage(w, body);
    });
}

} // namespace fake
