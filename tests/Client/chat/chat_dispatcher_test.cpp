/*
 * Drives the chat dispatcher with hand-made queued records and looks at what comes out: lines in
 * the upper or lower pane, messages and state changes at the room window, and automatic replies
 * sent back. Each test builds a Fixture, sets filters, reply status or own state on it, and
 * dispatches through OnChatMessage. The dispatcher answers through the Fixture's sender, so a
 * reply shows up both as a sent record and as an echo line. Kinds that carry commands hold LONG
 * fields instead of text, and the user they name is checked against the record's sender.
 */
#include "chat_dispatcher.h"

#include "fake_chat_context.h"
#include "recording_pane.h"
#include "cstring_print.h"
#include "recording_room_window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The ranks noted here hold because the Fixture gives these ids matching role bits. kAbsent is
// left out of its user table, which makes it the sender who is not in the room.
enum User : DWORD {
    kViewer = 100,
    kVip = 200,       // VIP 1
    kPlain = 300,     // no rank
    kOwner = 400,     // room owner
    kHiddenOwner = 410,
    kManager = 500,   // room manager
    kAbsent = 900,
};

// Packs the text the way a sender does and then wraps it for the queue, so the dispatcher sees the
// real record layout. Target 0 addresses everyone.
QueuedChatRecord Record(int kind, LONG target, LONG sender, const CString& text = u"")
{
    ChatSendRecord sent;
    SetChatText(sent, static_cast<WORD>(kind), nullptr, text);
    return MakeQueuedChatRecord(sent, target, sender);
}

// Same path for commands: the body is the given LONGs and its size follows their number. Leaving
// one out therefore makes a body that is too short.
QueuedChatRecord BodyRecord(int kind, LONG target, LONG sender, std::initializer_list<LONG> fields)
{
    std::vector<LONG> values(fields);
    ChatSendRecord sent;
    SetChatPayload(sent, static_cast<WORD>(kind), nullptr, values.data(), values.size() * sizeof(LONG));
    return MakeQueuedChatRecord(sent, target, sender);
}

// One complete dispatcher with its surroundings. Members are built in the order of declaration, so
// panes, sender and dispatcher must stay below the objects they are given. With bar set both pane
// pointers lead to publicPane, which then carries the private pane's id, and privatePane stays
// unused.
struct Fixture {
    explicit Fixture(bool bar = false)
        : profile(bar ? ChatBarProfile() : ChatViewProfile()),
          publicPane(bar ? kPrivatePaneId : kPublicPaneId),
          panes{&publicPane, bar ? &publicPane : &privatePane},
          sender(profile, chat.context, chat.state, preferences, panes),
          dispatcher(profile, chat.context, chat.state, preferences, panes, sender)
    {
        // The second value is the role: 0x2 is VIP 1, 0x8 a room manager, 0x200000 the room owner.
        // The hidden owner has further bits beside the owner's. The markup in one owner's name is
        // there to see it escaped in system lines.
        chat.users.users = {
            {kViewer, {u"我自己", 0x2, 0}}, {kVip, {u"张三", 0x2, 0}},         {kPlain, {u"李四", 0, 0}},
            {kOwner, {u"房主<b>", 0x200000, 0}}, {kHiddenOwner, {u"隐身", 0x200084, 0}},
            {kManager, {u"管理", 0x8, 0}},
        };
        // Number 1 has a picture, which the colour bar text of the filter test refers to.
        chat.settings.colorBars = {u"", u"<img src=\"colorbar\\1.gif\"/>"};
        // Sender and dispatcher each keep their own window pointer. Clearing the dispatcher's in a
        // test leaves the sender connected.
        sender.SetRoomWindow(&room);
        sender.SetInRoom(true);
        dispatcher.SetRoomWindow(&room);
    }
    // Message 0 is the one that carries a queued chat record.
    ChatDispatchResult Dispatch(const QueuedChatRecord& record) { return dispatcher.OnChatMessage(0, &record); }
    size_t Lines() const { return publicPane.lines.size() + privatePane.lines.size(); }

    FakeChat chat;
    FakeChatPreferences preferences;
    RecordingRoomWindow room;
    const ChatProfile& profile;
    RecordingPane publicPane;
    RecordingPane privatePane{kPrivatePaneId};
    ChatPanes panes;
    CChatSender sender;
    CChatDispatcher dispatcher;
};

} // namespace

TEST(ChatDispatch, SayKindsFollowTheFilters)
{
    // kUpper is the public pane and kLower the private one; kNone expects no line in either.
    enum Pane { kNone, kUpper, kLower };
    struct Case {
        const char* name;
        int kind;
        LONG target;
        // The first two switch lines on, the third switches them off, so 1, 1, 0 lets everything
        // through.
        int privateShown, publicShown, colourBarsHidden;
        bool blocked;
        Pane pane;
        int result;
        bool showPrivate;
    };
    // A public line addressed to the viewer moves to the lower pane. A colour bar needs both its
    // own filter and the public one open. A blocked reply still returns 1 though no line appears,
    // whereas a filtered line returns 0.
    const Case cases[] = {
        {"whisper", 256, kViewer, 1, 1, 0, false, kLower, 1, true},
        {"whisper hidden", 256, kViewer, 0, 1, 0, false, kNone, 0, false},
        {"public to all", 257, 0, 1, 1, 0, false, kUpper, 1, false},
        {"public to another", 257, kPlain, 1, 1, 0, false, kUpper, 1, false},
        {"public to the viewer", 257, kViewer, 1, 1, 0, false, kLower, 1, true},
        {"public hidden", 257, 0, 1, 0, 0, false, kNone, 0, false},
        {"public line ignores the private filter", 257, 0, 0, 1, 0, false, kUpper, 1, false},
        {"colour bar", 261, 0, 1, 1, 0, false, kUpper, 1, false},
        {"colour bar hidden", 261, 0, 1, 1, 1, false, kNone, 0, false},
        {"colour bar without public", 261, 0, 1, 0, 0, false, kNone, 0, false},
        {"public reply to all", 269, 0, 1, 1, 0, false, kUpper, 1, false},
        {"public reply to the viewer", 269, kViewer, 1, 1, 0, false, kLower, 1, true},
        {"public reply blocked", 269, kViewer, 1, 1, 0, true, kNone, 1, false},
        {"public reply hidden", 269, 0, 1, 0, 0, false, kNone, 0, false},
        {"private reply", 270, kViewer, 1, 1, 0, false, kLower, 1, true},
        {"private reply blocked", 270, kViewer, 1, 1, 0, true, kNone, 1, false},
        {"private reply hidden", 270, kViewer, 0, 1, 0, false, kNone, 0, false},
        {"kind 272 ignores the filters", 272, 0, 0, 0, 1, false, kLower, 1, true},
    };
    for (const Case& c : cases) {
        // A fresh Fixture per case keeps lines and blocked senders from reaching the next one.
        Fixture f;
        f.preferences.privateShown = c.privateShown;
        f.preferences.publicShown = c.publicShown;
        f.preferences.colourBarsHidden = c.colourBarsHidden;
        // kVip is the sender of every record in this table, so the block hits the record sent
        // below.
        if (c.blocked)
            f.dispatcher.BlockAutoReply(kVip);
        // A colour bar names its picture by the number between two marks; plain text would not
        // name one.
        const CString text = c.kind == 261 ? u"张三 说： <number>1<number>" : u"张三 说： 你好";
        const ChatDispatchResult r = f.Dispatch(Record(c.kind, c.target, kVip, text));
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.showPrivatePane, c.showPrivate) << c.name;
        EXPECT_EQ(f.publicPane.lines.size(), c.pane == kUpper ? 1u : 0u) << c.name;
        EXPECT_EQ(f.privatePane.lines.size(), c.pane == kLower ? 1u : 0u) << c.name;
        // Several of these lines address the viewer, yet without a reply status nothing may go
        // back to the room.
        EXPECT_TRUE(f.room.sent.empty()) << c.name;
    }
}

TEST(ChatDispatch, MessagesAndKindsWithoutARow)
{
    Fixture f;
    // Message 0 without a record is refused with 0.
    EXPECT_EQ(f.dispatcher.OnChatMessage(0, nullptr).result, 0);
    const QueuedChatRecord record = Record(257, 0, kVip, u"张三 说： 你好");
    EXPECT_EQ(f.dispatcher.OnChatMessage(3, &record).result, 0);
    // The low word decides: 0x10000 | 3 is still message 3 and is ignored just like the plain 3.
    EXPECT_EQ(f.dispatcher.OnChatMessage(0x10000 | 3, &record).result, 0);
    // Kinds with no handler, taken from below, between and above the handled ones. None may leave
    // a line.
    for (int kind : {0, 255, 258, 259, 260, 262, 263, 264, 267, 274, 0xFFFF})
        EXPECT_EQ(f.Dispatch(Record(kind, 0, kVip, u"x")).result, 0) << kind;
    EXPECT_EQ(f.Lines(), 0u);
    // The high word of another message does not make it a chat record.
    EXPECT_EQ(f.dispatcher.OnChatMessage(0x20000, &record).result, 1);
    EXPECT_EQ(f.publicPane.lines.size(), 1u);
}

TEST(ChatDispatch, ArrivalsAndDeparturesGoToTheEnterLeaveLines)
{
    // Writes down each call as four numbers, pane id, user, leaving and fromUserList, so that a
    // whole sequence can be compared at once.
    struct Lines : IChatArrivalLines {
        void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord& user, int leaving, int fromUserList) override
        {
            calls.push_back({pane.PaneId(), user.userId, leaving, fromUserList});
        }
        std::vector<std::vector<int>> calls;
    };
    // The same records go through both profiles; the pane the lines are written to is what
    // differs.
    for (bool bar : {false, true}) {
        Fixture f(bar);
        Lines lines;
        f.dispatcher.SetArrivalLines(&lines);
        RoomUserRecord user = {};
        user.userId = kPlain;
        // Low word 1 is an arrival and 2 a departure. The high word 3 is handed on as fromUserList
        // for the arrival, but the departure passes 0, as the expected calls show.
        EXPECT_EQ(f.dispatcher.OnChatMessage(0x30001, &user).result, 1);
        EXPECT_EQ(f.dispatcher.OnChatMessage(0x30002, &user).result, 1);
        // A missing user returns 0 and must add no call to the two recorded before.
        EXPECT_EQ(f.dispatcher.OnChatMessage(1, nullptr).result, 0);
        const int pane = bar ? kPrivatePaneId : kPublicPaneId;
        const std::vector<std::vector<int>> expected = {{pane, int(kPlain), 0, 3}, {pane, int(kPlain), 1, 0}};
        EXPECT_EQ(lines.calls, expected) << bar;
    }
}

TEST(ChatDispatch, AutoReplyByStatus)
{
    // Two saved answers: 1 and 2 pick them, 3 the custom one, 4 none.
    struct Case {
        int status;
        const char16_t* sent;
    };
    // Status 0 and the unknown values 4 and -1 send nothing, but the received line is still shown.
    const Case cases[] = {
        {0, nullptr},
        {1, u"我自己 对： 张三 悄悄地说： 外出就餐，稍后联系您"},
        {2, u"我自己 对： 张三 悄悄地说： 工作中，请勿打扰"},
        {3, u"我自己 对： 张三 悄悄地说： 自定义回复"},
        {4, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        // A whisper and a public line addressed to the viewer are both answered, and the answer is
        // a whisper either way.
        for (int kind : {256, 257}) {
            Fixture f;
            f.preferences.replyStatus = c.status;
            // Four different bytes, so the check of the sent record can tell them apart: the
            // lowest one, 0x33, is the one expected at index 4.
            f.preferences.format.color = 0x00112233;
            const ChatDispatchResult r = f.Dispatch(Record(kind, kViewer, kVip, u"张三 对： 我自己 说： 在吗"));
            EXPECT_EQ(r.result, 1);
            EXPECT_TRUE(r.showPrivatePane);
            if (!c.sent) {
                EXPECT_TRUE(f.room.sent.empty()) << c.status;
                EXPECT_EQ(f.privatePane.lines.size(), 1u) << c.status;
                continue;
            }
            // Must stop here on failure, because the next line takes the first sent record.
            ASSERT_EQ(f.room.sent.size(), 1u) << c.status << " " << kind;
            const RecordingRoomWindow::Sent& s = f.room.sent[0];
            // Kind 270 marks an automatic reply. Such lines are not answered in turn, otherwise
            // two clients that both reply automatically would go on forever.
            EXPECT_EQ(SentKind(s.record), 270);
            EXPECT_EQ(SentText(s.record), c.sent) << c.status;
            // The text counts two bytes a character on top of 100. The custom reply line has 21
            // characters, which gives 142.
            EXPECT_EQ(s.length, 100 + 2 * CString(c.sent).GetLength());
            // Both target fields name the sender of the received line, so the reply goes back to
            // him alone.
            EXPECT_EQ(s.target, DWORD(kVip));
            EXPECT_EQ(s.target2, DWORD(kVip));
            EXPECT_EQ(s.record[4], 0x33); // the viewer's chat font
            // The received line, then the echo of the reply.
            EXPECT_EQ(f.privatePane.lines.size(), 2u) << c.status;
        }
    }
}

TEST(ChatDispatch, AutoReplyOnlyAfterAShownWhisperFromSomeoneInTheRoom)
{
    struct Case {
        const char* name;
        int kind;
        LONG target;
        LONG sender;
        bool replies;
    };
    // Each case but the first lacks one condition: a line that is shown, a sender in the room, the
    // viewer as target, or a kind other than an automatic reply.
    const Case cases[] = {
        {"whisper from a VIP", 256, kViewer, kVip, true},
        {"whisper from an unranked user is not shown", 256, kViewer, kPlain, false},
        {"whisper from a user not in the room", 256, kViewer, kAbsent, false},
        {"public line to another user", 257, kPlain, kVip, false},
        {"public line to all", 257, 0, kVip, false},
        {"automatic replies are not answered", 270, kViewer, kVip, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.preferences.replyStatus = 1;
        f.Dispatch(Record(c.kind, c.target, c.sender, u"张三 对： 我自己 悄悄地说： 在吗"));
        EXPECT_EQ(f.room.sent.size(), c.replies ? 1u : 0u) << c.name;
    }
    Fixture f;
    f.preferences.replyStatus = 1;
    // The sender still has its window here, so the missing reply shows that the dispatcher looks
    // at its own pointer first.
    f.dispatcher.SetRoomWindow(nullptr);
    f.Dispatch(Record(256, kViewer, kVip, u"张三 对： 我自己 悄悄地说： 在吗"));
    EXPECT_TRUE(f.room.sent.empty());
}

TEST(ChatDispatch, AutoReplyIsMadeFitToSend)
{
    struct Case {
        const char16_t* answer;
        const char16_t* sent;
    };
    const Case cases[] = {
        {u"看WWW.x.com和http://y", u"看 .x.com和 y"},
        {u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng", u"a\r\nb\r\nc\r\nd\r\ne"},
        // A bare line feed keeps the character in front of it.
        {u"a\nb\nc\nd\nef\ng", u"a\nb\nc\nd\nef"},
        {u"结束\r\n\r\n", u"结束"},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Status 3 picks the custom answer, the one text a case can set freely.
        f.preferences.replyStatus = 3;
        f.preferences.customReply = c.answer;
        f.Dispatch(Record(256, kViewer, kVip, u"张三 对： 我自己 悄悄地说： 在吗"));
        ASSERT_EQ(f.room.sent.size(), 1u);
        EXPECT_EQ(SentText(f.room.sent[0].record), CString(u"我自己 对： 张三 悄悄地说： ") + c.sent);
    }
}

TEST(ChatDispatch, BlockedRepliesUntilTheSenderLeaves)
{
    Fixture f;
    // Blocks are counted. After two blocks the first release leaves one standing and the reply
    // stays hidden; the second clears it, and the third has nothing left to release.
    f.dispatcher.BlockAutoReply(kVip);
    f.dispatcher.BlockAutoReply(kVip);
    const QueuedChatRecord reply = Record(270, kViewer, kVip, u"张三 对： 我自己 悄悄地说： 忙");
    // A blocked reply counts as handled and returns 1, so the empty pane is the sign of the block.
    EXPECT_EQ(f.Dispatch(reply).result, 1);
    f.dispatcher.UnblockAutoReply(kVip);
    f.Dispatch(reply);
    EXPECT_TRUE(f.privatePane.lines.empty());
    f.dispatcher.UnblockAutoReply(kVip);
    f.dispatcher.UnblockAutoReply(kVip);
    f.Dispatch(reply);
    EXPECT_EQ(f.privatePane.lines.size(), 1u);
}

TEST(ChatDispatch, SendersAreChecked)
{
    struct Case {
        const char* name;
        QueuedChatRecord record;
        int result;
        size_t lines;
        size_t messages;
    };
    // The first body field, or for a notice the target, names the acting user and must match the
    // record's sender. A manager change is also taken from sender 0, the room server; from anyone
    // else it needs an owner who is in the room and names himself. The last case has two LONGs
    // where a mic command needs three.
    const Case cases[] = {
        {"notice by its author", Record(266, kManager, kManager, u"通知"), 1, 1, 0},
        {"notice naming another author", Record(266, kManager, kPlain, u"通知"), 0, 0, 0},
        {"notice without a sender", Record(266, kManager, 0, u"通知"), 0, 0, 0},
        {"mic request by the user named", BodyRecord(268, kViewer, kVip, {kVip, 3, 0}), 1, 1, 0},
        {"mic request naming another user", BodyRecord(268, kViewer, kPlain, {kVip, 3, 0}), 0, 0, 0},
        {"mic answer naming another user", BodyRecord(268, kViewer, kPlain, {kVip, 1, 1}), 0, 0, 0},
        {"card game by the user named", BodyRecord(273, kViewer, kVip, {kVip, 0, 0}), 0, 1, 0},
        {"card game naming another user", BodyRecord(273, kViewer, kPlain, {kVip, 0, 0}), 0, 0, 0},
        {"manager change by the room server", BodyRecord(265, kViewer, 0, {kOwner, 0}), 1, 0, 1},
        {"manager change by the owner", BodyRecord(265, kViewer, kOwner, {kOwner, 0}), 1, 0, 1},
        {"manager change by a manager naming himself", BodyRecord(265, kViewer, kManager, {kManager, 0}), 0, 0, 0},
        {"manager change by a user naming the owner", BodyRecord(265, kViewer, kPlain, {kOwner, 0}), 0, 0, 0},
        {"manager change by an owner who left", BodyRecord(265, kViewer, kAbsent, {kAbsent, 0}), 0, 0, 0},
        {"short command body", BodyRecord(268, kViewer, kVip, {kVip, 3}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.Dispatch(c.record).result, c.result) << c.name;
        // A card game returns 0 whether it is accepted or dropped, so the line count is what tells
        // the two apart.
        EXPECT_EQ(f.Lines(), c.lines) << c.name;
        EXPECT_EQ(f.room.messages.size(), c.messages) << c.name;
        // A dropped command must not have touched the room either, neither a manager flag nor a
        // mic state.
        if (c.result == 0)
            EXPECT_TRUE(f.room.managerFlags.empty() && f.room.micStates.empty()) << c.name;
    }
}

TEST(ChatDispatch, TemporaryNoticeNeedsARankedAuthorInTheRoom)
{
    struct Case {
        LONG author;
        bool roomWindow;
        size_t lines;
    };
    // Being in the room is not enough: the VIP is there and his notice is still dropped. Sender 0
    // gets no exception here, unlike for a manager change.
    const Case cases[] = {{kManager, true, 1}, {kPlain, true, 0}, {kVip, true, 0},
                          {kAbsent, true, 0},  {0, true, 0},      {kManager, false, 0}};
    for (const Case& c : cases) {
        Fixture f;
        // Notices use a window pointer of their own. Clearing it stops the line even for the
        // manager, while the other room pointer stays set.
        if (!c.roomWindow)
            f.dispatcher.SetNoticeRoomWindow(nullptr);
        const ChatDispatchResult r = f.Dispatch(Record(266, c.author, c.author, u"今晚八点开会    －－【管理】(500)发布"));
        // The result is 1 for dropped notices too; the line and the request to show the pane are
        // what depend on the author.
        EXPECT_EQ(r.result, 1) << c.author;
        EXPECT_EQ(f.privatePane.lines.size(), c.lines) << c.author;
        EXPECT_EQ(r.showPrivatePane, c.lines == 1) << c.author;
    }
}

TEST(ChatDispatch, PrivateMicCommands)
{
    using Mic = std::vector<std::pair<int, DWORD>>;
    const CString who = u"张三(200)";
    struct Case {
        LONG operation;
        LONG value;
        DWORD ownState;
        const char16_t* notice;   // a fragment of the notice line
        const char16_t* message;  // the system line
        Mic mic;
        bool watcher;
    };
    // Operation 0 asks and gives a notice if the viewer holds the private mic seat. Operation 1
    // answers it: value 1 sets mic state 0, value 0 sets state 3, and value 2 is ignored.
    // Operation 2 stops whatever its value, so 7 serves as well. Operations 3 and 4 are the
    // invitation to watch and its answer, and 5 is unknown.
    const Case cases[] = {
        {0, 0, kOwnPrivateMicSeat, u"张三(200)申请与您私麦连接，", nullptr, {}, false},
        {0, 0, 0, nullptr, nullptr, {}, false},
        {1, 1, 0, nullptr, u"张三(200)同意与您连接私麦", {{0, kVip}}, false},
        {1, 0, 0, nullptr, u"张三(200)拒绝了您的私麦申请", {{3, kVip}}, false},
        {1, 2, 0, nullptr, nullptr, {}, false},
        {2, 7, 0, nullptr, u"张三(200)停止了与您的私麦连接", {{3, kVip}}, false},
        {3, 0, 0, u"张三(200)邀请您观看私麦，", nullptr, {}, false},
        {4, 1, 0, nullptr, u"张三(200)同意观看您的私麦", {}, true},
        {4, 0, 0, nullptr, u"张三(200)拒绝观看您的私麦", {}, false},
        {5, 0, 0, nullptr, nullptr, {}, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.preferences.ownState = c.ownState;
        const ChatDispatchResult r = f.Dispatch(BodyRecord(268, kViewer, kVip, {kVip, c.operation, c.value}));
        const std::string name = std::to_string(c.operation) + "/" + std::to_string(c.value);
        // Even an unknown operation or value returns 1 and asks for the private pane, provided the
        // sender check has passed.
        EXPECT_EQ(r.result, 1) << name;
        EXPECT_TRUE(r.showPrivatePane) << name;
        // Asserted, as the fragment search below takes the first line.
        ASSERT_EQ(f.privatePane.lines.size(), c.notice ? 1u : 0u) << name;
        if (c.notice)
            EXPECT_NE(f.privatePane.lines[0].Find(c.notice), -1) << name;
        ASSERT_EQ(f.room.messages.size(), c.message ? 1u : 0u) << name;
        if (c.message) {
            EXPECT_EQ(f.room.messages[0].text, c.message) << name;
            EXPECT_EQ(f.room.messages[0].kind, -1) << name;
        }
        EXPECT_EQ(f.room.micStates, c.mic) << name;
        // Agreeing to watch adds the sender to the watchers; refusing, or any other operation,
        // leaves the list empty.
        EXPECT_EQ(f.room.watchers, c.watcher ? std::vector<DWORD>{kVip} : std::vector<DWORD>{}) << name;
    }
}

TEST(ChatDispatch, PrivateMicNoticeLineAndItsLinks)
{
    Fixture f;
    // Without the seat the request would be dropped silently and there would be no line to
    // compare.
    f.preferences.ownState = kOwnPrivateMicSeat;
    f.Dispatch(BodyRecord(268, kViewer, kVip, {kVip, 0, 0}));
    ASSERT_EQ(f.privatePane.lines.size(), 1u);
    // The line is compared whole because its links call the host by name through window.external.
    // The first argument is the asking user's id, 200.
    const CString expected =
        u"<div name=\"notme\"><div class=\"say\"><div style=\" font-family:宋体; font-size:12px;\">"
        u"<font class=\"strong01\" style=\" font-family:宋体; font-size:12px;\">【系统消息】：</font>"
        u"<font style=\" font-family:宋体; font-size:12px; color:#FF4128;\">张三(200)申请与您私麦连接，"
        u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" "
        u"onclick=\"window.external.Allow('200', '0')\">同意</span>或"
        u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" "
        u"onclick=\"window.external.Refuse('200', '0')\">拒绝</span></font></div></div></div>";
    EXPECT_EQ(f.privatePane.lines[0], expected);
}

TEST(ChatDispatch, WatchersAreKeptOnceAndOnlyForUsersInTheRoom)
{
    Fixture f;
    const QueuedChatRecord agree = BodyRecord(268, kViewer, kVip, {kVip, 4, 1});
    f.Dispatch(agree);
    // The same answer twice must leave one entry, not two.
    f.Dispatch(agree);
    EXPECT_EQ(f.room.watchers, std::vector<DWORD>{kVip});
    // The agreeing user left before his answer was handled.
    Fixture g;
    // Removed from the user table after the record was made. The answer then adds no watcher and
    // no system line.
    g.chat.users.users.erase(kVip);
    g.Dispatch(agree);
    EXPECT_TRUE(g.room.watchers.empty());
    EXPECT_TRUE(g.room.messages.empty());
}

TEST(ChatDispatch, MicCommandsWithoutARoomWindowOnlyShowThePane)
{
    Fixture f;
    f.dispatcher.SetRoomWindow(nullptr);
    // An agreed connection would normally set a mic state and write a system line; both go to the
    // room window, so nothing is left but the pane request.
    const ChatDispatchResult r = f.Dispatch(BodyRecord(268, kViewer, kVip, {kVip, 1, 1}));
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(r.showPrivatePane);
    EXPECT_TRUE(f.room.micStates.empty() && f.room.messages.empty());
}

TEST(ChatDispatch, CardGameCommands)
{
    struct Case {
        LONG operation;
        LONG value;
        bool notice;
        const char16_t* message;
    };
    // The answer values run opposite to those of the private mic: here 1 refuses and 0 agrees. The
    // invitation ignores its value, 5 in this case, and an unknown value or operation gives no
    // output.
    const Case cases[] = {
        {0, 5, true, nullptr},
        {1, 1, false, u"张三(200)拒绝您一起斗地主的邀请"},
        {1, 0, false, u"张三(200)同意您一起斗地主的邀请"},
        {1, 2, false, nullptr},
        {2, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        const ChatDispatchResult r = f.Dispatch(BodyRecord(273, kViewer, kVip, {kVip, c.operation, c.value}));
        // Result 0 and no pane request hold for accepted card game commands as well, unlike the
        // mic commands.
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.showPrivatePane);
        ASSERT_EQ(f.privatePane.lines.size(), c.notice ? 1u : 0u);
        if (c.notice)
            EXPECT_NE(f.privatePane.lines[0].Find(u"张三(200)邀请与您一起斗地主，"), -1);
        ASSERT_EQ(f.room.messages.size(), c.message ? 1u : 0u);
        if (c.message)
            EXPECT_EQ(f.room.messages[0].text, c.message);
    }
}

TEST(ChatDispatch, ManagerChange)
{
    struct Case {
        LONG owner;
        LONG flag;
        const char16_t* message;
        int mark;
    };
    // Flag 0 grants the right and gives mark 1; other values, 3 included, take it away and give
    // mark 2. A hidden owner and one who is not in the room are not named. The visible owner's
    // name is escaped, so <b> reads &lt;b&gt; in the line.
    const Case cases[] = {
        {kOwner, 0, u"您被房主房主&lt;b&gt;(400)添加了房间管理员权限", 1},
        {kOwner, 1, u"您被房主房主&lt;b&gt;(400)取消了房间管理员权限", 2},
        {kHiddenOwner, 0, u"您被房主添加了房间管理员权限", 1},
        {kAbsent, 3, u"您被房主取消了房间管理员权限", 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Sender 0 is the room server. That lets the case with the absent owner through, which the
        // sender check refuses when the absent owner sends it himself.
        const ChatDispatchResult r = f.Dispatch(BodyRecord(265, kViewer, 0, {c.owner, c.flag}));
        EXPECT_EQ(r.result, 1);
        EXPECT_TRUE(r.showPrivatePane);
        ASSERT_EQ(f.room.messages.size(), 1u);
        EXPECT_EQ(f.room.messages[0].text, c.message);
        EXPECT_EQ(f.room.messages[0].kind, -1);
        // The mark is set on the viewer, the target of the record, and not on the owner named in
        // the body.
        EXPECT_EQ(f.room.managerFlags, (std::vector<std::pair<DWORD, int>>{{kViewer, c.mark}}));
    }
    Fixture f;
    // With no room window the change is still handled and the pane requested, but neither line nor
    // mark has anywhere to go.
    f.dispatcher.SetRoomWindow(nullptr);
    const ChatDispatchResult r = f.Dispatch(BodyRecord(265, kViewer, 0, {kOwner, 0}));
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(r.showPrivatePane);
    EXPECT_TRUE(f.room.messages.empty() && f.room.managerFlags.empty());
}

TEST(ChatDispatch, GiftShowHandsOnTheFixedRecord)
{
    Fixture f;
    std::vector<LONG> gift(20);
    // Each LONG repeats one byte, from 0x01010101 up to 0x14141414 for the twentieth, so a copy
    // that starts at the wrong place does not compare equal.
    for (size_t i = 0; i < gift.size(); ++i)
        gift[i] = static_cast<LONG>(0x01010101 * (i + 1));
    ChatSendRecord sent;
    SetChatPayload(sent, 271, nullptr, gift.data(), gift.size() * sizeof(LONG));
    EXPECT_EQ(f.Dispatch(MakeQueuedChatRecord(sent, 0, kVip)).result, 1);
    ASSERT_EQ(f.room.gifts.size(), 1u);
    EXPECT_EQ(std::memcmp(f.room.gifts[0].data(), gift.data(), kGiftShowRecordSize), 0);
    // The second value handed to the window along with the record is 0 for a gift that came in as
    // chat.
    EXPECT_EQ(f.room.giftExtras[0], 0);
    f.dispatcher.SetRoomWindow(nullptr);
    // Still 1 without a window, and the count of gifts stays at the one handed over before.
    EXPECT_EQ(f.Dispatch(MakeQueuedChatRecord(sent, 0, kVip)).result, 1);
    EXPECT_EQ(f.room.gifts.size(), 1u);
}

TEST(ChatDispatch, ChatBarWritesEverythingIntoItsPane)
{
    struct Case {
        int kind;
        LONG target;
        bool replies;
    };
    // Lines to the viewer, to another user and to all end up in the one pane. Replies follow the
    // same rule as in the full view: kinds 256 and 257 addressed to the viewer are answered, 269
    // and 272 are not.
    const Case cases[] = {{257, kViewer, true}, {257, kPlain, false}, {269, kViewer, false},
                          {269, 0, false},      {256, kViewer, true}, {272, 0, false}};
    for (const Case& c : cases) {
        Fixture f(true);
        f.preferences.replyStatus = 1;
        const ChatDispatchResult r = f.Dispatch(Record(c.kind, c.target, kVip, u"张三 对： 我自己 说： 在吗"));
        EXPECT_EQ(r.result, 1) << c.kind;
        // The bar has no second pane to bring up, so the request must stay off even for a whisper.
        EXPECT_FALSE(r.showPrivatePane) << c.kind;
        // The line, and the echo of the reply.
        EXPECT_EQ(f.publicPane.lines.size(), c.replies ? 2u : 1u) << c.kind << " " << c.target;
        EXPECT_EQ(f.room.sent.size(), c.replies ? 1u : 0u) << c.kind;
    }
}
