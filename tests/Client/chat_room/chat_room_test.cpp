// The chat's send rules through the real room connection and Quillet against
// the fake room server: what the server gets, byte for byte, and the
// refusals the room's own state (entry, chat settings, guest id) leads to.
#include "chat_dispatcher.h"
#include "chat_sender.h"
#include "cstring_print.h"
#include "fake_chat_context.h"
#include "fake_room_server.h"
#include "recording_pane.h"
#include "recording_room_window.h"
#include "room_link.h"
#include "room_rights.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr LONG kRoom = 10001;
constexpr DWORD kViewer = 20000001;
// The guest case pairs this id with kPlainRole, so what sets it apart from the plain user's cases
// is the id and not a role bit.
constexpr DWORD kGuest = 1000000123;
constexpr DWORD kVip2Role = 0x100;   // speaks in VIP-only rooms, never paced
constexpr DWORD kOwnerRole = 0x200000 | kVip2Role; // publishes notices too
constexpr DWORD kPlainRole = 0;
constexpr int32_t kXiaoming = 30000001, kXiaohong = 30000002;
constexpr size_t kRecordAt = 72;     // the chat record's place in the frame
// Leaves 584 - 72 = 512 bytes for the record, which is the limit the longest-line test runs up
// against.
constexpr size_t kChatFrame = 584;

// The room window double the chat talks to: it hands records to the real
// connection and keeps everything else.
class ConnectedRoomWindow : public RecordingRoomWindow {
public:
    // Keeps a reference, so the link must outlive the window.
    explicit ConnectedRoomWindow(RoomLink& link) : m_link(link) {}
    bool SendChat(const void* record, int length, DWORD target, DWORD target2) override
    {
        // Bypasses the base class's store of sent records, which is why the first test can expect
        // room.sent to stay empty.
        return m_link.SendChat(record, length, target, target2);
    }

private:
    RoomLink& m_link;
};

// The chat's user table read from the connection's.
class ConnectionUsers : public IChatUsers {
public:
    explicit ConnectionUsers(const RoomLink& link) : m_link(link) {}
    bool GetUser(DWORD userId, ChatUser& user) const override
    {
        LinkedUser found;
        // An unknown id leaves the caller's user as it was, since only the local found has been
        // handed to the link.
        if (!m_link.FindUser(userId, found))
            return false;
        user = {CString(found.name.c_str()), found.role, found.badge};
        return true;
    }

private:
    const RoomLink& m_link;
};

fake::WireUser Resident(int32_t id, const char* name)
{
    fake::WireUser user;
    user.userId = id;
    user.name = name;
    return user;
}

// Joins the chat's sender to a live link with the fake server. The member order matters: users and
// room refer to link, and sender is given the context, state, preferences and panes, so C++ builds
// them after the things they use and destroys them before.
class ChatThroughRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        chat.context.users = &users;
        chat.viewer.name = u"测试者";
        preferences.format.color = RGB(0x12, 0x34, 0x56);
        preferences.format.font.lfHeight = 14;
        // Two characters and the terminating zero make the 3 units.
        std::memcpy(preferences.format.font.lfFaceName, u"宋体", 3 * sizeof(char16_t));
        chat.settings.colorBars = {u"★欢迎光临★", u"<img src=\"colorbar\\flower.gif\"/>送你鲜花"};
    }
    void TearDown() override
    {
        // Released while the server member still exists, and before the account the connection
        // entered with is wiped.
        link.Release();
        RoomLink::ClearAccount();
    }

    // Enters a room of these chat settings as a viewer of that id and role,
    // and gives the sender what the connection learnt.
    void Enter(DWORD viewerId, DWORD role, uint32_t flags = fake::kDefaultChatFlags, int32_t interval = 0)
    {
        fake::RoomFurnishing room;
        room.name = "测试房间";
        room.residents = {Resident(kXiaoming, "小明"), Resident(kXiaohong, "小红")};
        room.chatFlags = flags;
        room.chatInterval = interval;
        // The server is told only the role bits inside kRoomRoleBits, while the account set below
        // carries the whole role word.
        room.roles = {{static_cast<int32_t>(viewerId), static_cast<int32_t>(role & fake::kRoomRoleBits)}};
        server.SetRoom(kRoom, room);
        // A whisper is shown, and so answered, only from a ranked user.
        server.SetUserRole(kXiaoming, static_cast<int32_t>(kVip2Role));

        // The account has to be in place before link.Enter(), because the connection enters under
        // it.
        RoomLink::SetAccount(viewerId, u"测试者", role);
        chat.viewer.id = viewerId;
        chat.viewer.role = role;
        ASSERT_TRUE(link.Create());
        ASSERT_TRUE(link.Enter(server.address(), server.port(), kRoom));
        // Waits until the server counts the viewer as a member, so that the test's first line does
        // not race the entry.
        ASSERT_TRUE(server.WaitMembers(kRoom, 1));
        FollowConnection();
    }
    // What the room window gives its chat from the connection.
    void FollowConnection()
    {
        // The sender is told these values and does not ask the link for them, so this has to run
        // again after another Create or Enter. Otherwise lines would be judged by the previous
        // room's settings.
        DWORD flags = 0;
        int interval = 0;
        link.ChatSettings(flags, interval);
        sender.SetInRoom(link.InRoom());
        sender.ApplyRoomChatSettings(flags, interval);
    }

    // The chat frames the server got, in order.
    std::vector<std::string> ChatFrames() const
    {
        std::vector<std::string> frames;
        for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomChat))
            frames.push_back(r.frame.raw);
        return frames;
    }
    // Goes before a look at ChatFrames(), because a frame may reach the server some time after the
    // sender has returned.
    bool WaitChatFrames(size_t count) const { return server.WaitFor(fake::kRoomChat, count); }

    // The record as it should lie at byte 72: the whole record of its
    // length, zeros to the frame's end.
    static std::string RecordBytes(int kind, const CString& text, const TextFormat& format)
    {
        ChatSendRecord record;
        // The comparison is of raw bytes, so whatever is not set below has to be zero.
        std::memset(&record, 0, sizeof record);
        record.kind = static_cast<WORD>(kind);
        // The length is in bytes, two for a UTF-16 unit: "测试者 说： 短句" has 9 units, so with the
        // 100-byte header the record is 118 bytes long.
        record.length = static_cast<WORD>(kChatRecordHeader + text.GetLength() * 2);
        record.format = format;
        std::memcpy(record.payload, text.GetString(), text.GetLength() * 2);
        std::string bytes(reinterpret_cast<const char*>(&record), record.length);
        // Pads to 584 - 72 = 512 bytes, so a comparison also proves that nothing stray follows a
        // short record.
        bytes.resize(kChatFrame - kRecordAt, '\0');
        return bytes;
    }
    static int32_t Word(const std::string& frame, size_t at)
    {
        int32_t v;
        // Copied byte by byte because the offset need not be aligned. The frame must hold at least
        // at + 4 bytes.
        std::memcpy(&v, frame.data() + at, 4);
        return v;
    }

    fake::FakeRoomServer server;
    RoomLink link;
    ConnectionUsers users{link};
    FakeChat chat;
    FakeChatPreferences preferences;
    RecordingPane publicPane{kPublicPaneId};
    RecordingPane privatePane{kPrivatePaneId};
    ConnectedRoomWindow room{link};
    CChatSender sender{ChatViewProfile(), chat.context, chat.state, preferences, {&publicPane, &privatePane}};
};

ChatTarget All() { return {}; }
ChatTarget To(const CString& name, DWORD id, bool whisper = false) { return {name, id, whisper}; }

} // namespace

// Sends the kinds one after another through one sender and checks three words of the body and then
// the record. The body starts at byte 44, so the words lie at 48, 60 and 64, and the record at 72
// begins 28 bytes into the body.
TEST_F(ChatThroughRoomTest, EachKindReachesTheServerAsTheRecordItIs)
{
    // The owner role is needed for the notice case; the other kinds would not call for it.
    Enter(kViewer, kOwnerRole);
    sender.SetRoomWindow(&room);
    // Works through the same sender, so a reply that it sets off takes the same way to the server
    // as a typed line.
    CChatDispatcher dispatcher(ChatViewProfile(), chat.context, chat.state, preferences, {&publicPane, &privatePane},
                               sender);
    dispatcher.SetRoomWindow(&room);

    struct Case {
        const char* name;
        std::function<void()> send;
        int kind;
        CString text;      // as the record carries it
        int32_t addressee; // word 4 of the body
        int32_t second;    // word 16 of the body
    };
    const TextFormat& format = preferences.format;
    const Case cases[] = {
        {"to all", [&] { sender.SendChat(u"大家好", kChatKindSay, All()); }, 257, u"测试者 说： 大家好", 0, 0},
        {"to one", [&] { sender.SendChat(u"你好", kChatKindSay, To(u"小明", kXiaoming)); }, 257,
         u"测试者 对： 小明 说： 你好", kXiaoming, 0},
        {"whisper", [&] { sender.SendChat(u"悄悄话", kChatKindSay, To(u"小红", kXiaohong, true)); }, 256,
         u"测试者 对： 小红 悄悄地说： 悄悄话", kXiaohong, kXiaohong},
        {"colour bar", [&] { sender.SendChat(u"<number>1<number>", kColourBarKind, All()); }, 261,
         u"测试者 说： <number>1<number>", 0, 0},
        {"temporary notice", [&] { sender.SendChat(u"今晚八点开播", kChatKindTempNotice, All()); }, 266,
         u"今晚八点开播    －－【测试者】(20000001)发布", static_cast<int32_t>(kViewer), 0},
        {"private automatic reply",
         [&] {
             // Replies are switched on for this one record and off again after it. The whisper is
             // queued as coming from kXiaoming to the viewer, so the reply is expected with
             // kXiaoming in both address words.
             preferences.replyStatus = 1;
             ChatSendRecord whisper;
             SetChatText(whisper, 256, nullptr, u"小明 对： 测试者 悄悄地说： 在吗");
             dispatcher.OnChatRecord(MakeQueuedChatRecord(whisper, static_cast<LONG>(kViewer), kXiaoming));
             preferences.replyStatus = 0;
         },
         270, u"测试者 对： 小明 悄悄地说： 外出就餐，稍后联系您", kXiaoming, kXiaoming},
    };
    // Runs on over the cases: the wait is for the total so far, so back() is the frame of the
    // current case.
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        ASSERT_TRUE(WaitChatFrames(++count));
        const std::string frame = ChatFrames().back();
        // Fatal on failure, because the reads below need the full frame.
        ASSERT_EQ(frame.size(), kChatFrame);
        EXPECT_EQ(Word(frame, 44 + 4), c.addressee);
        EXPECT_EQ(Word(frame, 44 + 16), c.second);
        EXPECT_EQ(Word(frame, 44 + 20), kRoom);
        EXPECT_EQ(frame.substr(kRecordAt), RecordBytes(c.kind, c.text, format));
    }
    EXPECT_TRUE(room.sent.empty()) << "every record went to the connection";
    ASSERT_EQ(room.roomChats.size(), 1u) << "the colour bar shows as a received line";
    EXPECT_EQ(room.roomChats[0].kind, 261);
}

// Tests both sides of the limit. 199 typed characters and the 7-unit prefix fill the 512 bytes
// between byte 72 and the frame's end; a 200th would need 514.
TEST_F(ChatThroughRoomTest, TheLongestRecordGoesAndOneUnitMoreStaysInTheInput)
{
    Enter(kViewer, kVip2Role);
    sender.SetRoomWindow(&room);
    // "测试者 说： " is 7 units; 206 in all make a record of 512 bytes.
    const CString fits(std::u16string(206 - 7, u'好').c_str());
    ChatSendOutcome out = sender.SendChat(fits, kChatKindSay, All());
    EXPECT_TRUE(out.sent && out.emptyInput);
    ASSERT_TRUE(WaitChatFrames(1));
    EXPECT_EQ(ChatFrames()[0].substr(kRecordAt), RecordBytes(257, u"测试者 说： " + fits, preferences.format));

    // Counted beforehand, so the check does not depend on what the pane already shows.
    const size_t linesBefore = privatePane.lines.size();
    out = sender.SendChat(fits + u"好", kChatKindSay, All());
    EXPECT_FALSE(out.sent);
    EXPECT_FALSE(out.emptyInput) << "the text stays for the viewer to shorten";
    ASSERT_EQ(privatePane.lines.size(), linesBefore + 1);
    EXPECT_NE(privatePane.lines.back().Find(u"对不起，您发送的内容太长，没有发出，请删减后再发送！"), -1);
    // A later line shows the long one never left.
    sender.SendChat(u"短句", kChatKindSay, All());
    ASSERT_TRUE(WaitChatFrames(2));
    EXPECT_EQ(ChatFrames().size(), 2u);
    EXPECT_EQ(ChatFrames()[1].substr(kRecordAt), RecordBytes(257, u"测试者 说： 短句", preferences.format));
}

// Runs refusals that depend on the connection, the chat flags, the viewer's id or the time since
// the last line. A refused line must leave the input alone, add one notice to the private pane and
// send nothing.
TEST_F(ChatThroughRoomTest, TheRoomsOwnStateRefusesALineWithItsNotice)
{
    const CString notice = u"<div name=\"notme\"><div class=\"say\"><div style=\" font-family:宋体; font-size:12px;\">"
                           u"<font class=\"strong01\" style=\" font-family:宋体; font-size:12px;\">【系统消息】：</font>"
                           u"<font style=\" font-family:宋体; font-size:12px; color:#FF6464;\">%s</font></div></div></div>";
    struct Case {
        const char* name;
        DWORD viewerId;
        DWORD role;
        uint32_t flags;
        int32_t interval;
        bool enter;
        bool lineBefore; // a line left just before the ticks
        int ticks;
        const char16_t* text; // the whole line is the plain notice of it
        const char16_t* part; // a notice with links: a part of it
    };
    // Against 0x31, the flags 0x21 lack bit 0x10 and turn the guest away, and 0x30 lack bit 0x1
    // and turn the plain user away. The last case has both bits, so only its 3-second interval can
    // refuse the line; after 5 ticks the notice still tells 3 seconds.
    const Case cases[] = {
        {"no room entered", kViewer, kVip2Role, 0x31, 0, false, false, 50, u"对不起，请选择一个房间进入后才能发言！", nullptr},
        {"a guest in a room for registered users", kGuest, kPlainRole, 0x21, 0, true, false, 50, nullptr,
         u"对不起本房间被设置为只有注册用户以上才能发言，请"},
        {"a plain user in a VIP-only room", kViewer, kPlainRole, 0x30, 0, true, false, 50, nullptr,
         u"对不起只有VIP会员和管理员才能发言，立即成为"},
        {"a plain user 5 ticks after a line in a 3-second room", kViewer, kPlainRole, 0x31, 3, true, true, 5,
         u"对不起，您说话节奏太快了~~~~离下次发言还有3秒", nullptr},
    };
    // Counts the lines that were allowed out, over all cases, as the server's own count does too.
    size_t leftBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        privatePane.lines.clear();
        if (c.enter) {
            Enter(c.viewerId, c.role, c.flags, c.interval);
        } else {
            chat.viewer.id = c.viewerId;
            chat.viewer.role = c.role;
            // A connection that is created but not entered reports that it is in no room, and that
            // is what the sender is told.
            ASSERT_TRUE(link.Create());
            FollowConnection();
        }
        sender.SetRoomWindow(&room);
        if (c.lineBefore) {
            // Sixteen ticks go by first, so that this opening line is not itself refused as too
            // soon.
            for (int i = 0; i <= 15; ++i)
                sender.Tick();
            ASSERT_TRUE(sender.SendChat(u"第一句", kChatKindSay, All()).sent);
            ASSERT_TRUE(WaitChatFrames(++leftBefore));
            // Drops what the allowed line may have shown, so that the single line expected below
            // is the refusal.
            privatePane.lines.clear();
        }
        for (int i = 0; i < c.ticks; ++i)
            sender.Tick();
        const ChatSendOutcome out = sender.SendChat(u"你好", kChatKindSay, All());
        EXPECT_FALSE(out.sent);
        EXPECT_FALSE(out.emptyInput);
        ASSERT_EQ(privatePane.lines.size(), 1u);
        if (c.text)
            EXPECT_EQ(privatePane.lines[0], CString(FormatText(notice.GetString(), c.text)));
        else
            EXPECT_NE(privatePane.lines[0].Find(c.part), -1) << WideToUtf8(privatePane.lines[0].str());
        // Leaves and releases, so that the next case can create and enter again on the same link.
        link.Leave();
        link.Release();
    }
    // The pacing case let one line through, so the total is 1.
    EXPECT_EQ(server.CountOf(fake::kRoomChat), leftBefore) << "nothing refused reaches the server";
}
