// The room's notices as the fake room server sends them, through the room
// library and the room connection, each to the room window operation or the
// chat line it stands for.
#include "room_fixture.h"

#include "fake_room_server.h"
#include "room_prop_state.h"
#include "room_records.h"
#include "sample_rooms.h"
#include "temp_folder.h"
#include "wire_bytes.h"

#include <functional>

namespace {

constexpr int kWaitMs = 10000;
constexpr LONG kXiaoming = 30000001, kXiaohong = 30000002, kDaliu = 30000003;

// The counterpart of a payload builder for the fake server, whose interface takes strings. Offsets
// must leave four bytes before the end.
std::string Bytes(size_t size, std::initializer_list<std::pair<size_t, int32_t>> values)
{
    std::string p(size, '\0');
    for (auto [at, v] : values)
        fake::Put32(p, at, v);
    return p;
}

// A manager's command record: manager at 0, room at 4, target at 8, kind at 12.
std::string Command(size_t size, int32_t manager, int32_t target, int32_t kind = 0)
{
    return Bytes(size, {{0, manager}, {4, kRoomId}, {8, target}, {12, kind}});
}

// A chat record of a kind whose data (from 32) is the given bytes.
std::string ChatRecord(uint16_t kind, const std::string& data)
{
    // Replaces as many bytes as it inserts, so the record keeps its fixed size as long as the data
    // fits behind offset 32.
    std::string p(fake::kChatRecordBytes, '\0');
    fake::Put16(p, 28, kind);
    fake::Put16(p, 30, static_cast<uint16_t>(data.size()));
    p.replace(32, data.size(), data);
    return p;
}

// Runs the same notices over a real connection, so nothing arrives at once: the tests push from
// the server and then pump messages until the effect shows.
class RoomNoticesFromTheServer : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The real room library, against the fake room server.
        CRoomConnection::SetQuilletFactory({[] { return new CQuillet; }, [](CQuillet* q) { delete q; }});
        fake::FurnishSampleRooms(server);
        ASSERT_TRUE(server.Start());
        Open();
        // A return of 1 means the connection was started, not that the room is entered. The two
        // waits cover both ends: the client must know its members, and the server must count the
        // viewer as one, before a push to the room can reach him.
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0), 1);
        ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetConnection().FindUser(kXiaohong).has_value(); }, kWaitMs));
        ASSERT_TRUE(server.WaitMembers(kRoomId, 1, kWaitMs));
    }
    void TearDown() override
    {
        // The window and its connection are taken down while the server still runs, and the server
        // stops after them.
        RoomWindowTest::TearDown();
        server.Stop();
    }
    // Looks for an exact entry anywhere in the log, so other operations caused by the same push do
    // no harm.
    bool HasOp(const std::string& op) const
    {
        return std::find(room->ops.begin(), room->ops.end(), op) != room->ops.end();
    }

    fake::FakeRoomServer server;
};

} // namespace

TEST_F(RoomNoticesFromTheServer, EachKindReachesItsHandler)
{
    using Push = std::function<bool(fake::FakeRoomServer&)>;
    // These helpers return the push as a function, to be run later by the loop. They capture by
    // value, because their arguments are gone by then. item and notice address the whole room,
    // while frame goes to the viewer alone.
    auto item = [](int16_t type, std::string data) {
        return Push([=](fake::FakeRoomServer& s) { return s.PushItem(kRoomId, type, data); });
    };
    auto notice = [](int32_t sub, std::string data) {
        return Push([=](fake::FakeRoomServer& s) { return s.PushNotice(kRoomId, sub, data); });
    };
    // A reply frame of its own, as the server answers a request.
    auto frame = [](int32_t id, std::string body) {
        return Push([=](fake::FakeRoomServer& s) {
            return s.SendToUser(kViewerId, fake::WriteRoomFrame(id, body, {{4, kRoomId}}));
        });
    };
    auto op = [this](std::string text) { return std::function<bool()>([this, text] { return HasOp(text); }); };
    // For operations whose text is too long to repeat in full, such as the activity line with its
    // link: part of it is enough.
    auto opWith = [this](std::string text) {
        return std::function<bool()>([this, text] {
            return std::any_of(room->ops.begin(), room->ops.end(),
                               [&](const std::string& o) { return o.find(text) != std::string::npos; });
        });
    };
    auto line = [this](std::string text) { return std::function<bool()>([this, text] { return ChatShows(text); }); };

    // The viewer is already in this room, so the room id alone would pass at once. The changed
    // manager makes the first case wait for the pushed record.
    fake::RoomInfo renamed;
    renamed.roomId = kRoomId;
    renamed.name = "改名的房间";
    renamed.managerId = kDaliu; // the entry named 小红
    fake::GiftNotice gift;
    gift.senderId = kXiaoming;
    gift.receiverId = kXiaohong;
    gift.propId = 2001;
    gift.roomId = kRoomId;
    gift.senderName = "小明";
    gift.receiverName = "小红";
    fake::ChatLine chat;
    chat.senderId = kXiaoming;
    chat.roomId = kRoomId;
    chat.text = "大家晚上好";
    // A total of 24, then two 12-byte items: one with the viewer's id, one with the 500 that the
    // line must show.
    std::string reward = ChatRecord(278, Bytes(28, {{0, 24}, {4, 12}, {8, 5}, {12, kViewerId}, {16, 12}, {20, 4}, {24, 500}}));
    // An all-zero box record has result 0, which stands for a box that failed to open.
    std::string boxFailed(36, '\0');
    const DWORD avServer = 0x0900000A; // 10.0.0.9, for either network area
    std::string avList(540, '\0');
    std::memcpy(avList.data(), &avServer, 4);
    std::memcpy(avList.data() + 4, &avServer, 4);
    const LONG avRate = 48000;

    struct Case {
        const char* name;
        Push push;
        std::function<bool()> reached;
    };
    // The number in a case's name is the notice type the window gets; the one passed to item or
    // notice is the type on the wire, and the two differ. A mute goes out as item 9 and arrives as
    // notice 8. The rows share one room and run in order: the kick of 小明 must leave him in the
    // member list, since the invisible state and the entrance car still refer to him.
    const Case cases[] = {
        {"room entered (1)", item(6, fake::WriteRoomInfo(renamed)),
         [this] { return room->GetConnection().GetRoomId() == kRoomId && room->GetManagerId() == kDaliu; }},
        {"room game text (2)", item(7, Bytes(592, {{4, 15}})), op("room game")},
        {"kicked (3)", item(4, Command(fake::kUserCommandBytes, kXiaohong, kXiaoming)),
         line("(30000001)被管理员小红(30000002)请出房间！")},
        {"held-back chat line (21, then 4)", item(5, fake::WriteChatLine(chat)), line("大家晚上好")},
        {"gift (5)", notice(1, fake::WriteGiftNotice(gift)), line("送给：")},
        {"muted (8)", item(9, Command(fake::kUserCommandBytes, kXiaohong, kXiaoming)),
         line("(30000001)被管理员小红(30000002)禁言30分钟！")},
        {"unmuted (9)", item(16, Command(fake::kUnmuteCommandBytes, kXiaohong, kXiaoming)),
         line("(30000001)被管理员小红(30000002)解除禁言了！")},
        {"mic request result (11)", frame(0x1FFE, Bytes(20, {{0, kXiaoming}, {4, 4}})), op("ask consent 30000001")},
        {"mic consent item (12)", item(13, Bytes(16, {{0, kXiaoming}, {4, 1}})), op("consent item 30000001")},
        {"manager result (14)",
         notice(6, fake::WriteManagerResult(1, 30000007, kRoomId, static_cast<int32_t>(kViewerId), 0)),
         line("添加管理员成功")},
        {"points result (16)", notice(7, Bytes(28, {{24, 99}})), line("系统正忙，请稍后再试")},
        {"AV server list (17)", item(17, avList), [this, avServer] { return room->AV().Server() == avServer; }},
        {"broadcast (20)", item(7, fake::WriteBroadcast(4, "系统", "今晚八点有活动")), line("今晚八点有活动")},
        {"horn message (23)", item(26, fake::WriteHorn(5, "小明", 4, "喇叭")), op("horn message")},
        {"invisible state (24)", item(20, Bytes(12, {{0, kRoomId}, {4, kXiaoming}, {8, 1}})),
         [this] {
             // The user is looked up again on every poll. His absence counts as not yet reached,
             // and bit 0x80 is what the notice must set.
             const auto user = room->GetConnection().FindUser(kXiaoming);
             return user && (user->roleWord & 0x80) != 0;
         }},
        {"treasure box (26)", notice(11, boxFailed), line("你开宝箱失败了。点击查看")},
        {"blacklist result (29)", notice(12, Bytes(24, {{4, 0x00010001}, {16, kViewerId}})), line("添加黑名单成功")},
        {"temporary manager (28)", item(21, fake::WriteTempManagerResult(0, 0, kXiaohong, kXiaoming, kRoomId)),
         line("添加成临时管理员")},
        {"entrance car (31)", item(25, fake::WriteCarRecord(kXiaoming, 3, "法拉利")), line("法拉利")},
        {"AV parameters (32)", item(30, Bytes(20, {{16, avRate}})),
         [this, avRate] { return std::memcmp(room->AV().Params() + 16, &avRate, 4) == 0; }},
        {"item 28 (36)", item(28, Bytes(20, {})), op("item 28")},
        {"star-grab state (39)", notice(24, Bytes(20, {{12, 3}, {16, 4}})), op("grab state 3 4")},
        {"own package result (40)", notice(23, R"({"errorno":5})"), line("包裹道具发送失败！")},
        {"star-grab list (41)", notice(25, Bytes(1048, {{12, 5}, {16, 6}})), op("grab star 5 6")},
        {"activity reward (42)", item(5, reward), opWith("本次活动</a>中得到500点券")},
        {"package count (43)", notice(29, R"({"userid":20000001,"ID":2001,"NUM":3})"),
         [] {
             // The id and count from the JSON are kept as a pair, here 2001 and 3.
             const auto& ids = g_GlobalData.PropIds;
             return std::find(ids.begin(), ids.end(), std::pair<LONG, LONG>{2001, 3}) != ids.end();
         }},
        {"star-prop save result (44)", notice(30, fake::Le32(0x5511)), line("您没有设置抢星道具的权限！")},
        {"star-prop list reply (45)", notice(31, fake::Le32(1)), line("抢星道具信息请求失败！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the operations but not the chat, so a text awaited by one case should not already
        // stand in a line from an earlier one.
        room->ops.clear();
        // A push the server could not send ends the test here, instead of waiting ten seconds for
        // an effect that cannot come.
        ASSERT_TRUE(c.push(server));
        EXPECT_TRUE(uitest::PumpUntil(c.reached, kWaitMs));
    }
    // The catalogue's version, then the chunks the window asks for (their
    // completion writes beside the program).
    TempFolder folder;
    SetAppPathOverride(folder.wide());
    g_GlobalData.AppPath = folder.wide(); // the version file too, not the build's program folder
    // Complete, it is the room's catalogue.
    auto currentIds = [] {
        // Collects the ids in list order, so the comparison below checks the sequence as well as
        // the content.
        std::vector<LONG> ids;
        for (const PropInfo& p : CurrentProps())
            ids.push_back(p.ID);
        return ids;
    };
    std::vector<LONG> served;
    // Joins the sample's chunks into one list, which is what the client should hold after it has
    // fetched them all.
    for (const auto& chunk : fake::SamplePropCatalogue().chunks)
        for (const fake::FakeProp& p : chunk)
            served.push_back(p.id);
    // Emptied first, so that a match can come from the download alone. Pushing the version number
    // is the only step taken here; the window must ask for the chunks by itself. A partly loaded
    // list is shorter than the served one and keeps the wait going.
    CurrentProps().clear();
    ASSERT_TRUE(server.PushItem(kRoomId, 31, fake::Le32(777001)));
    EXPECT_TRUE(uitest::PumpUntil([&] { return currentIds() == served; }, kWaitMs));
    // The two adjacent literals join into one, and the u prefix of the first makes the whole a
    // UTF-16 string. The paths are put back before the temporary folder goes out of scope, so that
    // later tests do not use a folder that is gone.
    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
    g_GlobalData.AppPath = GetAppPath();
}
