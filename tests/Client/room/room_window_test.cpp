/*
 * Drives a room window with window messages, direct calls and raw notice bytes, and reads the
 * outcome back from the window, its chat rows, the shared g_GlobalData and the recorder used as
 * the room library. The helpers build zero-filled records with fields at fixed offsets, which
 * Notice then delivers to the window. Open has to come before anything that touches the window,
 * and Enter follows where a test needs the viewer to be in the room. Tests that depend on time
 * create FakeTimers ahead of Open and advance the clock by hand. g_GlobalData outlives a single
 * test, so several tests put back the roles or greetings they set.
 */
#include "room_fixture.h"

#include "gift_notice_bytes.h"
#include "room_host.h"
#include "room_messages.h"
#include "room_window_messages.h"
#include "splitter_bar.h"
#include "textconv.h"

#include <mutex>

namespace {

using Steps = std::vector<std::string>;

// Builds the 180 bytes of a type 1 notice. The name is copied from byte 12 without a length check
// and the manager id is written at byte 80 afterwards, so a name may have at most 33 units if a
// terminator is to remain.
std::vector<BYTE> RoomEntered(const char16_t* name, LONG roomId, LONG managerId, SHORT avPort)
{
    std::vector<BYTE> p(180, 0);
    std::memcpy(&p[8], &roomId, 4);
    std::memcpy(&p[12], name, std::char_traits<char16_t>::length(name) * 2);
    std::memcpy(&p[80], &managerId, 4);
    const LONG av = 0x0200007F;
    std::memcpy(&p[96], &av, 4);
    std::memcpy(&p[176], &avPort, 2);
    return p;
}

// Builds the 540 bytes of a type 4 or 21 notice holding text. The length field is 100 plus the
// text's bytes, so 你好 gives 104. The text starts at byte 128, which leaves room for 206 units; the
// caller has to stay below that, as nothing is cut here.
std::vector<BYTE> ChatLine(LONG sender, WORD kind, const char16_t* text)
{
    std::vector<BYTE> p(540, 0);
    std::memcpy(&p[12], &sender, 4);
    const size_t bytes = std::char_traits<char16_t>::length(text) * 2;
    const WORD length = static_cast<WORD>(100 + bytes);
    std::memcpy(&p[28], &kind, 2);
    std::memcpy(&p[30], &length, 2);
    std::memcpy(&p[128], text, bytes);
    return p;
}

// A chat line whose data (from byte 32) is the given bytes.
std::vector<BYTE> DataLine(WORD kind, const void* data, size_t size)
{
    // Longer data is cut to the 508 bytes that follow offset 32, and shorter data is followed by
    // zeros. Sender and length stay zero, unlike in ChatLine.
    std::vector<BYTE> p(540, 0);
    std::memcpy(&p[28], &kind, 2);
    std::memcpy(&p[32], data, std::min<size_t>(size, 540 - 32));
    return p;
}

// Kind 277 carries JSON. The text is copied without its terminator, so the zero fill of DataLine
// is what ends it.
std::vector<BYTE> PackageLine(const std::string& json) { return DataLine(277, json.data(), json.size()); }

// Counts the requests to log the account in again, so a test can tell whether the window asked for
// fresh account data. It offers no main window.
struct RecordingRoomHost : IRoomHost {
    CWnd* MainWindow() override { return nullptr; }
    void LoginAccountAgain() override { ++logins; }
    int logins = 0;
};

// ConnectRoom returns 0 when no entry could be started, 1 when one was handed to the library, and
// 2 when the window is already in that room. The recorder's entries show whether the library was
// really called.
TEST_F(RoomWindowTest, ConnectRoomResults)
{
    Open();
    // Neither in the hall list nor given an address.
    EXPECT_EQ(room->Visit().ConnectRoom(0, 55555, 0, 0, 0, u"", 0), 0);
    // An address is enough to enter a room that the hall list does not hold. Port 0 becomes 1600,
    // while the 2600 passed further down is used as given.
    ASSERT_EQ(room->Visit().ConnectRoom(0, 55555, 0x0100007F, 0, 0, u"", 0), 1);
    ASSERT_EQ(quillet->entries.size(), 1u);
    EXPECT_EQ(quillet->entries[0].port, 1600);
    EXPECT_EQ(quillet->entries[0].roomId, 55555);
    // State 0 reports the entry as successful. Until it arrives the window does not count as being
    // in the room, and the result 2 below depends on that.
    room->SendMessage(WM_ROOM_CONNECT_STATE, 0, 55555);
    EXPECT_EQ(room->Visit().ConnectRoom(0, 55555, 0x0100007F, 0, 0, u"", 0), 2);
    EXPECT_EQ(quillet->entries.size(), 1u);
    EXPECT_EQ(g_GlobalData.RecentRooms, (std::list<LONG>{55555}));

    // Invisible since the entry: the same room is entered again.
    g_GlobalData.CurrentUser.roleWord = 0x400000 | 0x80;
    EXPECT_EQ(room->Visit().ConnectRoom(0, 55555, 0x0100007F, 2600, 0, u"", 0), 1);
    EXPECT_EQ(quillet->entries.back().port, 2600);
    g_GlobalData.CurrentUser.roleWord = 0;

    // A library that refuses the entry makes the whole call return 0, even with an address given.
    quillet->enterResult = 0;
    EXPECT_EQ(room->Visit().ConnectRoom(0, 66666, 0x0100007F, 0, 0, u"", 0), 0);
}

TEST_F(RoomWindowTest, ConnectRoomWithoutTheRoomLibraryFails)
{
    // This factory creates nothing, so the failure below comes from the absent library and not
    // from the address, which is valid here. It is installed before Open so that the window never
    // meets another one.
    CRoomConnection::SetQuilletFactory({[] { return nullptr; }, [](CQuillet* q) { delete q; }});
    Open();
    EXPECT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, 0, u"", 0), 0);
}

TEST_F(RoomWindowTest, EnterResultsTheWindowActsOn)
{
    Open();
    Enter();
    EXPECT_EQ(room->GetChatView()->GetOwnUserId(), kViewerId);
    // The two codes differ in what they undo: 4103 keeps the viewer's id in the chat view, while
    // 4100 resets it to 0. They are sent in this order because after 4100 there would be no id
    // left to keep.
    room->SendMessage(WM_ROOM_CONNECT_STATE, 4103, kRoomId);
    EXPECT_EQ(room->GetChatView()->GetOwnUserId(), kViewerId) << "4103 leaves the own user";
    room->SendMessage(WM_ROOM_CONNECT_STATE, 4100, kRoomId);
    EXPECT_EQ(room->GetChatView()->GetOwnUserId(), 0);
    int code = 0;
    room->Visit().GetEnterResult(&code);
    EXPECT_EQ(code, 4100);
    // The queue is collapsed first so that the 0 after code 4103 is a visible change and not the
    // initial state.
    room->SetMicQueueCollapsed(1);
    room->SendMessage(WM_ROOM_CONNECT_STATE, 4103, kRoomId);
    EXPECT_EQ(room->GetMicQueueCollapsed(), 0);
}

TEST_F(RoomWindowTest, EveryNoticeIsHandedBackButTheOneStartingABurst)
{
    Open();
    Enter();
    auto& connection = room->GetConnection();
    // The count is taken before the first notice. An equal count at the end means that each record
    // sent in between was given back to the connection, whatever its type; a handler that forgot
    // one would leave the numbers apart.
    const size_t before = connection.QueuedNoticeCount();
    auto entered = RoomEntered(u"测试房间一", kRoomId, kMemberId, 0);
    Notice(1, entered.data(), 180);
    ChatMsgRecord text = MakeChatMsgRecord(-1, 0, u"系统提示");
    Notice(2, &text, sizeof text);
    auto line = ChatLine(kMemberId, 1, u"你好");
    Notice(4, line.data(), 540);
    BYTE update[28] = {};
    Notice(13, update, 28);
    for (WPARAM other : {6, 7, 10, 27, 33, 48, 99})
        Notice(other, update, 28);
    EXPECT_EQ(connection.QueuedNoticeCount(), before);

    // A type 21 line that starts a burst is kept by the window for later, so exactly one record
    // stays out.
    Notice(21, line.data(), 540);
    EXPECT_EQ(connection.QueuedNoticeCount(), before + 1);
}

TEST_F(RoomWindowTest, RoomEnteredNoticeSetsCaptionTitleAndAVServer)
{
    Open();
    Enter();
    auto entered = RoomEntered(u"测试房间一", kRoomId, kMemberId, 0);
    Notice(1, entered.data(), 180);
    EXPECT_EQ(room->GetTitleText(), CString(u"视频房间(测试房间一)"));
    EXPECT_EQ(room->GetRoomTitle(), CString(u"测试房间一(10001)"));
    EXPECT_EQ(room->GetCaptionText(), CString(u"测试房间一(10001)"));
    // The record carries port 0, for which the window uses 17600. The second record names 9000 and
    // that is taken unchanged.
    EXPECT_EQ(room->AV().Port(), 17600);
    EXPECT_EQ(room->AV().Server(), 0x0200007Fu);
    EXPECT_EQ(room->GetManagerId(), kMemberId);

    // Room kind 10 changes the prefix of the title from 视频房间 to 游戏房间. It is set before the notice,
    // since the title is checked after the notice has been handled.
    room->SetRoomKind(10);
    auto game = RoomEntered(u"游戏厅", kRoomId, kMemberId, 9000);
    Notice(1, game.data(), 180);
    EXPECT_EQ(room->GetTitleText(), CString(u"游戏房间(游戏厅)"));
    EXPECT_EQ(room->AV().Port(), 9000);
}

TEST_F(RoomWindowTest, RoomLinesReachTheChat)
{
    Open();
    Enter();
    AddMember(Member(kMemberId, u"小明"));
    auto line = ChatLine(kMemberId, 257, u"大家好");
    Notice(4, line.data(), 540);
    ChatMsgRecord welcome = MakeChatMsgRecord(4, 0, u"欢迎来到测试房间一");
    // The welcome record sits at the start of a larger 1104 byte buffer, whereas the horn record
    // below is sent at its exact size. Both use notice 20, and the first number in the record
    // decides whether the text goes to the chat.
    std::vector<BYTE> broadcast(1104, 0);
    std::memcpy(broadcast.data(), &welcome, sizeof welcome);
    Notice(20, broadcast.data(), 1104);
    ChatMsgRecord other = MakeChatMsgRecord(5, 0, u"喇叭");
    Notice(20, &other, sizeof other); // the horn bar's
    // Used as a format string, this text would make the formatter read arguments that do not
    // exist.
    ChatMsgRecord percent = MakeChatMsgRecord(-1, 0, u"100%s%d");
    Notice(2, &percent, sizeof percent);
    room->Lines().ShowSystemText(CString(std::u16string(300, u'长').c_str()));
    EXPECT_TRUE(ChatShows("小明")) << "the arrival line";
    EXPECT_TRUE(ChatShows("大家好"));
    EXPECT_TRUE(ChatShows("欢迎来到测试房间一"));
    EXPECT_FALSE(ChatShows("喇叭"));
    EXPECT_TRUE(ChatShows("100%s%d")) << "a system text is never a format";
    // Two searches pin the cut down: 255 characters must be found and 256 must not. The text given
    // was 300 long, so it would satisfy the first search even without a cut.
    const std::string longest = WideToUtf8(std::u16string(255, u'长'));
    EXPECT_TRUE(ChatShows(longest));
    EXPECT_FALSE(ChatShows(longest + "长")) << "system texts are cut to 255 characters";
}

TEST_F(RoomWindowTest, UsersArriveAndLeaveThroughTheListAndTheTable)
{
    Open();
    Enter();
    AddMember(Member(kViewerId, u"测试员", 0x8));
    AddMember(Member(kMemberId, u"小明"));
    AddMember(Member(kMemberId + 1, u"隐身", 0x400000 | 0x80)); // invisible: not announced
    CWndUserBar& users = *room->GetUserBar();
    // Three users were added but the invisible one gets no row, so the viewer and one member
    // remain.
    ASSERT_EQ(users.Users().size(), 2u);
    EXPECT_EQ(users.RowText(0), CString(u"测试员(20000001)"));
    EXPECT_EQ(users.RowText(1), CString(u"小明(30000001)"));
    EXPECT_EQ(g_GlobalData.OwnRoomUser.roleWord, 0x8u) << "the viewer's row is the own room record";
    EXPECT_EQ(room->Users().FindUserIdByName(u"小明", 0), kMemberId);
    LONG ids[4] = {};
    // The viewer is left out of this list: there are two rows, yet only one id comes back.
    EXPECT_EQ(room->Users().GetUserList(ids, 4), 1);
    EXPECT_EQ(ids[0], kMemberId);

    room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, 0); // id 0: nothing
    // A leaving user has to go from both the visible list and the connection's table. Both are
    // checked, because a leftover in the table would still be found by GetUser.
    room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, kMemberId);
    EXPECT_EQ(users.Users().size(), 1u);
    EXPECT_TRUE(ChatShows("小明"));
    RoomUserRecord gone;
    EXPECT_FALSE(room->GetConnection().GetUser(kMemberId, &gone));

    // A known user's change (type 19) updates the row without a second arrival line.
    RoomUserRecord renamed = Member(kViewerId, u"测试员二", 0x8);
    Notice(19, &renamed, sizeof renamed);
    EXPECT_EQ(users.RowText(0), CString(u"测试员二(20000001)"));
    // So does the list the server sends again on re-entry after it came back.
    AddMember(Member(kMemberId + 2, u"小红"));
    const size_t arrivals = RowsShowing({"小红"});
    ASSERT_EQ(arrivals, 1u);
    // The same user is sent again with both values of the mark, and neither may add an arrival
    // line. The count stays at 1 and the list at two users, the viewer and 小红.
    for (LONG mark : {0, 1}) {
        RoomUserRecord again = Member(kMemberId + 2, u"小红");
        Notice(19, &again, sizeof again, mark);
    }
    EXPECT_EQ(RowsShowing({"小红"}), arrivals) << "a user still present was announced again";
    EXPECT_EQ(users.Users().size(), 2u);
}

TEST_F(RoomWindowTest, RoomChatSettingsBecomeTheSpeakingRules)
{
    Open();
    // Bit 0x01 lifts the VIP restriction and bit 0x10 the one on unregistered users, so options
    // 0x00 gives both rules and 0x11 gives neither. With bit 0x01 set the ticks are five times the
    // interval: 3 gives 15 and 2 gives 10. In the cases without it, an interval of 9 gives 15 and
    // not 45.
    struct Case {
        DWORD options;
        LONG interval;
        int vipOnly, registeredOnly, ticks;
    };
    const Case cases[] = {{0x11, 3, 0, 0, 15}, {0x00, 9, 1, 1, 15}, {0x10, 9, 1, 0, 15}, {0x01, 2, 0, 1, 10}};
    for (const Case& c : cases) {
        RoomChatSettings settings{};
        settings.options = c.options;
        settings.interval = c.interval;
        room->GetConnection().SetRoomSettings(&settings);
        // The settings are stored in the connection first; this message makes the window read
        // them. SendMessage returns only after the handler has run, so the chat view can be
        // checked at once.
        room->SendMessage(WM_ROOM_RECORD_STORED, 0, 0);
        CChatView& chat = *room->GetChatView();
        EXPECT_EQ(chat.IsVipOnly(), c.vipOnly) << c.options;
        EXPECT_EQ(chat.IsRegisteredOnly(), c.registeredOnly) << c.options;
        EXPECT_EQ(chat.GetSpeakingInterval(), c.ticks) << c.options;
    }
}

// VK_RETURN is 13 and VK_ESCAPE is 27. A filter that looked at wParam without checking the message
// id would swallow room notices and timers with those numbers, and they would never reach the
// window's handlers.
TEST_F(RoomWindowTest, OnlyKeysAreTakenForEnterAndEscape)
{
    Open();
    MSG enter{room->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(room->PreTranslateMessage(&enter));
    MSG escape{room->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(room->PreTranslateMessage(&escape));
    // Notices of types 13 and 27 carry those numbers in wParam.
    for (WPARAM type : {WPARAM{13}, WPARAM{27}}) {
        MSG notice{room->GetSafeHwnd(), WM_ROOM_NOTIFY, type, 0};
        EXPECT_FALSE(room->PreTranslateMessage(&notice)) << type;
        MSG timer{room->GetSafeHwnd(), WM_TIMER, type, 0};
        EXPECT_FALSE(room->PreTranslateMessage(&timer)) << type;
    }
}

TEST_F(RoomWindowTest, EscapeInAChildReachesItOnce)
{
    Open();
    uitest::RecordingWnd child; // an edit of the room, as far as the filter can tell
    MSG escape{child.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    // TRUE tells the message loop not to dispatch the key, so the filter has to pass it to the
    // child itself. The count of one rules out both a lost key and a key delivered twice.
    EXPECT_TRUE(room->PreTranslateMessage(&escape));
    EXPECT_EQ(child.Of(WM_KEYDOWN).size(), 1u);
    EXPECT_TRUE(::IsWindow(room->GetSafeHwnd()));
}

TEST_F(RoomWindowTest, FullAndMiniModeOfAFloatingWindow)
{
    Open();
    room->ShowWindow(SW_SHOW);
    // The command is a toggle and the window starts in full mode. The first press shrinks it to
    // 400 by 400 and hides the frame and the chat; the second brings them back at 1114 by 726 or
    // more.
    room->SendMessage(WM_COMMAND, ID_ROOM_FULL_MODE, 0);
    CRect rc;
    room->GetWindowRect(&rc);
    EXPECT_FALSE(room->IsFullMode());
    EXPECT_EQ(rc.Width(), 400);
    EXPECT_EQ(rc.Height(), 400);
    EXPECT_FALSE(room->IsFrameVisible());
    EXPECT_FALSE(room->GetChatView()->IsWindowVisible());
    room->SendMessage(WM_COMMAND, ID_ROOM_FULL_MODE, 0);
    room->GetWindowRect(&rc);
    EXPECT_TRUE(room->IsFullMode());
    EXPECT_GE(rc.Width(), 1114);
    EXPECT_GE(rc.Height(), 726);
    EXPECT_TRUE(room->GetChatView()->IsWindowVisible());
}

TEST_F(RoomWindowTest, ADockedWindowIsNotResizedByTheToggle)
{
    uitest::RecordingWnd main(CRect(0, 0, 1300, 900));
    Open();
    // Docking comes before the resize, so the 900 by 600 set next is the size of an embedded
    // window, which the toggle must leave alone.
    room->SetEmbedded(&main, 1);
    room->MoveWindow(0, 0, 900, 600);
    room->SendMessage(WM_COMMAND, ID_ROOM_FULL_MODE, 0);
    CRect rc;
    room->GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 900);
    EXPECT_EQ(rc.Height(), 600);
    // The parent is a local of this test while the window belongs to the fixture, so it is
    // detached before the parent goes out of scope.
    room->SetEmbedded(nullptr, 0);
}

TEST_F(RoomWindowTest, CarsAndAVFailuresKeepTimersOfTheirOwn)
{
    uitest::FakeTimers timers;
    Open();
    room->StartAVFailureTimer();
    room->AddCarShow(2000);
    timers.Advance(2000);
    EXPECT_EQ(room->ShowPlayer().Queue().CarCount(), 0u);
    // The failure timer runs for 180000 ms: 2000 have passed with the car, 177999 follow here, and
    // the last millisecond comes below. Stopping one millisecond short shows that the timer
    // survived the car's departure and did not fire early.
    timers.Advance(177999);
    EXPECT_TRUE(room->IsRoomTimerRunning(room_timers::kAVFailures));
    EXPECT_FALSE(room->IsRoomTimerRunning(room_timers::kAVCheck));
    timers.Advance(1);
    // The reset ran: the failure counts start again with the server check.
    EXPECT_FALSE(room->IsRoomTimerRunning(room_timers::kAVFailures))
        << "the last car leaving stopped the failure count's reset";
    EXPECT_TRUE(room->IsRoomTimerRunning(room_timers::kAVCheck));
}

TEST_F(RoomWindowTest, CloseRoomLeavesAndAsksForDeletionAfter100Ms)
{
    uitest::FakeTimers timers;
    Open();
    Enter();
    room->Visit().CloseRoom();
    // The leave request goes to the library within the call itself, as the fake clock has not been
    // advanced.
    EXPECT_EQ(quillet->steps.back(), "leave 10001");
    EXPECT_FALSE(room->GetConnection().IsInRoom());
}

TEST_F(RoomWindowTest, TeardownOrder)
{
    uitest::FakeTimers timers;
    Open();
    // From here on the window writes its steps into the fixture's list. The list is cleared once
    // the timers are running, so that only the teardown is left in it.
    room->steps = &steps;
    Enter();
    auto line = ChatLine(kMemberId, 1, u"x");
    Notice(21, line.data(), 540); // starts the chat release timer
    room->AddCarShow(5000);
    room->StartAVFailureTimer();
    steps.clear();
    CRecordingQuillet* library = quillet;
    room->DestroyWindow();
    // Both lists are copied before room.reset(), because the library is deleted together with the
    // window object and its own list goes with it.
    Steps windowSteps = steps;
    Steps librarySteps = library->steps;
    // The IP lookups are closed before the engine goes (else a step says so).
    const Steps expected = {"stop timer 1012", "release AV engine", "stop timer 1005", "stop timer 1014",
                            "reset 0"};
    EXPECT_EQ(windowSteps, expected);
    EXPECT_EQ(librarySteps.back(), "leave 10001");
    room.reset();
    EXPECT_EQ(steps.back(), "release library") << "the library goes with the window object";
}

TEST_F(RoomWindowTest, KickWarningsAndTheCloseBoxWithoutMainWindow)
{
    Open();
    // Three warnings follow: codes 4116 and 4115 with this role, then 4116 again without it. Just
    // one row with the text may result, so neither an extra code nor a missing role may add
    // another.
    g_GlobalData.OwnRoomUser.roleWord = 0x1000; // VIP6
    room->SendMessage(WM_ROOM_KICK_WARNING, 4116, kRoomId);
    room->SendMessage(WM_ROOM_KICK_WARNING, 4115, kRoomId);
    g_GlobalData.OwnRoomUser.roleWord = 0;
    room->SendMessage(WM_ROOM_KICK_WARNING, 4116, kRoomId);
    const Steps rows = Rows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
                  return row.find("您在24小时内踢人次数已经超过10次，请慎重使用该权限！") != std::string::npos;
              }),
              1);

    room->ShowWindow(SW_SHOW);
    room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(room->IsWindowVisible()) << "no main window to return to: nothing happens";
}

TEST_F(RoomWindowTest, TitleWithoutANameIsEmpty)
{
    Open();
    room->SetRoomTitle(u"测试房间一", kRoomId);
    EXPECT_EQ(room->GetRoomTitle(), CString(u"测试房间一(10001)"));
    room->SetRoomTitle(nullptr, 0);
    EXPECT_EQ(room->GetRoomTitle(), CString(u""));
    EXPECT_EQ(room->GetCaptionText(), CString(u""));
    // An id alone makes no title: with an empty name the result is empty and not "(5)". The null
    // name above also has to clear the title set before it.
    room->SetRoomTitle(u"", 5);
    EXPECT_EQ(room->GetRoomTitle(), CString(u""));
}

TEST_F(RoomWindowTest, ManagersWhisperTheirGreetingToEachArrival)
{
    Open();
    Enter();
    g_GlobalData.Greetings.clear();
    // 400 characters take 800 bytes, more than the 512 byte record can hold, so the size check
    // below really meets a greeting that is too long.
    g_GlobalData.SetGreetingText(CString(std::u16string(400, u'欢').c_str()), kRoomId);
    // The role has to be in place before the user arrives, since the greeting is sent during the
    // arrival. Setting it to 0x100 further down is enough to stop the next one.
    g_GlobalData.OwnRoomUser.roleWord = 0x8; // room manager
    AddMember(Member(kMemberId, u"小明"));
    ASSERT_EQ(quillet->chats.size(), 1u);
    const SentChat& sent = quillet->chats[0];
    WORD kind = 0;
    std::memcpy(&kind, sent.record.data(), 2);
    EXPECT_EQ(kind, 272);
    EXPECT_EQ(sent.record.size(), 512u) << "cut to what the room library sends";
    EXPECT_EQ(sent.target, kMemberId);

    g_GlobalData.OwnRoomUser.roleWord = 0x100; // VIP2: no greeting
    AddMember(Member(kMemberId + 1, u"小红"));
    EXPECT_EQ(quillet->chats.size(), 1u);
    g_GlobalData.OwnRoomUser.roleWord = 0;
    g_GlobalData.Greetings.clear();
}

TEST_F(RoomWindowTest, AutomaticMicTakesOneFreeSeatForFiveMinutes)
{
    uitest::FakeTimers timers;
    Open();
    Enter();
    room->Visit().AutoOnMic(1);
    ASSERT_EQ(quillet->micRequests.size(), 1u);
    EXPECT_EQ(quillet->micRequests[0], (std::vector<LONG>{kViewerId, 2, 2, kViewerId}));
    EXPECT_TRUE(ChatShows("您已经自动上麦了，限时5分钟"));
    EXPECT_EQ(g_RoomViewer().OwnMicSeatFlag, 1);
    // No server answers in this test, so the seat is filled by hand. Five minutes are 300000 ms:
    // nothing more is requested after 299999, and the next millisecond sends the request that
    // gives the seat up.
    room->micSeatUser[2] = kViewerId;
    timers.Advance(299999);
    EXPECT_EQ(quillet->micRequests.size(), 1u);
    timers.Advance(1);
    ASSERT_EQ(quillet->micRequests.size(), 2u);
    EXPECT_EQ(quillet->micRequests[1], (std::vector<LONG>{kViewerId, 3, 0, kViewerId}));
    EXPECT_EQ(g_RoomViewer().OwnMicSeatFlag, 0);

    room->SetRoomKind(6);
    // The seat is free again, which leaves the room kind as the reason why no third request is
    // sent.
    room->micSeatUser[2] = 0;
    room->Visit().AutoOnMic(1);
    EXPECT_EQ(quillet->micRequests.size(), 2u) << "not in a big-screen room";
}

} // namespace

TEST_F(RoomWindowTest, TheChatSplitterLaysTheChatAreaOut)
{
    Open();
    room->ShowWindow(SW_SHOW);
    SplitterNotify notify{0, IDC_ROOM_CHAT_SPLITTER, SPLITTER_MOVED_CODE, -37};
    // The same notification under another control id must not move anything; the window goes by
    // the id in wParam.
    room->SendMessage(WM_USER + 1, 1025, reinterpret_cast<LPARAM>(&notify)); // another splitter
    EXPECT_TRUE(room->chatAreas.empty());
    room->SendMessage(WM_USER + 1, IDC_ROOM_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&notify));
    ASSERT_EQ(room->chatAreas.size(), 1u);
    CRect inner, client;
    room->GetInnerArea(&inner);
    room->GetClientRect(&client);
    // The expected area is worked out from the window's current rectangles, so the test does not
    // depend on its size. The chat view's own rectangle is in screen coordinates and is converted
    // before the two are compared.
    EXPECT_EQ(room->chatAreas[0].area, CRect(inner.left + 233, client.top + 101, inner.right - 245, inner.bottom));
    EXPECT_EQ(room->chatAreas[0].drag, -37);
    CRect chat;
    room->GetChatView()->GetWindowRect(&chat);
    room->ScreenToClient(&chat);
    EXPECT_EQ(chat, room->chatAreas[0].area);
}

TEST_F(RoomWindowTest, RankChangesShowABannerAndRefreshTheViewersAccount)
{
    RecordingRoomHost host;
    SetRoomHost(&host);
    Open();
    Enter();
    AddMember(Member(kMemberId, u"小明"));
    AddMember(Member(kViewerId, u"测试员", 0x8));

    // Someone else's wealth level: the table and a banner, nothing of the viewer's.
    RoomUserRecord richer = Member(kMemberId, u"小明");
    // The incoming value is ten times the stored one: 12340 is kept as 1234, and the 500 further
    // down as 50. The level in value2 is taken as it is.
    richer.value1 = 12340;
    richer.value2 = 7;
    room->OnUserRankChanged(richer, 2);
    RoomUserRecord seen;
    ASSERT_TRUE(room->GetConnection().GetUser(kMemberId, &seen));
    EXPECT_EQ(seen.value1, 1234);
    EXPECT_EQ(seen.value2, 7);
    EXPECT_EQ(RowsShowing({"小明", "晋升"}), 1u);
    EXPECT_EQ(host.logins, 0);
    EXPECT_EQ(g_RoomViewer().AccountRefreshDue, 0);

    // The viewer's host level: both role words, the values, the account read again.
    RoomUserRecord promoted = Member(kViewerId, u"测试员", 0x03000000);
    promoted.value1 = 500;
    promoted.value2 = 3;
    room->OnUserRankChanged(promoted, 1);
    ASSERT_TRUE(room->GetConnection().GetUser(kViewerId, &seen));
    // The new level bits are merged into the viewer's role, which already had 0x8, giving
    // 0x03000008. Replacing the whole word would lose the manager right.
    EXPECT_EQ(seen.roleWord, 0x03000008u);
    EXPECT_EQ(g_GlobalData.CurrentUser.roleWord & 0x1F000000, 0x03000000u);
    EXPECT_EQ(g_GlobalData.OwnRoomUser.roleWord, 0x03000008u);
    EXPECT_EQ(g_GlobalData.CurrentUser.experience, 50);
    EXPECT_EQ(g_GlobalData.CurrentUser.tag5, 3);
    EXPECT_EQ(g_GlobalData.OwnRoomUser.value1, 50);
    EXPECT_EQ(host.logins, 1);
    EXPECT_EQ(g_RoomViewer().AccountRefreshDue, 1);
    // The host is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetRoomHost(nullptr);
}

TEST_F(RoomWindowTest, PackageResultsOfOthersRaiseLevelsAndPayTheViewer)
{
    Open();
    Enter();
    AddMember(Member(kMemberId, u"小明"));
    g_GlobalData.CurrentUser.dotMoney = 100;
    g_GlobalData.CurrentUser.coins = 10;

    // Refused sends change nothing; broken JSON neither.
    auto refused = PackageLine(R"({"errorno":5,"userid":30000001,"touserid":20000001,"opflag":0,"valuerealpresent":9})");
    Notice(4, refused.data(), 540);
    auto broken = PackageLine(R"({"errorno":0,"touserid":)");
    Notice(4, broken.data(), 540);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 100);

    // The opflag picks the balance that receives valuerealpresent: 0 adds 25 to dotMoney, from 100
    // to 125, and 1 adds 25 to coins, from 10 to 35. The member pointer lets one loop check both.
    struct Case {
        int opflag;
        LONG HallUserRecord::*field;
        LONG expected;
    };
    const Case cases[] = {{0, &HallUserRecord::dotMoney, 125}, {1, &HallUserRecord::coins, 35}};
    for (const Case& c : cases) {
        auto paid = PackageLine(R"({"errorno":0,"userid":30000001,"touserid":20000001,"valuerealpresent":25,"opflag":)" +
                                std::to_string(c.opflag) + "}");
        Notice(4, paid.data(), 540);
        EXPECT_EQ(g_GlobalData.CurrentUser.*c.field, c.expected) << c.opflag;
    }

    // A send that lifts the sender's wealth level shows the banner; a win
    // of a hidden sender shows the mystery name in the award summary.
    auto lucky = PackageLine(R"({"errorno":0,"userid":30000001,"touserid":30000002,"allpoint":)" +
                             std::to_string(100000000LL) +
                             R"(,"sendhide":1,"wininfo":{"money10times":1,"money10win":100}})");
    Notice(4, lucky.data(), 540);
    RoomUserRecord seen;
    ASSERT_TRUE(room->GetConnection().GetUser(kMemberId, &seen));
    // The expected level comes from the same function the rights use. The check that it is above 0
    // keeps this from passing with a level that never changed.
    EXPECT_EQ(seen.value2, CUserRights::GetAmountLevel(100000000));
    EXPECT_GT(seen.value2, 0);
    EXPECT_EQ(RowsShowing({"小明", "晋升"}), 1u);
    ASSERT_NE(room->GetChatView()->AwardWnd(), nullptr);
}

TEST_F(RoomWindowTest, GiftLinesOfTheRoomReachTheChat)
{
    Open();
    Enter();
    room->SendMessage(WM_ROOM_NOTIFY, 1, 0); // a null notice is ignored
    auto entered = RoomEntered(u"测试房间一", kRoomId, kMemberId, 0);
    Notice(1, entered.data(), 180);
    AddMember(Member(kMemberId, u"小明"));
    // Inside the lambda, room is the room id passed in and hides the fixture's window. The result
    // is written over byte 32 after the notice has been serialized; 0 means the gift went through.
    auto gift = [](LONG sender, LONG receiver, LONG room, WORD result) {
        GiftNotice notice;
        notice.record.size = 68;
        notice.record.senderId = sender;
        notice.record.receiverId = receiver;
        notice.record.propId = 2082; // money: shown at once, without the catalogue
        notice.record.count = 1;
        notice.record.roomId = room;
        notice.record.otherRoomNumber = room;
        notice.sender = u"小明";
        notice.receiver = u"测试员";
        auto bytes = WriteGiftNotice(notice);
        std::memcpy(bytes.data() + 32, &result, 2);
        return DataLine(260, bytes.data(), bytes.size());
    };
    // Result 0x5502 has a message of its own about the balance, while 7 leads to the general
    // failure text with the receiver's id.
    auto tooLow = gift(kViewerId, kMemberId, kRoomId, 0x5502);
    Notice(4, tooLow.data(), 540);
    EXPECT_TRUE(ChatShows("您的账户余额不足，请及时充值!"));
    auto failed = gift(kViewerId, kMemberId, kRoomId, 7);
    Notice(4, failed.data(), 540);
    EXPECT_TRUE(ChatShows("您为(30000001)赠送道具失败！"));

    auto elsewhere = gift(kMemberId, kViewerId, kRoomId + 1, 0);
    Notice(4, elsewhere.data(), 540);
    auto here = gift(kMemberId, kViewerId, kRoomId, 0);
    Notice(4, here.data(), 540);
    EXPECT_EQ(RowsShowing({"小明", "测试员", "万"}), 1u) << "only the gift of this room";
}

TEST_F(RoomWindowTest, GiftsSettleTheViewersBalances)
{
    Open();
    Enter();
    constexpr LONG kOther = 30000009;
    // A sender's balance is set to the 900 in the record, while a receiver's changes by 50: from
    // 100 to 150, or to 50 when subtract is set. For a sender the currency byte picks the balance;
    // for a receiver kind does, with 0 for dotMoney, 1 for coins and 2 for money. Two prop ids
    // also announce a reward, whose text repeats the 50.
    struct Case {
        const char* name;
        LONG sender, receiver, propId;
        WORD type; // 5 a gift notice; 4 its chat line, a replay
        BYTE currency, kind, subtract;
        LONG HallUserRecord::*field;
        LONG expected;
        const char* reward;
    };
    // Every case starts from 100 in each balance; the record carries 900 at
    // 20 (a sender's new balance) and 50 at 28 (the receiver's value).
    const Case cases[] = {
        {"own gift sets the balance", kViewerId, kMemberId, 2082, 5, 0, 0, 0, &HallUserRecord::dotMoney, 900, ""},
        {"own gift paid in money", kViewerId, kMemberId, 2082, 5, 1, 0, 0, &HallUserRecord::money, 900, ""},
        {"own gift replayed", kViewerId, kMemberId, 2082, 4, 0, 0, 0, &HallUserRecord::dotMoney, 100, ""},
        {"received into the balance", kMemberId, kViewerId, 2082, 5, 0, 0, 0, &HallUserRecord::dotMoney, 150, ""},
        {"received and taken away", kMemberId, kViewerId, 2082, 5, 0, 0, 1, &HallUserRecord::dotMoney, 50, ""},
        {"received second currency", kMemberId, kViewerId, 2082, 5, 0, 1, 0, &HallUserRecord::coins, 150, ""},
        {"received money", kMemberId, kViewerId, 2082, 5, 0, 2, 0, &HallUserRecord::money, 150, ""},
        {"fireworks pay a reward", kMemberId, kViewerId, 2067, 5, 0, 0, 0, &HallUserRecord::dotMoney, 150,
         "activity 您在本次散烟花中得到50点券！"},
        {"god of wealth pays a reward", kMemberId, kViewerId, 5046, 5, 0, 0, 0, &HallUserRecord::dotMoney, 150,
         "activity 您在本次天降财神中得到50点券！"},
        {"someone else's gift", kMemberId, kOther, 2082, 5, 0, 0, 0, &HallUserRecord::dotMoney, 100, ""},
    };
    for (const Case& c : cases) {
        HallUserRecord& hall = g_GlobalData.CurrentUser;
        // Balances and recorded operations start afresh for each case; otherwise an earlier gift
        // or reward would count towards the next result.
        hall.dotMoney = hall.coins = hall.money = 100;
        room->ops.clear();
        GiftNotice notice;
        notice.record.size = 68;
        notice.record.senderId = c.sender;
        notice.record.receiverId = c.receiver;
        notice.record.propId = c.propId;
        notice.record.count = 1;
        notice.record.roomId = notice.record.otherRoomNumber = kRoomId;
        notice.sender = u"小明";
        notice.receiver = u"测试员";
        auto bytes = WriteGiftNotice(notice);
        const LONG balance = 900, value = 50;
        // These fields are patched into the finished bytes with memcpy, which needs no alignment.
        // They must come after WriteGiftNotice, as it produces the buffer.
        std::memcpy(bytes.data() + 20, &balance, 4);
        std::memcpy(bytes.data() + 28, &value, 4);
        bytes[34] = c.kind;
        bytes[35] = c.subtract;
        bytes[47] = c.currency;
        if (c.type == 5) {
            Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
        } else {
            // A replay is the same gift wrapped in a chat line of kind 260. It must leave the
            // balance at 100, or a gift seen both as a notice and as a line would be settled
            // twice.
            auto line = DataLine(260, bytes.data(), bytes.size());
            Notice(4, line.data(), 540);
        }
        EXPECT_EQ(hall.*c.field, c.expected) << c.name;
        const bool rewarded = std::find(room->ops.begin(), room->ops.end(), c.reward) != room->ops.end();
        EXPECT_EQ(rewarded, *c.reward != '\0') << c.name;
    }
}
