/*
 * Drives the chat sender from typed text to the record given to the room window and the echo shown
 * to the viewer. A line first passes the checks on room, viewer, speaking interval and target; a
 * refusal writes a notice and keeps the input. An accepted text is cleaned, put behind the
 * sender's and target's names, packed into a record and sent, and only then is the input emptied.
 * The counter raised by Tick and restarted by a sent line links one call to the next. The fixture
 * replaces room, panes, users and preferences with fakes that record what reaches them.
 */
#include "chat_sender.h"

#include "fake_chat_context.h"
#include "recording_pane.h"
#include "cstring_print.h"
#include "recording_room_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

enum User : DWORD {
    kViewer = 100,
    kVip = 200,
    kPlain = 300,
    kHiddenSys = 400,    // invisible system manager
    kHiddenVip7 = 450,   // invisible VIP 7
    kManager = 500,
    kGuest = 1000000001,
};

constexpr DWORD kVip1Role = 0x2;
constexpr DWORD kVip2Role = 0x100;
constexpr DWORD kGoldenMicRole = 0x40000000;
constexpr DWORD kManagerRole = 0x8;

// A viewer who can send at once: in a room, with a window, in an open room without an interval.
// Tests then take away or change the one thing they are about.
struct Fixture {
    // In bar mode a single pane, carrying the private pane's id, fills both pane slots of the
    // sender, and the privatePane member stays unused.
    explicit Fixture(bool bar = false)
        : profile(bar ? ChatBarProfile() : ChatViewProfile()),
          publicPane(bar ? kPrivatePaneId : kPublicPaneId),
          sender(profile, chat.context, chat.state, preferences, {&publicPane, bar ? &publicPane : &privatePane})
    {
        chat.users.users = {
            {kViewer, {u"我自己", 0, 0}},        {kVip, {u"张三", kVip1Role, 0}},
            {kPlain, {u"李四", 0, 0}},           {kHiddenSys, {u"神", 0x84, 0}},
            {kHiddenVip7, {u"王五", 0x400080, 0}}, {kManager, {u"管理", kManagerRole, 0}},
        };
        chat.viewer.role = kVip2Role;
        // The viewer's role is held twice, in the viewer's own data and in the user list, and the
        // fixture keeps them equal. Tests that change just the first show that the speaking checks
        // go by that one.
        chat.users.users[kViewer].role = kVip2Role;
        preferences.format.color = 0x00563412;
        sender.SetRoomWindow(&room);
        sender.SetInRoom(true);
        sender.ApplyRoomChatSettings(0x31, 0);
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            sender.Tick();
    }
    // Nothing sent, and one notice line holding the text.
    bool Refused(const CString& text) const
    {
        // The empty sent list matters as much as the notice: a failed send also leaves one notice
        // line, but there the room window was called.
        return privatePane.lines.size() == 1 && privatePane.lines[0].Find(text) >= 0 && room.sent.empty();
    }

    FakeChat chat;
    FakeChatPreferences preferences;
    RecordingRoomWindow room;
    const ChatProfile& profile;
    RecordingPane publicPane;
    RecordingPane privatePane{kPrivatePaneId};
    // Must stay the last member. Members are built in declaration order, and the sender is given
    // the fakes and panes above it.
    CChatSender sender;
};

// A fresh sender lets the first line go at once: its counter starts here.
constexpr int kFresh = 100;

ChatTarget All() { return {}; }
ChatTarget To(const CString& name, DWORD id, bool whisper = false) { return {name, id, whisper}; }

} // namespace

TEST(ChatSend, RefusalsAndTheirNotices)
{
    struct Case {
        const char* name;
        DWORD viewerId;
        DWORD role;
        bool inRoom;
        DWORD flags;       // room chat settings
        int interval;      // seconds
        int ticks;         // since the room was entered
        ChatTarget target;
        const char16_t* notice;  // null: the line goes
        bool showPane;
    };
    // The order of checks shows in the rows. A guest in a room closed to both guests and non-VIPs
    // (0x20) is told about registering, so that check comes first. A target is looked up only when
    // it has an id, so a name with id 0 goes out as a public line.
    const Case cases[] = {
        {"not in a room", kViewer, kVip2Role, false, 0x31, 0, 50, All(), u"对不起，请选择一个房间进入后才能发言！", true},
        {"no own id", 0, kVip2Role, true, 0x31, 0, 50, All(), u"对不起，请选择一个房间进入后才能发言！", true},
        {"guest in a registered-only room", kGuest, 0, true, 0x21, 0, 50, All(),
         u"对不起本房间被设置为只有注册用户以上才能发言，请", true},
        {"guest in a registered-only VIP-only room", kGuest, 0, true, 0x20, 0, 50, All(),
         u"对不起本房间被设置为只有注册用户以上才能发言，请", true},
        {"guest in an open room", kGuest, 0, true, 0x31, 0, 50, All(), nullptr, false},
        {"plain user in a VIP-only room", kViewer, 0, true, 0x30, 0, 50, All(), u"对不起只有VIP会员和管理员才能发言，立即成为", true},
        {"VIP 1 in a VIP-only room", kViewer, kVip1Role, true, 0x30, 0, 50, All(), nullptr, false},
        {"golden mic in a VIP-only room", kViewer, kGoldenMicRole, true, 0x30, 0, 50, All(), nullptr, false},
        {"plain user right after entering", kViewer, 0, true, 0x31, 3, 0, All(), nullptr, false},
        {"plain user too fast", kViewer, 0, true, 0x31, 30, 5, All(), u"离下次发言还有10秒", true},
        {"plain user on the last tick", kViewer, 0, true, 0x31, 30, 50, All(), u"离下次发言还有1秒", true},
        {"plain user after the interval", kViewer, 0, true, 0x31, 30, 51, All(), nullptr, false},
        {"VIP 1 too fast", kViewer, kVip1Role, true, 0x31, 30, 5, All(), u"离下次发言还有10秒", true},
        {"golden mic too fast", kViewer, kGoldenMicRole, true, 0x31, 30, 5, All(), u"离下次发言还有10秒", true},
        {"VIP 2 is never paced", kViewer, kVip2Role, true, 0x31, 30, 0, All(), nullptr, false},
        {"whisper to a user who left", kViewer, kVip2Role, true, 0x31, 0, 50, To(u"老王", 777, true),
         u"对不起，您私聊的对象已经不在本房间！", true},
        {"whisper to an invisible system manager", kViewer, kVip2Role, true, 0x31, 0, 50, To(u"神", kHiddenSys, true),
         u"对不起，您私聊的对象已经不在本房间！", true},
        {"public line to a user who left", kViewer, kVip2Role, true, 0x31, 0, 50, To(u"老王", 777),
         u"对不起，您聊天的对象已经不在本房间！", false},
        {"public line to a user", kViewer, kVip2Role, true, 0x31, 0, 50, To(u"李四", kPlain), nullptr, false},
        {"named target without id", kViewer, kVip2Role, true, 0x31, 0, 50, To(u"李四", 0), nullptr, false},
    };
    // Five ticks make a second, and the counter must exceed the interval. With 30 seconds, or 150
    // ticks, 5 ticks give 105: 45 remain, and 45 / 5 + 1 shows 10 seconds. At 50 ticks the counter
    // equals 150 and 1 second is shown; at 51 the line goes.
    for (const Case& c : cases) {
        // A new fixture for each row, since a sent line or a notice would change the counts of the
        // next.
        Fixture f;
        f.chat.viewer.id = c.viewerId;
        f.chat.viewer.role = c.role;
        f.sender.SetInRoom(c.inRoom);
        f.sender.ApplyRoomChatSettings(c.flags, c.interval);
        f.Tick(c.ticks);
        const ChatSendOutcome out = f.sender.SendChat(u"你好", kChatKindSay, c.target);
        if (c.notice) {
            EXPECT_TRUE(f.Refused(c.notice)) << c.name;
            EXPECT_FALSE(out.sent) << c.name;
            EXPECT_FALSE(out.emptyInput) << c.name;
            // A refusal asks for the lower pane so that the viewer sees the notice; a public line
            // to a user who left is the exception in the table.
            EXPECT_EQ(out.showPrivatePane, c.showPane) << c.name;
            // A refused line must not restart the counter, or the viewer would wait again for
            // something never said.
            EXPECT_EQ(f.sender.SpeakingCounter(), kFresh + c.ticks) << c.name;
        } else {
            EXPECT_EQ(f.room.sent.size(), 1u) << c.name;
            EXPECT_TRUE(out.sent && out.emptyInput) << c.name;
        }
    }
}

// Compares the whole markup, so the wrapper, fonts and colour are fixed too. The notme wrapper has
// no display:none here, so the notice is visible.
TEST(ChatSend, RefusalLineIsASoftRedNotice)
{
    Fixture f;
    f.sender.SetInRoom(false);
    f.sender.SendChat(u"你好", kChatKindSay, All());
    ASSERT_EQ(f.privatePane.lines.size(), 1u);
    EXPECT_EQ(f.privatePane.lines[0],
              u"<div name=\"notme\"><div class=\"say\"><div style=\" font-family:宋体; font-size:12px;\">"
              u"<font class=\"strong01\" style=\" font-family:宋体; font-size:12px;\">【系统消息】：</font>"
              u"<font style=\" font-family:宋体; font-size:12px; color:#FF6464;\">对不起，请选择一个房间进入后才能发言！"
              u"</font></div></div></div>");
}

TEST(ChatSend, RecordsHandedToTheRoomConnection)
{
    struct Case {
        const char* name;
        CString text;
        int kind;
        ChatTarget target;
        int sentKind;
        DWORD target1, target2;
        const char16_t* line;
    };
    const Case cases[] = {
        {"public to all", u"大家好", kChatKindSay, All(), 257, 0, 0, u"我自己 说： 大家好"},
        {"public to one", u"你好", kChatKindSay, To(u"李四", kPlain), 257, kPlain, 0, u"我自己 对： 李四 说： 你好"},
        {"whisper", u"秘密", kChatKindSay, To(u"张三", kVip, true), 256, kVip, kVip, u"我自己 对： 张三 悄悄地说： 秘密"},
        {"whisper to an invisible VIP 7 the viewer may see", u"嗨", kChatKindSay, To(u"王五", kHiddenVip7, true), 256,
         kHiddenVip7, kHiddenVip7, u"我自己 对： 王五 悄悄地说： 嗨"},
        {"colour bar keeps its marker", u"<number>1<number>", kColourBarKind, All(), 261, 0, 0,
         u"我自己 说： <number>1<number>"},
        {"markup and line breaks become blanks", u"<b>\"a&b\"</b>\r\n\tc", kChatKindSay, All(), 257, 0, 0,
         u"我自己 说：  b  a b  /b    c"},
        {"a chat line is never cut by lines", u"1\n2\n3\n4\n5\n6\n7", kChatKindSay, All(), 257, 0, 0,
         u"我自己 说： 1 2 3 4 5 6 7"},
        {"links are defused", u"看www.x.cn和HTTP://y", kChatKindSay, All(), 257, 0, 0, u"我自己 说： 看 .x.cn和 y"},
        {"filtered words", u"坏话和坏话", kChatKindSay, All(), 257, 0, 0, u"我自己 说： ***和***"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.exFlags = 0x400; // may see invisible VIPs
        // The empty entry must be skipped: an empty search text would match everywhere.
        f.chat.settings.words = {u"坏话", u""};
        f.sender.SendChat(c.text, c.kind, c.target);
        ASSERT_EQ(f.room.sent.size(), 1u) << c.name;
        const RecordingRoomWindow::Sent& s = f.room.sent[0];
        EXPECT_EQ(SentKind(s.record), c.sentKind) << c.name;
        EXPECT_EQ(SentText(s.record), c.line) << c.name;
        // 100 header bytes plus two bytes a unit, with no terminator counted. For 我自己 说： 大家好 that
        // is 100 + 2 * 10 = 120.
        EXPECT_EQ(s.length, 100 + 2 * CString(c.line).GetLength()) << c.name;
        // The length handed over beside the record must equal the one inside it, stored low byte
        // first at offset 2.
        EXPECT_EQ(s.record[2] | (s.record[3] << 8), s.length) << c.name;
        EXPECT_EQ(s.target, c.target1) << c.name;
        EXPECT_EQ(s.target2, c.target2) << c.name;
        // The preferred format is copied byte for byte behind kind and length, so the record
        // carries the viewer's colour and font.
        EXPECT_EQ(std::memcmp(s.record.data() + 4, &f.preferences.format, sizeof(TextFormat)), 0) << c.name;
    }
}

TEST(ChatSend, TemporaryNotice)
{
    struct Case {
        const char* name;
        DWORD role;
        CString text;
        const char16_t* sent;  // null: nothing happens
    };
    // CR and LF give one blank each, hence two between the numbers. The cut to five lines has to
    // come before that, while the breaks can still be counted. Four blanks then separate text and
    // signature: in the markup row the fifth one before －－ comes from the closing >.
    const Case cases[] = {
        {"named signature", kManagerRole, u"今晚开会", u"今晚开会    －－【我自己】(100)发布"},
        {"invisible sender signs with his id", 0x84, u"今晚开会", u"今晚开会    －－(100)发布"},
        {"six lines keep five", kManagerRole, u"1\r\n2\r\n3\r\n4\r\n5\r\n6", u"1  2  3  4  5    －－【我自己】(100)发布"},
        {"markup and links", kManagerRole, u"<a href=\"www.x\">&</a>", u" a href=  .x    /a     －－【我自己】(100)发布"},
        {"no filter on notices", kManagerRole, u"坏话", u"坏话    －－【我自己】(100)发布"},
        {"VIP 2 may not publish", kVip2Role, u"今晚开会", nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.settings.words = {u"坏话"};
        f.chat.viewer.role = c.role;
        // Set in both places, as the fixture does, so that the right to publish and the sender's
        // own entry agree.
        f.chat.users.users[kViewer].role = c.role;
        // Notices need no room entry.
        f.sender.SetInRoom(false);
        const ChatSendOutcome out = f.sender.SendChat(c.text, kChatKindTempNotice, All());
        if (!c.sent) {
            // A missing right is not explained: no record, no notice, and the input is kept.
            EXPECT_TRUE(f.room.sent.empty() && f.privatePane.lines.empty()) << c.name;
            EXPECT_FALSE(out.emptyInput) << c.name;
            continue;
        }
        ASSERT_EQ(f.room.sent.size(), 1u) << c.name;
        EXPECT_EQ(SentKind(f.room.sent[0].record), 266) << c.name;
        EXPECT_EQ(SentText(f.room.sent[0].record), c.sent) << c.name;
        // A notice names the sender himself as its first target.
        EXPECT_EQ(f.room.sent[0].target, kViewer) << c.name;
        EXPECT_EQ(f.room.sent[0].target2, 0u) << c.name;
        EXPECT_TRUE(out.emptyInput) << c.name;
        // Echoed as the viewer's own notice.
        ASSERT_EQ(f.privatePane.lines.size(), 1u) << c.name;
        EXPECT_NE(f.privatePane.lines[0].Find(u"chatview_moment.gif"), -1) << c.name;
        EXPECT_NE(f.privatePane.lines[0].Find(u"color:#FF007E;"), -1) << c.name;
        EXPECT_TRUE(out.showPrivatePane) << c.name;
    }
}

TEST(ChatSend, WireLimitAndFailedSendsKeepTheInput)
{
    // "我自己 说： " is 7 units; 199 more make 206.
    for (int units : {206, 207}) {
        // The constructor repeats one character, so the line is exactly as long as the case says
        // once the 7 leading units are added.
        Fixture f;
        const ChatSendOutcome out = f.sender.SendChat(CString(u'字', units - 7), kChatKindSay, All());
        if (units == 206) {
            ASSERT_EQ(f.room.sent.size(), 1u);
            // 100 + 2 * 206 = 512 is the longest line accepted. One unit more is refused whole
            // rather than cut.
            EXPECT_EQ(f.room.sent[0].length, 512);
            EXPECT_TRUE(out.emptyInput);
            EXPECT_EQ(f.privatePane.lines.size(), 1u); // the echo
        } else {
            EXPECT_TRUE(f.Refused(u"对不起，您发送的内容太长，没有发出，请删减后再发送！"));
            EXPECT_FALSE(out.sent || out.emptyInput);
        }
    }
    Fixture f;
    // The window is called and records the attempt, but reports failure. This must end like a
    // refusal for the viewer: a notice instead of the echo, and the input kept.
    f.room.sendResult = false;
    // Role 0 makes the viewer subject to pacing. With the fixture's VIP 2 the counter would stay
    // put anyway and the check on it would prove nothing.
    f.chat.viewer.role = 0;
    f.sender.ApplyRoomChatSettings(0x31, 1);
    f.Tick(20);
    const ChatSendOutcome out = f.sender.SendChat(u"你好", kChatKindSay, All());
    EXPECT_EQ(f.room.sent.size(), 1u);
    ASSERT_EQ(f.privatePane.lines.size(), 1u);
    EXPECT_NE(f.privatePane.lines[0].Find(u"对不起，您的发言没有发出，请稍后再试！"), -1);
    EXPECT_FALSE(out.sent || out.emptyInput);
    // A line that did not leave does not hold back the next one.
    EXPECT_EQ(f.sender.SpeakingCounter(), kFresh + 20);

    Fixture g;
    // Without a room window the call ends quietly, with neither a notice nor an echo.
    g.sender.SetRoomWindow(nullptr);
    const ChatSendOutcome none = g.sender.SendChat(u"你好", kChatKindSay, All());
    EXPECT_FALSE(none.sent || none.emptyInput);
    EXPECT_TRUE(g.privatePane.lines.empty());
}

TEST(ChatSend, SpeakingCounterRestartsOnlyWhenALineLeaves)
{
    Fixture f;
    f.chat.viewer.role = 0;
    f.sender.ApplyRoomChatSettings(0x31, 1);
    f.Tick(10);
    // This whisper fails on its target, after the interval check has passed, and still leaves the
    // counter at 110.
    f.sender.SendChat(u"你好", kChatKindSay, To(u"老王", 777, true));
    EXPECT_EQ(f.sender.SpeakingCounter(), kFresh + 10);
    f.sender.SendChat(u"你好", kChatKindSay, All());
    EXPECT_EQ(f.sender.SpeakingCounter(), 0);
    // The counter stops at 10000, so a long silence can't make it overflow.
    f.Tick(20000);
    EXPECT_EQ(f.sender.SpeakingCounter(), 10000);

    // An exempt viewer's counter is left alone.
    Fixture g;
    g.Tick(3);
    g.sender.SendChat(u"你好", kChatKindSay, All());
    EXPECT_EQ(g.sender.SpeakingCounter(), kFresh + 3);
}

TEST(ChatSend, RoomChatSettings)
{
    struct Case {
        DWORD flags;
        int seconds;
        DWORD role;
        int ticks;
        bool goes;
    };
    const Case cases[] = {
        {0x31, 0, 0, 1, true},   // open room, no interval
        {0x30, 9, kVip1Role, 1, true},  // VIP-only: no interval kept
        {0x11, 22, 0, 10, false},       // interval 110 ticks, the fresh 100 counted
        {0x11, 22, 0, 11, true},
        {0x01, 0, 0, 1, true},          // registered-only, registered viewer
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.role = c.role;
        f.sender.ApplyRoomChatSettings(c.flags, c.seconds);
        f.Tick(c.ticks);
        f.sender.SendChat(u"你好", kChatKindSay, All());
        EXPECT_EQ(f.room.sent.size(), c.goes ? 1u : 0u) << c.flags << " " << c.ticks;
    }
}

TEST(ChatSend, EchoByKind)
{
    // Public and private lines come back into the lower pane at once.
    for (bool whisper : {false, true}) {
        Fixture f;
        const ChatSendOutcome out = f.sender.SendChat(u"嗨", kChatKindSay, To(u"张三", kVip, whisper));
        // The viewer's own line goes to the lower pane even when it is public, so the upper pane
        // must stay empty.
        ASSERT_EQ(f.privatePane.lines.size(), 1u);
        EXPECT_TRUE(f.publicPane.lines.empty());
        EXPECT_NE(f.privatePane.lines[0].Find(whisper ? u"悄悄的说" : u"张三"), -1);
        EXPECT_TRUE(out.showPrivatePane);
    }
    // A colour bar goes round through the room window.
    Fixture f;
    f.sender.SendChat(u"<number>1<number>", kColourBarKind, To(u"李四", kPlain));
    ASSERT_EQ(f.room.roomChats.size(), 1u);
    // The echo is a queued record like those received from others, with the viewer as sender, and
    // is handed to the window instead of being written to a pane here.
    const QueuedChatRecord& bar = f.room.roomChats[0];
    EXPECT_EQ(bar.kind, 261);
    EXPECT_EQ(bar.targetId, LONG(kPlain));
    EXPECT_EQ(bar.senderId, LONG(kViewer));
    EXPECT_EQ(GetChatText(bar), u"我自己 对： 李四 说： <number>1<number>");
    EXPECT_TRUE(f.privatePane.lines.empty());

    // A gift show goes to the room window; other kinds have no echo.
    Fixture g;
    BYTE gift[80];
    // Each byte differs from the others, so a payload copied from the wrong offset is noticed.
    for (int i = 0; i < 80; ++i)
        gift[i] = static_cast<BYTE>(i);
    ChatSendRecord record;
    SetChatPayload(record, 271, nullptr, gift, sizeof(gift));
    // Sends a finished record directly, without the text steps of SendChat. The echo is chosen by
    // the record's kind: 271 reaches the window's gift list.
    EXPECT_TRUE(g.sender.SendChatRecord(record, 0, 0).sent);
    ASSERT_EQ(g.room.gifts.size(), 1u);
    EXPECT_EQ(std::memcmp(g.room.gifts[0].data(), gift, kGiftShowRecordSize), 0);
    // The record is reused, so kind, length and payload must all be set anew.
    SetChatPayload(record, 268, nullptr, gift, 12);
    EXPECT_TRUE(g.sender.SendChatRecord(record, kVip, kVip).sent);
    EXPECT_TRUE(g.privatePane.lines.empty() && g.room.roomChats.empty());
}

TEST(ChatSend, ChatBarEchoesIntoItsPaneAndOpensNothing)
{
    Fixture f(true);
    const ChatSendOutcome out = f.sender.SendChat(u"嗨", kChatKindSay, To(u"张三", kVip, true));
    EXPECT_TRUE(out.sent);
    // The bar has no second pane to open, so it does not ask for one, neither after a whisper nor
    // after the refusal below. In the view both would ask.
    EXPECT_FALSE(out.showPrivatePane);
    EXPECT_EQ(f.publicPane.lines.size(), 1u);
    f.sender.SetInRoom(false);
    // The refusal still writes its notice into the bar's one pane, which makes the second line.
    EXPECT_FALSE(f.sender.SendChat(u"嗨", kChatKindSay, All()).showPrivatePane);
    EXPECT_EQ(f.publicPane.lines.size(), 2u);
}

TEST(ChatSend, LengthLimitNotice)
{
    struct Case {
        DWORD id;
        DWORD role;
        int limit;
        const char16_t* notice;
        const char16_t* message;
    };
    // The answer depends on who is typing. A guest gets a notice line in the pane, a registered
    // user without VIP gets a message through the room window, and VIP 1 gets nothing.
    const Case cases[] = {
        {kGuest, 0, 10, u"用户只能发送10个文字，请", nullptr},
        {kViewer, 0, 20, nullptr, u"内容过长,非vip用户只能发送20个文字，立即成为vip！"},
        {kViewer, kVip1Role, 150, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.id = c.id;
        f.chat.viewer.role = c.role;
        EXPECT_EQ(f.sender.InputLimit(), c.limit);
        // CheckLength takes no text and measures none: the caller decides when the limit was hit.
        const ChatSendOutcome out = f.sender.CheckLength();
        ASSERT_EQ(f.privatePane.lines.size(), c.notice ? 1u : 0u) << c.limit;
        if (c.notice)
            EXPECT_NE(f.privatePane.lines[0].Find(c.notice), -1);
        // Only the notice line needs the lower pane; the message goes through the window.
        EXPECT_EQ(out.showPrivatePane, c.notice != nullptr);
        ASSERT_EQ(f.room.messages.size(), c.message ? 1u : 0u) << c.limit;
        if (c.message) {
            EXPECT_EQ(f.room.messages[0].text, c.message);
            EXPECT_EQ(f.room.messages[0].kind, 505);
        }
    }
    Fixture f;
    f.chat.viewer.id = kGuest;
    // Without a window even the guest's notice, which would go to the pane, is left out.
    f.sender.SetRoomWindow(nullptr);
    f.sender.CheckLength();
    EXPECT_TRUE(f.privatePane.lines.empty());
}
