// The top-screen and game-screen room windows over a recording room library:
// their children where their layouts put them, lines in the pane they belong
// to, the chat settings on the chat line, the game screen's tabs, full
// screen and popup video; and, with the real AV engine and the fake relay,
// a host's moving picture that follows the game page into the popup (the
// pictures saved under a display server).
#include "room_fixture.h"

#include "av_relay_server.h"
#include "chat_tool_bar.h"
#include "child_window.h"
#include "dynamic_library.h"
#include "game_screen_dlg.h"
#include "gift_catalogue.h"
#include "gift_notice_bytes.h"
#include "horn_line_builder.h"
#include "html_display_wnd.h"
#include "http_server.h"
#include "new_room_header.h"
#include "page_text.h"
#include "pane_lines.h"
#include "ranking_pages.h"
#include "recording_sorvane.h"
#include "room_prop_state.h"
#include "room_text_records.h"
#include "stage_bar.h"
#include "top_screen_dlg.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <type_traits>

namespace {

// The expected chat lines below spell these ids out as text, "小明(30000001)" and "小红(30000002)", so
// kMemberId has to stay 30000001 for them to match.
constexpr LONG kAnna = kMemberId, kBob = 30000002;

template <class Room> class ScreenRoomTest : public ::testing::Test {
public:
    // Delivers one record as the connection would. It is public because the free function
    // ConfigurationAfterEntry calls it through a reference to the fixture. The ASSERT ends only
    // this method, not the test that called it.
    void Notice(WPARAM type, const void* payload, LONG length)
    {
        // The record is queued with the connection first and the message carries the queued
        // notice's pointer. SendMessage returns after the room has handled it, so a test can check
        // the outcome on its next line.
        RoomNotice* n = room->GetConnection().QueueNotice(static_cast<LONG>(type), payload, length);
        ASSERT_NE(n, nullptr);
        room->SendMessage(WM_ROOM_NOTIFY, type, reinterpret_cast<LPARAM>(n));
    }

protected:
    void SetUp() override
    {
        // The recording engine has to exist before Open creates any pane, because ShownLines casts
        // a pane's view to FakeWebView. The live fixture sets realWeb before it calls this method,
        // and the optional then stays empty.
        if (!realWeb)
            engine.emplace();
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR; // the game tabs' pictures
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        // These globals outlive a test and several tests change the role words in them, so each
        // test starts from a fresh viewer with no roles carried over.
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewerId;
        // Six bytes are the three UTF-16 characters of the name without a terminator; the cleared
        // CurrentUser supplies the zero after them.
        std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);
        g_GlobalData.OwnRoomUser = Member(kViewerId, u"测试员");
        g_RoomViewer() = {};
        // Engine calls of the room are logged by the module in this folder. TakeEngineCalls loads
        // the module from the same folder to read that log.
        CRoomAV::SetModuleFolder(u"" OSTREL_RECORDING_SORVANE_DIR);
        // The factory keeps a pointer to the quillet it made last, which is how tests read its
        // chats or make it refuse data. The deleter clears that pointer again. Both lambdas
        // capture the fixture, so they must not stay installed once the test is over.
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [this](CQuillet* q) {
                                                delete q;
                                                quillet = nullptr;
                                            }});
    }
    void TearDown() override
    {
        // A test may have destroyed the window itself, or failed before Open made a room, so both
        // are checked. The room object goes before the factory is taken out, since its connection
        // may still hand the quillet to the deleter set in SetUp.
        if (room && room->GetSafeHwnd())
            room->DestroyWindow();
        room.reset();
        CRoomConnection::SetQuilletFactory({});
        CRoomAV::SetModuleFolder(u"");
        SetAppPathOverride(u"");
    }
    // Brings a room to the state most tests start from: created, sized, connected through the
    // recording quillet and told that the connection succeeded. The tests pass kind 1 for the top
    // screen and 10 for the game screen. The width matters for the top screen, whose layout is
    // wide at 1400 and narrow at 1200.
    void Open(int kind, int width = 1400, int height = 860)
    {
        // On a second Open in the same test the new room is built before the old object is
        // deleted, so the test destroys the old window first, as the wide and narrow passes do.
        room = std::make_unique<Room>();
        room->SetRoomKind(kind);
        ASSERT_TRUE(room->CreateRoomWindow());
        room->ShowWindow(SW_SHOW);
        room->MoveWindow(0, 0, width, height);
        uitest::Pump();
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 0, u"", 0), 1);
        // State 0 counts as the entry. The tests of the mic button's toggle show that another
        // state, 4103, leaves the toggle alone while 0 clears it.
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    }
    // Sends a mic change as a notice of type 12. The tests use it as MicChange(kAnna, 2, 1,
    // kAnna), after which GetMicUserId(1) is kAnna.
    void MicChange(LONG actor, LONG op, LONG seat, LONG target)
    {
        const MicRequestRecord change{actor, op, seat, target};
        Notice(12, &change, sizeof change);
    }
    // The record is taken by value, so writing the seat into it leaves the caller's copy as it
    // was.
    void AddMember(RoomUserRecord record, LONG seat = 0)
    {
        record.seatValue = seat;
        int isNew = 0;
        // The update message below carries only the user's id, so the record has to be in the
        // connection's table before it is sent.
        room->GetConnection().MergeUser(&record, &isNew, 0, 0);
        room->SendMessage(WM_ROOM_USER_UPDATED, 1, record.userId);
    }
    // The lines of one chat bar without their markup.
    std::vector<std::string> Lines(CRoomChatBar& bar)
    {
        std::vector<std::string> lines;
        // Reading a bar is not passive: ShownLines finishes a pending page load and pumps
        // messages, so work that earlier steps posted is done before the lines are taken. Lines
        // from before the last Clear or Reset step are left out.
        for (const std::u16string& line : panetest::ShownLines(bar.Pane()))
            lines.push_back(panetest::WordsOf(line));
        return lines;
    }
    // Counts lines, not occurrences, so a line holding the text twice counts once. The text is
    // compared in UTF-8 after the tags are gone, but entities remain: an escaped name has to be
    // looked for as "&lt;x-a&gt;小明".
    size_t LinesWith(CRoomChatBar& bar, const std::string& text)
    {
        const std::vector<std::string> lines = Lines(bar);
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                  [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Gives a window's place as text that can be compared with Rect of a layout's rectangle. A
    // child is measured in its parent's client coordinates, as the layouts are; a window without
    // WS_CHILD keeps its screen coordinates.
    static std::string Placed(CWnd* child)
    {
        CRect r;
        child->GetWindowRect(&r);
        if (child->GetStyle() & WS_CHILD)
            child->GetParent()->ScreenToClient(&r);
        return Rect(r);
    }
    // Turns a rectangle into "left,top,right,bottom", so {0, 39, 200, 64} becomes "0,39,200,64"
    // and a failed comparison prints all four edges.
    static std::string Rect(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    // What a bar's pane shows, markup and all.
    std::u16string Html(CRoomChatBar& bar) { return panetest::ShownHtml(bar.Pane()); }
    // A rank notice: the user's values in the table, the promotion line in
    // the lower bar, the user bar's row.
    void RankChangesShowTheirLineInTheLowerBar()
    {
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kAnna, u"小明"));
        RoomUserRecord richer = Member(kAnna, u"小明");
        // The notice carries the first value at ten times what the table keeps: 12340 goes in and
        // GetUser must return 1234. The second value is stored as sent, 7.
        richer.value1 = 12340;
        richer.value2 = 7;
        Notice(37, &richer, sizeof richer);
        RoomUserRecord seen{};
        ASSERT_TRUE(room->GetConnection().GetUser(kAnna, &seen));
        EXPECT_EQ(seen.value1, 1234);
        EXPECT_EQ(seen.value2, 7);
        EXPECT_EQ(LinesWith(room->LowerChat(), "晋升"), 1u);
        EXPECT_EQ(LinesWith(room->UpperChat(), "晋升"), 0u);
    }
    // A gift line of the room from Anna to Bob: how often the bars draw it
    // between them.
    size_t GiftLineDrawnInTheBars()
    {
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kAnna, u"小明"));
        AddMember(Member(kBob, u"小红"));
        const ChatMsgRecord line = GiftLineRecord(GiftHead(kAnna, kBob, 0, 3));
        Notice(2, &line, sizeof line);
        // The sum over both bars makes every mistake visible: 0 means that the line got lost and 2
        // that both bars drew it. Callers expect 1 and leave open which bar it is.
        return LinesWith(room->UpperChat(), "小明(30000001) 送给：小红(30000002)") +
               LinesWith(room->LowerChat(), "小明(30000001) 送给：小红(30000002)");
    }
    // A room game another client started (a room text of kind 15): how many
    // of the lower and upper bars play its movie.
    std::pair<bool, bool> RoomGameShown()
    {
        ChatMsgRecord record = MakeChatMsgRecord(15, 0, CString());
        const std::string json = R"({"GAMEURL": "http://127.0.0.1/game/balloon.swf", "WIDTH": "400", "HEIGHT": "300"})";
        // The JSON goes in as its plain bytes and not as UTF-16, so json.size() is already the
        // length in bytes.
        std::memcpy(record.text, json.data(), json.size());
        Notice(2, &record, sizeof record);
        // The markup is searched here and not the words, because WordsOf drops everything inside a
        // tag, and with it a movie's address given as an attribute. The pair returned is lower bar
        // first, then upper.
        const auto plays = [](const std::u16string& html) { return html.find(u"balloon.swf") != std::u16string::npos; };
        return {plays(Html(room->LowerChat())), plays(Html(room->UpperChat()))};
    }
    // The chat line's sends leave through the lower bar once, which echoes
    // them by their kind: a public line shows, a card-game invitation does not.
    void SendsLeaveOnceAndEchoByTheirKind()
    {
        // An owner has no speaking interval to wait out, so the two sends can follow each other at
        // once.
        g_GlobalData.OwnRoomUser.roleWord = 0x200000;
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kAnna, u"小明"));
        CInputChatEdit* input = room->ChatInput();
        ASSERT_NE(input, nullptr);
        struct Case {
            int kind;
            std::u16string text;
            size_t lines;
        };
        for (const Case& c : {Case{257, u"测试员 说： 大家好呀", 1}, Case{263, u"牌局邀请甲乙", 0}}) {
            SCOPED_TRACE(c.kind);
            // Emptying the record first makes the size of 1 below count this send alone.
            quillet->chats.clear();
            // The length is given in bytes, twice the number of UTF-16 units: the six characters
            // of the invitation are sent as 12.
            input->SendText(c.text.data(), static_cast<int>(c.text.size() * 2), kAnna, 0, c.kind);
            EXPECT_EQ(quillet->chats.size(), 1u);
            // The last six UTF-8 bytes are two Chinese characters of three bytes each, "好呀" for
            // the first case and "甲乙" for the second. That ending identifies the line however the
            // bar decorates what stands before it.
            const std::string shown = WideToUtf8(c.text).substr(WideToUtf8(c.text).size() - 6);
            EXPECT_EQ(LinesWith(room->LowerChat(), shown), c.lines);
            EXPECT_EQ(LinesWith(room->UpperChat(), shown), 0u);
        }
    }
    // The catalogue holds one gift, the rose (2001, "朵").
    void OfferTheRose()
    {
        PropInfo rose{};
        rose.ID = 2001;
        CopyPropText(rose.Name, std::size(rose.Name), u"玫瑰");
        CopyPropText(rose.UNIT, std::size(rose.UNIT), u"朵");
        // Replaces the whole catalogue, which is shared by the process and not owned by the room.
        CurrentProps() = {rose};
    }
    // While prop messages are blocked, each gift still gives its one-line
    // summary in the upper bar.
    void ABlockedGiftGivesItsSummaryLine()
    {
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kAnna, u"小明"));
        OfferTheRose();
        GiftNotice gift;
        gift.record.senderId = kAnna;
        gift.record.receiverId = kViewerId;
        gift.record.propId = 2001;
        gift.record.count = 3;
        gift.record.roomId = kRoomId;
        gift.sender = u"小明";
        gift.receiver = u"测试员";
        for (const bool blocked : {false, true}) {
            SCOPED_TRACE(blocked);
            g_GlobalData.BlockPropMessages = blocked ? 1 : 0;
            // The count is taken anew in each pass, since the lines of the pass before are still
            // there. With 5 lines before, the pass that is not blocked must leave 5 and the
            // blocked one 6.
            const size_t before = Lines(room->UpperChat()).size();
            room->Gifts().ShowGift(gift, 0);
            EXPECT_EQ(Lines(room->UpperChat()).size(), before + (blocked ? 1 : 0));
        }
        // SetUp does not reset this flag, so the helper has to put it back or later tests in the
        // process would run with prop messages blocked.
        g_GlobalData.BlockPropMessages = 0;
    }
    // The lines a chat-bar room writes as its notices come, each in the bar
    // it belongs to, their outside names escaped.
    void ChatBarLinesGoToTheirBar()
    {
        // The entry record is built by hand in a zeroed buffer of 180 bytes with the room id at
        // offset 8. Other tests also fill the room's name at 12, the AV server at 96 and its port
        // at 176.
        std::vector<BYTE> entered(180, 0);
        std::memcpy(&entered[8], &kRoomId, 4);
        Notice(1, entered.data(), 180);
        AddMember(Member(kViewerId, u"测试员"));
        // A name that looks like markup: written into a line unescaped it would leave a "<x-" in
        // the pane's HTML, which the last check of each case looks for.
        AddMember(Member(kAnna, u"<x-a>小明"));
        OfferTheRose();
        // Builds a notice for this room with a fixed count of 9 and the names already in it, so
        // each case chooses only the prop and the two ids.
        auto gift = [](LONG propId, LONG sender, LONG receiver) {
            GiftNotice n;
            n.record.senderId = sender;
            n.record.receiverId = receiver;
            n.record.propId = propId;
            n.record.count = 9;
            n.record.roomId = kRoomId;
            n.sender = u"<x-a>小明";
            n.receiver = u"测试员";
            return n;
        };
        // The cases run in order in one room and the loop does not empty the bars between them.
        // Since each case expects its words exactly once, a new case needs words that no earlier
        // line contains.
        struct Case {
            const char* what;
            std::function<void()> deliver;
            const char* upper; // the line's words in the upper bar, or empty
            const char* lower; // in the lower bar, or empty
        } cases[] = {
            {"a car",
             [&] {
                 RoomCarRecord car{};
                 const LONG number = 7;
                 std::memcpy(car.head, &kAnna, 4);
                 std::memcpy(car.head + 4, &number, 4);
                 // Fourteen bytes are seven UTF-16 characters, the five of "<x-c>" and the two
                 // after them. The zeroed record ends the text.
                 std::memcpy(car.name, u"<x-c>车主", 14);
                 // Notice is not used here because the extra field has to be set on the queued
                 // notice before the room is told of it.
                 RoomNotice* n = room->GetConnection().QueueNotice(31, &car, sizeof car);
                 n->extra = 1; // no movie
                 room->SendMessage(WM_ROOM_NOTIFY, 31, reinterpret_cast<LPARAM>(n));
             },
             "&lt;x-c&gt;车主", ""},
            {"the viewer's fireworks reward",
             [&] {
                 auto bytes = WriteGiftNotice(gift(2067, kAnna, kViewerId));
                 // The reward is patched into the finished bytes as a 4-byte value at offset 28,
                 // and the 88 has to come back as "88点券" in the viewer's line.
                 const LONG value = 88;
                 std::memcpy(&bytes[28], &value, 4);
                 Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
             },
             "", "您在本次散烟花中得到88点券！"},
            {"another's lucky win",
             [&] {
                 GiftNotice n = gift(2001, kAnna, kBob);
                 n.record.awardCount = 1;
                 auto bytes = WriteGiftNotice(n);
                 // One award follows the gift's own bytes: a part of 68 bytes with the length 8 at
                 // offset 2, then a tail of those 8 bytes. The tail holds the amount at 68 and the
                 // multiplier at 72; its last two bytes stay zero. The line must show them as 5000
                 // and 500倍, with the rose's name found in the catalogue by prop id 2001.
                 std::basic_string<uint8_t> further(68 + 8, 0);
                 const SHORT length = 8;
                 const LONG amount = 5000;
                 const SHORT multiplier = 500;
                 std::memcpy(&further[2], &length, 2);
                 std::memcpy(&further[68], &amount, 4);
                 std::memcpy(&further[72], &multiplier, 2);
                 bytes += further;
                 Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
             },
             "", "恭喜&lt;x-a&gt;小明(30000001)送出 玫瑰,得到 500倍奖金共5000点券"},
            {"a blocked auto-reply", [&] { room->Lines().BlockAutoReply(kAnna); }, "",
             "您已屏蔽&lt;x-a&gt;小明(30000001)的自动回复消息"},
            {"a system broadcast", [&] { Horn(1, u"系统维护"); }, "", "系统广播: 系统维护"},
            {"a manager's horn", [&] { Horn(4, u"管理员的话"); }, "", "管理员的话"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.deliver();
            // Pairs each bar with the words expected in it. An empty string means that nothing is
            // looked for there, and the two checks after the loop then make sure that the other
            // bar's words did not end up in it.
            for (auto [bar, words] : {std::pair{&room->UpperChat(), c.upper}, std::pair{&room->LowerChat(), c.lower}})
                if (*words)
                    EXPECT_EQ(LinesWith(*bar, words), 1u) << (bar == &room->UpperChat() ? "upper" : "lower");
            if (*c.upper && !*c.lower)
                EXPECT_EQ(LinesWith(room->LowerChat(), c.upper), 0u);
            if (*c.lower && !*c.upper)
                EXPECT_EQ(LinesWith(room->UpperChat(), c.lower), 0u);
            // The check needs the raw markup: WordsOf would strip an unescaped "<x-a>" as if it
            // were a tag and so hide the very thing that is looked for.
            for (CRoomChatBar* bar : {&room->UpperChat(), &room->LowerChat()})
                EXPECT_EQ(Html(*bar).find(u"<x-"), std::u16string::npos) << WideToUtf8(Html(*bar));
        }
        CurrentProps().clear();
    }
    // Sends a horn notice of the given kind; the callers use 1 for a system broadcast and 4 for a
    // manager's horn. The text is copied without its terminator, so it must be shorter than the
    // record's field, where the zeroed rest ends it.
    void Horn(WORD kind, const char16_t* text)
    {
        HornNoticeRecord horn{};
        horn.source = 3;
        horn.kind = kind;
        std::memcpy(horn.text, text, std::char_traits<char16_t>::length(text) * 2);
        Notice(23, &horn, sizeof horn);
    }

    // Has to be set before SetUp runs, because SetUp decides by it whether the recording web
    // engine is installed.
    bool realWeb = false;
    // Declared before the room, so that even without TearDown the room would be destroyed first,
    // while the engine its panes use still exists.
    std::optional<FakeWebEngine> engine;
    std::unique_ptr<Room> room;
    // Not owned: the deleter given to the connection frees it and sets this to null, so it is
    // valid only while the connection holds its quillet.
    CRecordingQuillet* quillet = nullptr;
};

using TopScreenWindowTest = ScreenRoomTest<CTopScreenDlg>;
using GameScreenWindowTest = ScreenRoomTest<CGameScreenDlg>;

// ---- the top-screen room

TEST_F(TopScreenWindowTest, ChildrenSitWhereTheLayoutPutsThemWideAndNarrow)
{
    // Both passes compare real window places with the layout the room itself reports, so the test
    // follows changes of the layout's numbers and fails only when a child is not moved to its
    // place.
    for (const int width : {1400, 1200}) {
        SCOPED_TRACE(width);
        Open(1, width);
        TopScreenLayout l;
        ASSERT_TRUE(room->CurrentLayout(l));
        EXPECT_EQ(l.wide, width == 1400);
        for (int seat = 1; seat <= 3; ++seat) {
            ASSERT_NE(room->GetHostAVBar(seat), nullptr);
            EXPECT_EQ(Placed(room->GetHostAVBar(seat)), Rect(l.hostBars[seat - 1])) << "bar " << seat;
        }
        // The right edge of a rectangle is exclusive. If bar 1 ends at 400, its last pixel column
        // is 399, and bar 2 starts on that same column.
        EXPECT_EQ(l.hostBars[1].left, l.hostBars[0].right - 1) << "neighbours share a column";
        EXPECT_EQ(Placed(room->UpperChat().Wnd()), Rect(l.chat.upper));
        EXPECT_EQ(Placed(room->LowerChat().Wnd()), Rect(l.chat.lower));
        EXPECT_EQ(Placed(room->Splitter()), Rect(l.chat.splitter));
        EXPECT_EQ(Placed(room->ChatInput()), Rect(l.chatInput));
        EXPECT_EQ(Placed(room->GetMsgBar()), Rect(l.msgBar));
        EXPECT_EQ(Placed(room->GetUserBar()), Rect(l.left.userBar));
        EXPECT_EQ(Placed(room->MicQueueBar()), Rect(l.left.micQueueBar));
        EXPECT_EQ(Placed(room->ManagerBar()), Rect(l.left.managerBar));
        EXPECT_EQ(Placed(room->GetGiftBar()), Rect(l.right.giftBar));
        EXPECT_EQ(Placed(room->GetHornBar()), Rect(l.right.hornBar));
        EXPECT_EQ(Placed(room->GetRoomHeader()), Rect(l.header));
        CRect fans;
        room->FansBar()->GetClientRect(&fans);
        if (width == 1400) {
            EXPECT_EQ(Placed(room->FansBar()), Rect(l.right.fansBar));
        } else {
            // The hidden bar is recognised by an empty client area. In this narrow layout the gift
            // bar has a fixed height of 250 and shares one pixel row with the top of the chat.
            EXPECT_TRUE(fans.IsRectEmpty()) << "a narrow window hides the fans bar";
            EXPECT_EQ(l.right.giftBar.bottom - l.right.giftBar.top, 250);
            EXPECT_EQ(l.right.giftBar.top, l.chat.upper.top - 1) << "beside the chat, under the strip";
        }
        room->DestroyWindow();
    }
}

// The splitter's drag moves the panes and keeps both at 50 or more; the
// queue bar's fold re-lays the left column.
TEST_F(TopScreenWindowTest, TheSplitterAndTheQueueFoldReplaceThePanes)
{
    Open(1);
    // 120 at first, rescaled with the chat area as the window took its size.
    const int start = room->ChatSplit().LowerPaneHeight();
    // A positive distance is a drag downwards, which takes height from the lower pane: with 30 it
    // ends 30 lower than it started. The message carries the notify's address, so the struct can
    // be changed and sent again.
    SplitterNotify down{0, IDC_ROOM_CHAT_SPLITTER, SPLITTER_MOVED_CODE, 30};
    room->SendMessage(WM_SPLITTER_MOVED, IDC_ROOM_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&down));
    EXPECT_EQ(room->ChatSplit().LowerPaneHeight(), start - 30);
    CRect lower;
    // The split's number and the window's height are checked separately, since the first could
    // change without the pane being moved.
    room->LowerChat().Wnd()->GetClientRect(&lower);
    EXPECT_EQ(lower.Height(), start - 30);
    // Drags far past either end show the limits: downwards the lower pane stops at 50, upwards it
    // stops at the chat area less 50, which leaves the upper pane its 50. An area of 400 would
    // give 350.
    down.distance = 5000;
    room->SendMessage(WM_SPLITTER_MOVED, IDC_ROOM_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&down));
    EXPECT_EQ(room->ChatSplit().LowerPaneHeight(), 50);
    SplitterNotify up{0, IDC_ROOM_CHAT_SPLITTER, SPLITTER_MOVED_CODE, -5000};
    room->SendMessage(WM_SPLITTER_MOVED, IDC_ROOM_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&up));
    EXPECT_EQ(room->ChatSplit().LowerPaneHeight(), room->ChatSplit().ChatAreaHeight() - 50);

    room->SetMicQueueCollapsed(1);
    CRect queue;
    room->MicQueueBar()->GetClientRect(&queue);
    EXPECT_EQ(queue.Height(), 24) << "folded";
}

// Other users' lines go up, the viewer's own and the room's notices down,
// the timed notice to both.
TEST_F(TopScreenWindowTest, LinesGoToThePaneTheyBelongTo)
{
    Open(1);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    EXPECT_EQ(LinesWith(room->UpperChat(), "小明"), 1u) << "the enter line";
    room->Lines().ShowSystemText(u"系统消息一");
    EXPECT_EQ(LinesWith(room->LowerChat(), "系统消息一"), 1u);
    EXPECT_EQ(LinesWith(room->UpperChat(), "系统消息一"), 0u);
    // A record of kind 4, the timed notice, is the one line in this test that must appear in both
    // bars.
    ChatMsgRecord timed = MakeChatMsgRecord(4, 0, u"定时公告");
    room->Lines().AddChatNotice(&timed, 0);
    EXPECT_EQ(LinesWith(room->UpperChat(), "定时公告"), 1u);
    EXPECT_EQ(LinesWith(room->LowerChat(), "定时公告"), 1u);
    // A host on seat 1 shows in bar 1; the seat line is the lower pane's.
    MicChange(kAnna, 2, 1, kAnna);
    EXPECT_EQ(room->GetMicUserId(1), kAnna);
    EXPECT_EQ(LinesWith(room->LowerChat(), "小明(30000001)上一麦主持!"), 1u);
    EXPECT_EQ(LinesWith(room->UpperChat(), "上一麦主持"), 0u);
}

// The room's chat settings reach the chat line: with the flags clear only
// VIPs may speak, with 0x11 anyone may.
TEST_F(TopScreenWindowTest, TheChatSettingsDecideWhoMaySpeak)
{
    Open(1);
    AddMember(Member(kViewerId, u"测试员"));
    struct Case {
        DWORD flags;
        bool refused;
    };
    for (const Case c : {Case{0x00, true}, Case{0x11, false}}) {
        RoomChatSettings settings{};
        settings.options = c.flags;
        settings.interval = 0;
        // The settings are stored with the connection first; the message has no payload and only
        // tells the room to read them.
        room->GetConnection().SetRoomSettings(&settings);
        room->SendMessage(WM_ROOM_CHAT_SETTINGS, 0, 0);
        CInputChatEdit* input = room->ChatInput();
        ASSERT_NE(input, nullptr);
        // The refusal of the first pass is still in the bar during the second, so the difference
        // is checked and not the total: 0 to 1 with the flags clear, then 1 to 1 with 0x11.
        const size_t before = LinesWith(room->LowerChat(), "对不起只有VIP会员和管理员才能发言");
        input->Entry().SetWindowText(u"大家好");
        input->SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
        EXPECT_EQ(LinesWith(room->LowerChat(), "对不起只有VIP会员和管理员才能发言") - before, c.refused ? 1u : 0u)
            << "flags " << c.flags;
    }
}

// Tips, gift lines and the chat line's own sends go to the pane they belong
// to: the window has no chat view to take them.
TEST_F(TopScreenWindowTest, TipsGiftsAndSendsGoToTheirPane)
{
    Open(1);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    room->Lines().AddRelayTip(u"转播提示一");
    room->Lines().AddPlainTip(u"普通提示一");
    room->Lines().AddLuckyWinLine(u"幸运礼物一", 1, 0, 0, 10);
    room->Lines().AddChatTipLine(u"礼物提示一", u"转播礼物提示一");
    for (const char* tip : {"转播提示一", "普通提示一", "幸运礼物一", "礼物提示一"}) {
        EXPECT_EQ(LinesWith(room->LowerChat(), tip), 1u) << tip;
        EXPECT_EQ(LinesWith(room->UpperChat(), tip), 0u) << tip;
    }

    GiftNotice gift;
    gift.record.senderId = kAnna;
    gift.record.receiverId = kViewerId;
    gift.record.propId = 2082; // money: no catalogue needed
    gift.record.money = 10000;
    gift.record.count = 3;
    gift.record.roomId = kRoomId;
    gift.sender = u"小明";
    gift.receiver = u"测试员";
    // The bars already hold the enter line and the tips, so the gift is judged by growth: the
    // upper bar must gain lines and the lower bar none.
    const size_t upperBefore = Lines(room->UpperChat()).size(), lowerBefore = Lines(room->LowerChat()).size();
    room->Lines().AddGiftLines(gift, 1, 0);
    EXPECT_GT(Lines(room->UpperChat()).size(), upperBefore) << "a gift line at once";
    EXPECT_EQ(Lines(room->LowerChat()).size(), lowerBefore);

    // The chat line's send leaves through the lower pane, which echoes it
    // (an owner's: no speaking interval to wait out).
    g_GlobalData.OwnRoomUser.roleWord = 0x200000;
    RoomChatSettings settings{};
    settings.options = 0x11;
    room->GetConnection().SetRoomSettings(&settings);
    room->SendMessage(WM_ROOM_CHAT_SETTINGS, 0, 0);
    CInputChatEdit* input = room->ChatInput();
    ASSERT_NE(input, nullptr);
    input->Entry().SetWindowText(u"大家好呀");
    input->SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
    EXPECT_EQ(LinesWith(room->LowerChat(), "大家好呀"), 1u);
    EXPECT_EQ(LinesWith(room->UpperChat(), "大家好呀"), 0u);

    // The whisper box goes off on the room's word.
    CChatToolBar* bar = input->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // The box is ticked on the control itself and IsWhisper confirms that the tool bar reads it.
    // The later false can then only come from UncheckChatInput.
    ChildWindow<CButton>(*bar, CChatToolBar::kWhisperBoxId).SetCheck(BST_CHECKED);
    ASSERT_TRUE(bar->IsWhisper());
    room->UncheckChatInput();
    EXPECT_FALSE(bar->IsWhisper());
}

// The package comes after the shared cases, so Anna is already a member under her markup-like
// name. Only the two ids and the number are set in the record, which makes the escaped name in
// both lines the room's own doing.
TEST_F(TopScreenWindowTest, NoticeLinesGoToTheirBarEscaped)
{
    Open(1);
    ChatBarLinesGoToTheirBar();
    // A package gift: its line above, its tip below.
    PackageResult gift{};
    gift.userid = kAnna;
    gift.touserid = kViewerId;
    gift.realpackagenum = 3;
    room->OnPackageGift(gift, 0);
    EXPECT_EQ(LinesWith(room->UpperChat(), "&lt;x-a&gt;小明(30000001) 送给：测试员 3"), 1u);
    EXPECT_EQ(LinesWith(room->LowerChat(), "&lt;x-a&gt;小明(30000001)赠送给您3"), 1u);
    EXPECT_EQ(Html(room->UpperChat()).find(u"<x-"), std::u16string::npos);
    EXPECT_EQ(Html(room->LowerChat()).find(u"<x-"), std::u16string::npos);
}

// The upper bar carries the golden egg, the lower bar its about-me title
// button.
TEST_F(TopScreenWindowTest, TheUpperBarCarriesTheGoldenEggTheLowerItsTitleButton)
{
    Open(1);
    // Both bars are of one class and have both accessors; the window handle tells which of the two
    // controls was really created in each.
    EXPECT_NE(room->UpperChat().GoldenEgg().GetSafeHwnd(), nullptr);
    EXPECT_EQ(room->LowerChat().GoldenEgg().GetSafeHwnd(), nullptr);
    EXPECT_NE(room->LowerChat().AboutMe().GetSafeHwnd(), nullptr);
    EXPECT_EQ(room->UpperChat().AboutMe().GetSafeHwnd(), nullptr);
}

// The chat line's tool bar commands: the notice dialog is the room's horn
// dialog, the clear command empties the bars.
TEST_F(TopScreenWindowTest, TheChatLinesNoticeAndClearCommandsReachTheRoom)
{
    Open(1);
    g_GlobalData.OwnRoomUser.roleWord = 0x200000; // the owner may post notices
    AddMember(g_GlobalData.OwnRoomUser);
    CInputChatEdit* input = room->ChatInput();
    ASSERT_NE(input, nullptr);
    // No dialog may exist yet, otherwise finding one after command 2173 would prove nothing.
    ASSERT_EQ(room->Horns().Dialog(), nullptr);
    input->SendMessage(WM_COMMAND, 2173, 0);
    EXPECT_NE(room->Horns().Dialog(), nullptr);

    room->Lines().ShowSystemText(u"系统消息一");
    ASSERT_EQ(LinesWith(room->LowerChat(), "系统消息一"), 1u);
    // Command 2310 must leave a Clear or Reset step in the lower pane, because ShownLines forgets
    // the earlier lines only at such a step.
    input->SendMessage(WM_COMMAND, 2310, 0);
    EXPECT_EQ(LinesWith(room->LowerChat(), "系统消息一"), 0u);
}

// A gift the room took is kept as the last gift; a refused one is not.
TEST_F(TopScreenWindowTest, AGiftSentIsKeptAsTheLastGift)
{
    Open(1);
    AddMember(Member(kViewerId, u"测试员"));
    const BYTE first[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(room->SendRoomData(first, sizeof first, 2), 1);
    EXPECT_EQ(room->ShowPlayer().GetLastGiftRecord(), std::vector<BYTE>(std::begin(first), std::end(first)));
    // From here the recording quillet turns data down, so SendRoomData returns 0. The second
    // record has three bytes against the first one's eight, so even a partial overwrite of the
    // kept gift would show in the comparison.
    quillet->refuseData = true;
    const BYTE second[] = {9, 9, 9};
    EXPECT_EQ(room->SendRoomData(second, sizeof second, 2), 0);
    EXPECT_EQ(room->ShowPlayer().GetLastGiftRecord(), std::vector<BYTE>(std::begin(first), std::end(first)));
}

// ---- the game-screen room

TEST_F(GameScreenWindowTest, OpensWithItsChildrenAndItsGameTab)
{
    Open(10);
    const GameScreenLayout l = room->CurrentLayout();
    ASSERT_TRUE(l.laidOut);
    ASSERT_NE(room->GetGameHostBar(), nullptr);
    EXPECT_EQ(Placed(room->GetGameHostBar()), Rect(l.centre.hostVideo));
    EXPECT_EQ(l.centre.hostVideo.right - l.centre.hostVideo.left, kGameScreenVideoWidth);
    EXPECT_EQ(Placed(room->UpperChat().Wnd()), Rect(l.centre.panes.upper));
    EXPECT_EQ(Placed(room->LowerChat().Wnd()), Rect(l.centre.panes.lower));
    EXPECT_EQ(Placed(room->GetUserBar()), Rect(l.left.userBar));
    EXPECT_EQ(Placed(room->MicListBar()), Rect(l.left.micList));
    EXPECT_EQ(Placed(room->GetHornBar()), Rect(l.right.hornBar));
    EXPECT_EQ(Placed(room->GetTabCtrl()), Rect(l.tabCtrl));
    EXPECT_EQ(l.tabCtrl.bottom, 64);
    ASSERT_NE(room->GetPopupVideo(), nullptr);

    // The tabs open on the page of every game, over the room's panels.
    EXPECT_TRUE(uitest::PumpUntil([&] { return room->RoomPanelsHidden(); }, 5000)) << "the room opens on a game page";
    EXPECT_TRUE(room->GetPopupVideo()->IsWindowVisible());
    EXPECT_FALSE(room->GetUserBar()->IsWindowVisible());
    room->SwitchGameTab(0);
    EXPECT_FALSE(room->RoomPanelsHidden());
    EXPECT_FALSE(room->GetPopupVideo()->IsWindowVisible());
    EXPECT_TRUE(room->GetUserBar()->IsWindowVisible());
    // For game 0 the given name is not used: "任意" goes in and the current name reads "所有游戏".
    room->SetCurrentGame(0, u"任意");
    EXPECT_EQ(room->GetCurrentGameName(), CString(u"所有游戏"));
    EXPECT_TRUE(uitest::PumpUntil([&] { return room->RoomPanelsHidden(); }, 5000));
}

TEST_F(GameScreenWindowTest, NoticeLinesGoToTheirBarEscaped)
{
    Open(10);
    ChatBarLinesGoToTheirBar();
}

TEST_F(GameScreenWindowTest, RankChangesShowTheirLineInTheLowerBar)
{
    Open(10);
    RankChangesShowTheirLineInTheLowerBar();
}

TEST_F(TopScreenWindowTest, RankChangesShowTheirLineInTheLowerBar)
{
    Open(1);
    RankChangesShowTheirLineInTheLowerBar();
}

// The top-screen room plays room games in its lower bar; the game-screen
// room, whose games are its pages, shows none.
TEST_F(TopScreenWindowTest, RoomGamesPlayInTheLowerBar)
{
    Open(1);
    EXPECT_EQ(RoomGameShown(), std::make_pair(true, false));
}

TEST_F(GameScreenWindowTest, RoomGamesShowInNoBar)
{
    Open(10);
    EXPECT_EQ(RoomGameShown(), std::make_pair(false, false));
}

// A gift line of the room: its broadcast record reaches the bars, which
// draw it once between them.
TEST_F(TopScreenWindowTest, AGiftLinesBroadcastIsDrawnOnceInTheBars)
{
    Open(1);
    EXPECT_EQ(GiftLineDrawnInTheBars(), 1u);
}

TEST_F(GameScreenWindowTest, SendsLeaveOnceAndEchoByTheirKind)
{
    Open(10);
    SendsLeaveOnceAndEchoByTheirKind();
}

TEST_F(TopScreenWindowTest, SendsLeaveOnceAndEchoByTheirKind)
{
    Open(1);
    SendsLeaveOnceAndEchoByTheirKind();
}

TEST_F(GameScreenWindowTest, ABlockedGiftGivesItsSummaryLine)
{
    Open(10);
    ABlockedGiftGivesItsSummaryLine();
}

TEST_F(TopScreenWindowTest, ABlockedGiftGivesItsSummaryLine)
{
    Open(1);
    ABlockedGiftGivesItsSummaryLine();
}

TEST_F(GameScreenWindowTest, TheUpperBarCarriesTheGoldenEgg)
{
    Open(10);
    EXPECT_NE(room->UpperChat().GoldenEgg().GetSafeHwnd(), nullptr);
    EXPECT_EQ(room->LowerChat().GoldenEgg().GetSafeHwnd(), nullptr);
}

TEST_F(GameScreenWindowTest, APickedUserBecomesTheChatLinesTarget)
{
    Open(10);
    AddMember(Member(kAnna, u"小明"));
    room->SelectChatTarget(u"小明", kAnna, 1, 1);
    ASSERT_NE(room->ChatInput(), nullptr);
    EXPECT_EQ(room->ChatInput()->GetToolBar()->GetTargetId(), static_cast<DWORD>(kAnna));
}

// The room's chat settings, stored by the connection, reach the chat line.
TEST_F(GameScreenWindowTest, TheStoredChatSettingsDecideWhoMaySpeak)
{
    Open(10);
    AddMember(Member(kViewerId, u"测试员"));
    for (const auto [flags, refused] : {std::pair{0x00u, true}, std::pair{0x11u, false}}) {
        RoomChatSettings settings{};
        settings.options = flags;
        room->GetConnection().SetRoomSettings(&settings);
        // This room is told by the message that a record was stored, where the top-screen test
        // sends WM_ROOM_CHAT_SETTINGS. The outcome on the chat line must be the same.
        room->SendMessage(WM_ROOM_RECORD_STORED, 0, 0);
        CInputChatEdit* input = room->ChatInput();
        ASSERT_NE(input, nullptr);
        const size_t before = LinesWith(room->LowerChat(), "对不起只有VIP会员和管理员才能发言");
        input->Entry().SetWindowText(u"大家好");
        input->SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
        EXPECT_EQ(LinesWith(room->LowerChat(), "对不起只有VIP会员和管理员才能发言") - before, refused ? 1u : 0u)
            << "flags " << flags;
    }
}

// The new caption bar shows the room's name over its id.
TEST_F(GameScreenWindowTest, TheCaptionBarShowsTheRoomsInformation)
{
    Open(10);
    // The accessor returns the base header type, so the cast also proves that this room made the
    // new caption bar.
    auto* header = dynamic_cast<CWndNewRoomHeader*>(room->GetRoomHeader());
    ASSERT_NE(header, nullptr);
    room->SetRoomTitle(u"游戏房间", kRoomId);
    EXPECT_EQ(header->GetRoomInfoText(), CString(u"游戏房间"));
}

// The connection's round trip and the viewer's online state reach the
// caption bar, as in the other rooms.
TEST_F(GameScreenWindowTest, TheCaptionBarShowsTheNetworkAndTheOnlineState)
{
    Open(10);
    CWndRoomHeader* header = room->GetRoomHeader();
    ASSERT_NE(header, nullptr);
    // With the first argument held at 1000, the second alone changes the frame: 2 gives 9 and 0
    // gives 4.
    room->SetHeaderNetState(1000, 2);
    EXPECT_EQ(header->GetNetFrame(), 9);
    room->SetHeaderNetState(1000, 0);
    EXPECT_EQ(header->GetNetFrame(), 4);
    g_GlobalData.CurrentUser.roleWord = 0x400000 | 0x80; // a VIP 7, invisible
    room->UpdateOnlineState();
    EXPECT_EQ(header->GetOnlineState(), CWndRoomHeader::kInvisible);
    g_GlobalData.CurrentUser.roleWord = 0;
    room->UpdateOnlineState();
    EXPECT_EQ(header->GetOnlineState(), CWndRoomHeader::kOnline);
}

// Full screen folds the caption bar away; turned off, the 39-pixel caption
// bar and the 64-pixel strip come back with the columns at 68.
TEST_F(GameScreenWindowTest, FullScreenAndBackRestoresTheStrip)
{
    Open(10);
    room->SetFullScreen(true);
    // CurrentLayout is asked again after each change, because l is a copy and keeps the old
    // rectangles.
    GameScreenLayout l = room->CurrentLayout();
    EXPECT_EQ(l.header.bottom - l.header.top, 0);
    EXPECT_EQ(l.tabCtrl.bottom, 25);
    // The left column starts four pixels under the tab strip in both states: 25 + 4 = 29 in full
    // screen, and 39 + 25 + 4 = 68 with the caption bar back.
    EXPECT_EQ(l.left.userBar.top, 29);
    room->SetFullScreen(false);
    l = room->CurrentLayout();
    EXPECT_EQ(Placed(room->GetRoomHeader()), Rect(l.header));
    EXPECT_EQ(l.header.bottom, 39);
    EXPECT_EQ(l.tabCtrl.bottom, 64);
    EXPECT_EQ(l.left.userBar.top, 68);
    // A fold keeps the left column at that top.
    room->SetMicQueueCollapsed(1);
    CRect users;
    room->GetUserBar()->GetWindowRect(&users);
    room->ScreenToClient(&users);
    EXPECT_EQ(users.top, 68);
}

// The popup's size by view mode; the same mode changes nothing.
TEST_F(GameScreenWindowTest, ViewModesSizeThePopup)
{
    Open(10);
    struct Step {
        int mode;
        int expected;
        int width, height;
    };
    // The steps build on each other. The second repeats mode 1 and must keep 351 by 271; the last
    // asks for mode 3 while mode 2 is set and must leave both the mode and the size of 23 by 50 as
    // they were.
    const Step steps[] = {{1, 1, 351, 271}, {1, 1, 351, 271}, {0, 0, 271, 211}, {2, 2, 23, 50}, {3, 2, 23, 50}};
    for (const Step& s : steps) {
        room->SetViewMode(s.mode);
        EXPECT_EQ(room->GetViewMode(), s.expected);
        CRect r;
        room->GetPopupVideo()->GetWindowRect(&r);
        EXPECT_EQ(r.Width(), s.width) << "mode " << s.mode;
        EXPECT_EQ(r.Height(), s.height) << "mode " << s.mode;
    }
}

// The host on seat 1 moves with the page: 100 ms after the panels hide he
// is in the popup, and back in host bar 1 after the room tab returns; a
// leave from the popup empties both places.
TEST_F(GameScreenWindowTest, TheHostVideoFollowsTheGamePage)
{
    Open(10);
    // The room goes to its game page by itself shortly after opening. Waiting for that first keeps
    // it from happening later and undoing the switch to tab 0.
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->RoomPanelsHidden(); }, 5000));
    room->SwitchGameTab(0);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    MicChange(kAnna, 2, 1, kAnna);
    ASSERT_EQ(room->GetGameHostBar()->GetUserId(), static_cast<DWORD>(kAnna));
    room->SetCurrentGame(7, u"打气球");
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetPopupVideo()->GetUserId() == static_cast<DWORD>(kAnna); }, 5000));
    EXPECT_EQ(room->GetGameHostBar()->GetUserId(), 0u);
    // Only the picture has moved: the seat still belongs to Anna while the popup shows her and the
    // host bar is empty.
    EXPECT_EQ(room->GetMicUserId(1), kAnna);
    room->SwitchGameTab(0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetGameHostBar()->GetUserId() == static_cast<DWORD>(kAnna); }, 5000));
    EXPECT_EQ(room->GetPopupVideo()->GetUserId(), 0u);

    // Tab 1 is a game page too, so her video goes into the popup again before she leaves the room
    // from there. The leave has to empty both places at once, without pumping.
    room->SwitchGameTab(1);
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetPopupVideo()->GetUserId() == static_cast<DWORD>(kAnna); }, 5000));
    room->OnUserLeft(0, kAnna);
    EXPECT_EQ(room->GetPopupVideo()->GetUserId(), 0u);
    EXPECT_EQ(room->GetGameHostBar()->GetUserId(), 0u);
}

// ---- the engine

// The engine calls of the recording module since the last look.
std::vector<std::string> TakeEngineCalls()
{
    // Loading a module that is already in the process gives the same instance, so the list read
    // here is the one the room's engine writes to.
    HMODULE module = LoadLibraryW(u"" OSTREL_RECORDING_SORVANE_DIR "Sorvane.dll");
    auto get = module ? reinterpret_cast<GetRecordingSorvaneFn>(GetProcAddress(module, "GetRecordingSorvane")) : nullptr;
    if (!get)
        return {};
    // The list is copied before it is cleared, so two looks in a row never return the same call
    // twice. Without the module or its export the result is an empty list.
    std::vector<std::string> calls = *get()->calls;
    get()->calls->clear();
    return calls;
}

// The entry's AV server connects the engine with the room's configuration.
template <class Room> std::vector<std::string> ConfigurationAfterEntry(ScreenRoomTest<Room>& test)
{
    // Throws away what opening the room has logged, so that the next look holds only the calls the
    // entry causes.
    TakeEngineCalls();
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    const DWORD av = 0x0200007F;
    // The entry record names the AV server at offset 96. The notice of type 32 that follows
    // carries 20 zero bytes, and the calls are read after both have been handled.
    std::memcpy(&entered[96], &av, 4);
    test.Notice(1, entered.data(), 180);
    std::vector<BYTE> params(20, 0);
    test.Notice(32, params.data(), 20);
    std::vector<std::string> config;
    bool after = false;
    for (const std::string& call : TakeEngineCalls()) {
        // Collecting starts with the first LoadConfig, so a SetMode before it is ignored. From
        // then on only loads, applies and mode changes are kept.
        after = after || call.starts_with("LoadConfig");
        if (after && (call.starts_with("LoadConfig") || call.starts_with("ApplyConfig") || call.starts_with("SetMode")))
            config.push_back(call.starts_with("LoadConfig") ? call.substr(call.rfind('\\') + 1) : call);
    }
    return config;
}

TEST_F(TopScreenWindowTest, TheEngineTakesModuleThreeUnapplied)
{
    Open(1);
    // The whole list is compared, so an ApplyConfig call anywhere after the load would fail the
    // test.
    EXPECT_EQ(ConfigurationAfterEntry(*this), (std::vector<std::string>{"AVModule-3.xml", "SetMode 0"}));
}

// Entering clears the mic button's toggle of the manager bar.
TEST_F(TopScreenWindowTest, EnteringClearsTheMicButtonsToggle)
{
    Open(1);
    CWndSScreenManangerBar* bar = room->ManagerBar();
    ASSERT_NE(bar, nullptr);
    bar->MicMenuButton().SetToggle(1);
    ASSERT_EQ(bar->MicMenuButton().GetToggle(), 1);
    room->SendMessage(WM_ROOM_CONNECT_STATE, 4103, kRoomId);
    EXPECT_EQ(bar->MicMenuButton().GetToggle(), 1) << "4103 does nothing more";
    room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    EXPECT_EQ(bar->MicMenuButton().GetToggle(), 0);
}

TEST_F(GameScreenWindowTest, EnteringClearsTheMicButtonsToggle)
{
    Open(10);
    CWndNewSScreenManangerBar* bar = room->ManagerBar();
    ASSERT_NE(bar, nullptr);
    bar->MicMenuButton().SetToggle(1);
    room->SendMessage(WM_ROOM_CONNECT_STATE, 4103, kRoomId);
    EXPECT_EQ(bar->MicMenuButton().GetToggle(), 1) << "4103 does nothing more";
    room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
    EXPECT_EQ(bar->MicMenuButton().GetToggle(), 0);
}

TEST_F(GameScreenWindowTest, ALeaveAndTheResetLetTheUserAndTheInvisibleEntryGo)
{
    Open(10);
    AddMember(Member(kViewerId, u"测试员"));
    RoomUserRecord bob = Member(kBob, u"小红", 0x8); // a room manager, listed
    int isNew = 0;
    room->GetConnection().MergeUser(&bob, &isNew, 0, 0);
    // AddMember is not used for Bob because it sends 1 as the WPARAM, while this message also has
    // 1 in its high word.
    room->SendMessage(WM_ROOM_USER_UPDATED, (1 << 16) | 1, kBob);
    // Reads the user ids behind the entries of the gift bar's receiver box. Without a box the list
    // stays empty and the comparisons fail instead of using a null pointer. The entry -1 is no
    // user and stays through leaves and resets.
    auto receivers = [&] {
        std::vector<LONG> ids;
        auto* box = static_cast<CComboBox*>(room->GetGiftBar()->GetDlgItem(CWndStageBar::kReceiverBox));
        for (int i = 0; box && i < box->GetCount(); ++i)
            ids.push_back(static_cast<LONG>(box->GetItemData(i)));
        return ids;
    };
    EXPECT_EQ(receivers(), (std::vector<LONG>{-1, kBob}));
    CChatToolBar* input = room->ChatInput()->GetToolBar();
    ASSERT_NE(input, nullptr);
    // Bob is the chat line's target when he leaves, so the leave has to clear two places, the
    // receiver box and this target.
    input->SetTarget(u"小红", kBob);
    room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, kBob);
    EXPECT_EQ(receivers(), (std::vector<LONG>{-1}));
    EXPECT_EQ(input->GetTargetId(), 0u) << "the chat input lets him go";

    AddMember(Member(kAnna, u"小明"));
    room->GetGiftBar()->SelectReceiver(u"小明", kAnna);
    g_RoomViewer().EnteredInvisibly = 1;
    // Both role words get 0x1080, in which 0x80 is the invisible bit. The reset must take away
    // that bit alone: 0x1080 without 0x80 is 0x1000.
    g_GlobalData.CurrentUser.roleWord = g_GlobalData.OwnRoomUser.roleWord = 0x1080;
    room->ResetRoom(0);
    EXPECT_EQ(receivers(), (std::vector<LONG>{-1}));
    EXPECT_EQ(g_GlobalData.CurrentUser.roleWord, 0x1000u);
    EXPECT_EQ(g_RoomViewer().EnteredInvisibly, 0);
}

// The game screen takes the big-screen room's gift lines into its own bars.
TEST_F(GameScreenWindowTest, GiftLinesAndPackageGiftsReachItsBarsAndCaption)
{
    Open(10);
    // The shared helper also adds the members and delivers the gift, which is what the caption
    // bar's ticker and sender text are then checked for.
    EXPECT_EQ(GiftLineDrawnInTheBars(), 1u);
    auto* header = dynamic_cast<CWndNewRoomHeader*>(room->GetRoomHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->IsGiftTickerRunning());
    EXPECT_GE(header->GetSenderText().Find(u"小明"), 0);
    PackageResult gift{};
    gift.userid = kAnna;
    gift.touserid = kViewerId;
    gift.realpackagenum = 2;
    room->OnPackageGift(gift, 0);
    EXPECT_EQ(LinesWith(room->UpperChat(), "小明(30000001) 送给：测试员 2"), 1u);
    EXPECT_EQ(LinesWith(room->LowerChat(), "小明(30000001)赠送给您2"), 1u);
}

TEST_F(GameScreenWindowTest, TheEngineTakesModuleSixUnappliedAndOutlivesThePopup)
{
    Open(10);
    EXPECT_EQ(ConfigurationAfterEntry(*this), (std::vector<std::string>{"AVModule-6.xml", "SetMode 0"}));
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->RoomPanelsHidden(); }, 5000));
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    MicChange(kAnna, 2, 1, kAnna);
    ASSERT_EQ(room->GetPopupVideo()->GetUserId(), static_cast<DWORD>(kAnna)) << "a game page shows: the popup";
    // The engine goes while the popup still shows her: the popup gives it
    // back first, so stopping her video later asks nothing of a released object.
    TakeEngineCalls();
    room->AV().Release();
    room->DestroyWindow();
    const std::vector<std::string> calls = TakeEngineCalls();
    const auto release = std::find(calls.begin(), calls.end(), "release");
    ASSERT_NE(release, calls.end());
    // The search starts at the release and not at the beginning of the list: stopping her video
    // before it is fine, only a stop after it would reach an object that is gone.
    EXPECT_EQ(std::find(release, calls.end(), "StopUserVideo 30000001"), calls.end())
        << "nothing is asked of the engine once it is released";
}

// ---- live pictures

// A host's engine of the same module with a window of its own, sending its
// test picture and tone to the relay.
struct HostEngine {
    // Members are initialised in this order and each needs the ones before it: chat needs create,
    // which needs the module, and the owner window must exist to be passed in. The destructor
    // releases the chat before the window goes. GetAppPath depends on the override from SetUp, so
    // the object is made inside a test's body.
    uitest::RecordingWnd owner;
    HMODULE module = LoadLibraryW(GetAppPath() + u"Sorvane.dll");
    CreateSorvaneObjectFn create = reinterpret_cast<CreateSorvaneObjectFn>(GetProcAddress(module, "CreateSorvaneObject"));
    ReleaseSorvaneObjectFn release =
        reinterpret_cast<ReleaseSorvaneObjectFn>(GetProcAddress(module, "ReleaseSorvaneObject"));
    ISorvaneChat* chat = create ? create(&owner) : nullptr;
    ~HostEngine()
    {
        if (chat)
            release(chat);
    }
};

// Samples every second pixel and asks for both a bright and a dark green value. A window filled
// with one colour fails: black has green 0, which counts as dark but never as bright. An empty
// client area gives false.
bool ShowsTestPicture(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    bool bright = false, dark = false;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const int green = GetGValue(uitest::BackingPixel(picture, x, y));
            bright = bright || green > 160;
            dark = dark || green < 48;
        }
    return bright && dark;
}

// The live tests run only when Qt draws through its X11 platform; with the variable unset or set
// to another platform they skip themselves.
bool UnderDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string(platform) == "xcb";
}

// The same fixture with a real web engine, its ranking pages served from this process, and the
// real AV module. The base class depends on the template argument, so its members need this-> in
// here.
template <class Room> class ScreenRoomLive : public ScreenRoomTest<Room> {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a registry path that the environment already sets.
        setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
        // The fans bars' ranking pages from the sample community's web side.
        ASSERT_TRUE(web.listening());
        // The server's address is known only once it listens. Its characters are widened one by
        // one, which is right for plain ASCII.
        const std::string url = web.baseUrl();
        const CString base(std::u16string(url.begin(), url.end()).c_str());
        g_GlobalData.TigerLink = base + u"/LuckyTigerRanking.aspx?Type=";
        g_GlobalData.FansLink = base + u"/TheCharts.ashx?room=";
        g_GlobalData.StageLink = base + u"/GiftList.ashx?room=";
        // The flag has to be set before the base SetUp reads it, and the module folder below can
        // be changed only after that SetUp has pointed it at the recording module.
        this->realWeb = true;
        ScreenRoomTest<Room>::SetUp();
        CRoomAV::SetModuleFolder(u"");
    }
    // The fans bar shows its room's page once the room is entered.
    void ExpectRankingPage(const char16_t* title)
    {
        CRankingBar* bar = this->room->FansBar();
        ASSERT_NE(bar, nullptr);
        // The view may not exist at first, so the condition checks it before it reads the page; a
        // real page load gets up to 30 seconds.
        EXPECT_TRUE(uitest::PumpUntil(
            [&] { return bar->m_page.GetView() && apptest::PageText(bar->m_page.GetView()).Find(title) >= 0; }, 30000))
            << "the ranking page";
    }
    fake::HttpServer web{[](const fake::HttpRequest& request) {
        // Splits the target at the question mark: "/TheCharts.ashx?room=5" gives that path and the
        // query "room=5". Without a mark, find returns npos, so the whole target is the path and
        // the query is empty.
        const size_t mark = request.target.find('?');
        const std::string path = request.target.substr(0, mark);
        const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
        if (auto page = fake::RankingPage(path, query))
            return *page;
        return fake::HttpResponse::Status(404, "Not Found");
    }};
    // The room entered over the relay, Anna sending her picture on seat 1.
    void EnterWithHost(fake::AvRelayServer& relay, HostEngine& host, int kind)
    {
        this->Open(kind);
        ASSERT_NE(this->room->AV().Engine(), nullptr) << "the program folder's libSorvane.so";
        // Only the game screen opens on a game page, and only the branch for its type is compiled,
        // so the top screen need not have these methods.
        if constexpr (std::is_same_v<Room, CGameScreenDlg>) {
            // From the page of every game back to the room tab.
            ASSERT_TRUE(uitest::PumpUntil([&] { return this->room->RoomPanelsHidden(); }, 5000));
            this->room->SwitchGameTab(0);
        }
        std::vector<BYTE> entered(180, 0);
        std::memcpy(&entered[8], &kRoomId, 4);
        // Ten bytes are the five UTF-16 characters of the room's name; the zeroed buffer ends it.
        std::memcpy(&entered[12], u"测试房间一", 10);
        const DWORD loopback = 0x0100007F;
        std::memcpy(&entered[96], &loopback, 4);
        const WORD port = relay.port();
        // The relay's real port goes into the entry record at offset 176, and the host below logs
        // in to the same port, so the two clients meet on one relay.
        std::memcpy(&entered[176], &port, 2);
        this->Notice(1, entered.data(), 180);
        std::vector<BYTE> params(20, 0);
        this->Notice(32, params.data(), 20);
        ASSERT_TRUE(this->room->AV().IsConnected());
        ASSERT_TRUE(host.chat);
        host.chat->SetServer(u"127.0.0.1", relay.port());
        host.chat->Login(kRoomId, kAnna, u"qpzx");
        host.chat->SetVideoParams(0, 160, 120, 10, 10);
        host.chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
        host.chat->ApplyConfig(0);
        host.chat->SetMode(0);
        ASSERT_TRUE(host.chat->Start());
        ASSERT_TRUE(host.chat->StartLocalVideo(kAnna, u"小明", CRect(0, 0, 160, 120), kVideoWindowStyle, 0, nullptr));
        this->AddMember(Member(kViewerId, u"测试员"));
        this->AddMember(Member(kAnna, u"小明", 0x200));
        this->AddMember(Member(kBob, u"阿强"));
        // The seat is given once Anna is a member and her engine is sending, so the viewer's room
        // has a picture to show as soon as it asks for hers.
        this->MicChange(kAnna, 2, 1, kAnna);
        // Her own preview window would otherwise be on the same screen as the room when Save takes
        // its grab.
        host.owner.ShowWindow(SW_HIDE);
    }
    // Looks the window up afresh on each call and returns null while the engine has no video
    // window for her. Callers should not keep the pointer over a move between host bar and popup.
    CWnd* AnnasPicture()
    {
        CWnd* video = this->room->AV().Engine()->GetUserVideoWnd(kAnna);
        return video ? video->GetDlgItem(kVideoSwitchChildId) : nullptr;
    }
    // Pumps for 600 ms first so that pending painting is done before the grab. The file name is
    // appended directly, so the output folder has to end in a separator.
    void Save(const char* name)
    {
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(this->room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + name));
    }
};

using TopScreenLive = ScreenRoomLive<CTopScreenDlg>;
using GameScreenLive = ScreenRoomLive<CGameScreenDlg>;

TEST_F(TopScreenLive, TheHostOnSeatOneMovesInTheFirstBarOfTheStrip)
{
    if (!UnderDisplay())
        GTEST_SKIP() << "taken under a display server";
    // Port 0 lets the system choose a free port, which relay.port() then reports. The relay is
    // declared before the host, so the host's engine is released while the relay still exists.
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    HostEngine host;
    EnterWithHost(relay, host, 1);
    ASSERT_EQ(room->GetHostAVBar(1)->GetUserId(), static_cast<DWORD>(kAnna));
    CWnd* picture = AnnasPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    room->Lines().ShowSystemText(u"欢迎来到测试房间一");
    // A real page takes its lines some time after they are added, so the rendered text is waited
    // for and not read once.
    EXPECT_TRUE(uitest::PumpUntil(
        [&] { return apptest::PageText(room->LowerChat().Pane().GetView()).Find(u"小明(30000001)上一麦主持!") >= 0; },
        30000));
    EXPECT_TRUE(uitest::PumpUntil(
        [&] { return apptest::PageText(room->UpperChat().Pane().GetView()).Find(u"阿强") >= 0; }, 30000));
    ExpectRankingPage(u"吉祥虎周榜");
    Save("top_screen_room.png");
}

// The horn kinds, a car, a package and the tips in the two bars of a
// chat-bar room, and a user's horn in the horn bar.
TEST_F(TopScreenLive, PictureOfTheHornsAndNoticeLinesInTheChatBars)
{
    if (!UnderDisplay())
        GTEST_SKIP() << "taken under a display server";
    Open(1);
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    std::memcpy(&entered[12], u"测试房间一", 10);
    Notice(1, entered.data(), 180);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"<x-a>小明"));
    Horn(1, u"系统:\r\n今晚<ZWHTML><b>八点</b></ZWHTML>开播");
    Horn(4, u"请大家文明聊天");
    HornNoticeRecord user{};
    user.source = 3;
    user.kind = 0; // a user's horn
    std::memcpy(user.text, u"大家晚上好", 10);
    // For a user's horn the sender's id is written as four bytes starting at reserved0, which the
    // helper Horn leaves zero. That is why this record is built by hand.
    std::memcpy(&user.reserved0, &kAnna, 4);
    Notice(23, &user, sizeof user);
    RoomCarRecord car{};
    const LONG number = 7;
    std::memcpy(car.head, &kAnna, 4);
    std::memcpy(car.head + 4, &number, 4);
    std::memcpy(car.name, u"法拉利", 6);
    RoomNotice* n = room->GetConnection().QueueNotice(31, &car, sizeof car);
    n->extra = 1;
    room->SendMessage(WM_ROOM_NOTIFY, 31, reinterpret_cast<LPARAM>(n));
    PackageResult package{};
    package.userid = kAnna;
    package.touserid = kViewerId;
    package.realpackagenum = 3;
    room->OnPackageGift(package, 0);
    room->Lines().BlockAutoReply(kAnna);
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            const CString lower = apptest::PageText(room->LowerChat().Pane().GetView());
            const CString upper = apptest::PageText(room->UpperChat().Pane().GetView());
            // The rendered page shows the escaped name as readable text again, so "<x-a>小明" is
            // looked for here, while the tests on the recorded markup look for "&lt;x-a&gt;小明".
            return lower.Find(u"请大家文明聊天") >= 0 && lower.Find(u"您已屏蔽<x-a>小明") >= 0 &&
                   upper.Find(u"法拉利") >= 0 && upper.Find(u"送给：") >= 0;
        },
        30000));
    // The user's horn belongs to the horn bar, which has a page of its own and therefore needs its
    // own wait.
    EXPECT_TRUE(uitest::PumpUntil(
        [&] { return apptest::PageText(room->GetHornBar()->Pane().GetView()).Find(u"大家晚上好") >= 0; }, 30000));
    Save("top_screen_chat_lines.png");
}

// Two clients: Anna's engine sends, the viewer's game screen shows her in
// host bar 1, then in the popup over the game page, then back.
TEST_F(GameScreenLive, AnnasVideoMovesIntoThePopupAndBack)
{
    if (!UnderDisplay())
        GTEST_SKIP() << "taken under a display server";
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    HostEngine host;
    EnterWithHost(relay, host, 10);
    ASSERT_EQ(room->GetGameHostBar()->GetUserId(), static_cast<DWORD>(kAnna));
    CWnd* picture = AnnasPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    EXPECT_TRUE(uitest::PumpUntil(
        [&] { return apptest::PageText(room->UpperChat().Pane().GetView()).Find(u"阿强") >= 0; }, 30000));
    ExpectRankingPage(u"测试房间一");
    Save("game_screen_room.png");

    room->SetCurrentGame(1, u"打气球");
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetPopupVideo()->GetUserId() == static_cast<DWORD>(kAnna); }, 5000));
    // The picture is fetched anew in each round, because the window found before the move may no
    // longer be the one that shows her.
    ASSERT_TRUE(uitest::PumpUntil([&] {
        CWnd* moved = AnnasPicture();
        return moved && ShowsTestPicture(moved);
    }, 30000));
    room->SwitchGameTab(0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetGameHostBar()->GetUserId() == static_cast<DWORD>(kAnna); }, 5000));
    EXPECT_EQ(room->GetPopupVideo()->GetUserId(), 0u);
}

} // namespace
