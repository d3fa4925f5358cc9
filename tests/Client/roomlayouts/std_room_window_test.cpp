// The standard room window over a recording room library: its children where
// the layout puts them, seats shown from the room's mic changes with their
// lines, positions held until the viewer's own entry; and, with the real AV
// engine and the fake relay, a host's moving picture in bar 1 (its picture
// saved under a display server).
#include "std_room_fixture.h"

#include "av_relay_server.h"
#include "chat_send_bytes.h"
#include "chat_view_rules.h"
#include "dynamic_library.h"
#include "page_text.h"
#include "room_host.h"
#include "stage_bar.h"
#include "std_room_dlg.h"
#include "user_event_lookup.h"
#include "wnd_host_av_bar.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "chat_view_parts.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

TEST_F(StdRoomWindowTest, ChildrenSitWhereTheLayoutPutsThem)
{
    Open();
    const StdRoomLayout layout = room->CurrentLayout();
    ASSERT_TRUE(layout.fullView);
    for (int seat = 1; seat <= 3; ++seat) {
        ASSERT_NE(room->GetHostAVBar(seat), nullptr);
        EXPECT_EQ(Placed(room->GetHostAVBar(seat)), Rect(layout.left.hostBars[seat - 1])) << "bar " << seat;
    }
    EXPECT_EQ(Placed(room->GetChatView()), Rect(layout.chatView));
    EXPECT_EQ(Placed(room->GetMsgBar()), Rect(layout.msgBar));
    EXPECT_EQ(Placed(room->GetUserBar()), Rect(layout.right.userBar));
    ASSERT_NE(room->GetGiftBar(), nullptr);
    EXPECT_EQ(Placed(room->GetGiftBar()), Rect(layout.right.giftBar));
    EXPECT_EQ(layout.right.userBar.bottom, layout.right.giftBar.top + 1) << "the gift bar keeps its place";
    EXPECT_EQ(Placed(room->GetHornBar()), Rect(layout.right.hornBar));
    ASSERT_NE(room->GetRoomHeader(), nullptr);
    EXPECT_EQ(Placed(room->GetRoomHeader()), Rect(layout.header));
    ASSERT_NE(room->GetManagerBar(), nullptr);
    EXPECT_EQ(Placed(room->GetManagerBar()), Rect(layout.left.managerBar));
    EXPECT_EQ(layout.left.hostBars[0].top, layout.header.bottom + 4);

    // Compact view: the marquee alone at the top, the panels hidden.
    room->SendMessage(WM_COMMAND, 100, 0);
    const StdRoomLayout compact = room->CurrentLayout();
    ASSERT_FALSE(compact.fullView);
    EXPECT_EQ(Placed(room->GetMsgBar()), Rect(compact.msgBar));
    EXPECT_FALSE(room->GetChatView()->IsWindowVisible());
    EXPECT_FALSE(room->GetUserBar()->IsWindowVisible());
}

// The room's entry names it in the caption bar, which also takes what the
// room hears of the jackpot, the treasure boxes and the network.
TEST_F(StdRoomWindowTest, TheCaptionBarShowsTheRoomAndItsJackpot)
{
    Open();
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    std::memcpy(&entered[12], u"测试房间一", 10);
    Notice(1, entered.data(), 180);
    CWndRoomHeader* header = room->GetRoomHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetTitle(), CString(u"(10001)测试房间一"));
    room->SetTreasurePool(123456);
    EXPECT_EQ(header->GetPoolValue(), 123456u);
    room->SetTreasureBoxCount(9);
    EXPECT_EQ(header->GetBoxCount(), 9);
    room->SetHeaderNetState(1000, 2);
    EXPECT_EQ(header->GetNetFrame(), 9);
    room->SetHeaderNetState(1000, 0);
    EXPECT_EQ(header->GetNetFrame(), 4);
}

TEST_F(StdRoomWindowTest, SeatsFollowTheRoomsMicChangesWithTheirLines)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    AddMember(Member(kBob, u"<i>阿强"));
    MicChange(kAnna, 2, 2, kAnna);
    EXPECT_EQ(room->GetMicUserId(2), kAnna);
    EXPECT_EQ(room->GetHostAVBar(2)->GetMode(), 2);
    MicChange(kAnna, 2, 1, kAnna);
    EXPECT_EQ(room->GetMicUserId(1), kAnna);
    EXPECT_EQ(room->GetMicUserId(2), 0);
    MicChange(kBob, 2, 3, kBob);
    MicChange(kBob, 3, 3, kBob);
    const std::vector<std::string> lines = Lines();
    std::vector<std::string> mic;
    for (const std::string& line : lines)
        if (line.find("主持") != std::string::npos)
            mic.push_back(line.substr(line.find("】：") == std::string::npos ? 0 : line.find("】：") + 6));
    const std::vector<std::string> expected = {"小明(30000001)上二麦主持!", "小明(30000001)下二麦停止主持了!",
                                               "小明(30000001)上一麦主持!", "&lt;i&gt;阿强(30000002)上三麦主持!",
                                               "&lt;i&gt;阿强(30000002)下三麦停止主持了!"};
    EXPECT_EQ(mic, expected);
    // The seat went into the room's table too.
    EXPECT_EQ(room->GetConnection().FindUser(kAnna)->seatValue, 1);
    EXPECT_EQ(room->GetConnection().FindUser(kAnna)->stateBits & 0x6, 0x2);
    EXPECT_EQ(room->GetConnection().FindUser(kBob)->stateBits & 0x6, 0);
}

TEST_F(StdRoomWindowTest, TheChatViewsMicButtonFollowsTheViewersOwnSeat)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明", 0x200000)); // the room owner
    CSkinButtonEx& button = MicButtonOf(*room->GetChatView());
    MicChange(kViewerId, 0, 14, kViewerId); // queued: the button offers 下麦
    EXPECT_EQ(button.GetToggle(), 1);
    MicChange(kAnna, 2, 1, kViewerId);
    EXPECT_EQ(room->GetHostAVBar(1)->GetMode(), 1);
    EXPECT_EQ(button.GetToggle(), 1);
    MicChange(kAnna, 3, 1, kViewerId); // taken off by the owner
    EXPECT_EQ(button.GetToggle(), 0);
    EXPECT_EQ(LinesWith("测试员(20000001)被小明(30000001)请下一麦停止主持了!"), 1u);
    EXPECT_EQ(g_RoomViewer().OnMic, 0);
}

// "上公麦" of the manager bar queues a plain viewer, who is then offered to
// leave the queue, and seats the room's owner at once.
TEST_F(StdRoomWindowTest, TheManagerBarsPublicMicQueuesOrSeatsTheViewer)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    CWndSScreenManangerBar* bar = room->GetManagerBar();
    ASSERT_NE(bar, nullptr);
    bar->OnTakePublicMic();
    ASSERT_FALSE(quillet->micRequests.empty());
    EXPECT_EQ(quillet->micRequests.back(), (std::vector<LONG>{kViewerId, 0, 0, kViewerId}));
    MicChange(kViewerId, 0, 14, kViewerId);
    EXPECT_EQ(room->GetConnection().FindUser(kViewerId)->seatValue, 14);
    const std::vector<UINT> queued = MicMenuItems(bar->MakeMenuContext().ownMicPosition);
    EXPECT_NE(std::find(queued.begin(), queued.end(), MicBarId::CancelQueue), queued.end());
    MicChange(kViewerId, 1, 14, kViewerId);
    EXPECT_EQ(room->GetConnection().FindUser(kViewerId)->seatValue, 0);

    g_GlobalData.OwnRoomUser.roleWord = 0x200000; // the room's owner
    bar->OnTakePublicMic();
    EXPECT_EQ(quillet->micRequests.back(), (std::vector<LONG>{kViewerId, 2, 1, kViewerId}));
    MicChange(kViewerId, 2, 1, kViewerId);
    EXPECT_EQ(room->GetMicUserId(1), kViewerId);
    EXPECT_EQ(room->GetConnection().FindUser(kViewerId)->seatValue, 1);
    EXPECT_EQ(LinesWith("测试员(20000001)上一麦主持!"), 1u);
    MicChange(kViewerId, 3, 1, kViewerId);
    EXPECT_EQ(room->GetMicUserId(1), 0);
    EXPECT_EQ(room->GetConnection().FindUser(kViewerId)->seatValue, 0);
}

TEST_F(StdRoomWindowTest, PositionsListedBeforeTheViewersEntryAreShownWithoutLines)
{
    Open();
    AddMember(Member(kAnna, u"小明"), 1);
    AddMember(Member(kBob, u"阿强"), 3);
    EXPECT_EQ(room->GetMicUserId(1), 0);
    EXPECT_EQ(room->MicEvents().PendingCount(), 2u);
    AddMember(Member(kViewerId, u"测试员"));
    EXPECT_EQ(room->GetMicUserId(1), kAnna);
    EXPECT_EQ(room->GetMicUserId(3), kBob);
    EXPECT_EQ(LinesWith("主持"), 0u);
    // A user who leaves the room leaves his seat.
    room->SendMessage(WM_ROOM_USER_LIST_CHANGED, 0, kAnna);
    EXPECT_EQ(room->GetMicUserId(1), 0);
    EXPECT_EQ(LinesWith("小明(30000001)下一麦停止主持了!"), 1u);
}

TEST_F(StdRoomWindowTest, PrivateSeatsFromTheChatViewsMenuAndTheirAnnouncements)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    room->GetChatView()->SendMessage(WM_COMMAND, kCmdPrivateMicVip, 0);
    ASSERT_EQ(quillet->micRequests.size(), 1u);
    EXPECT_EQ(quillet->micRequests[0], (std::vector<LONG>{kViewerId, 2, 4, kViewerId}));
    MicChange(kViewerId, 2, 4, kViewerId);
    EXPECT_EQ(room->FindMicSeat(kViewerId), 4);
    EXPECT_EQ(room->PrivateMics().Popups().size(), 1u) << "the viewer's own private mic";
    // A plain viewer is told of a consent seat and watches nothing.
    MicChange(kAnna, 2, 5, kAnna);
    EXPECT_EQ(room->FindMicSeat(kAnna), 5);
    EXPECT_EQ(room->PrivateMics().Popups().size(), 1u);
    EXPECT_EQ(LinesWith("小明(30000001)上私麦主持，成为vip，可以获得私麦邀请！"), 1u);
    MicChange(kAnna, 3, 5, kAnna);
    EXPECT_EQ(room->FindMicSeat(kAnna), 0);
    EXPECT_EQ(LinesWith("小明(30000001)下私麦停止主持了!"), 1u);
}

TEST_F(StdRoomWindowTest, PackageGiftsShowTheirLineAndTheSendersTextOrTheRooms)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    PackageResult gift{};
    gift.userid = kAnna;
    gift.touserid = kViewerId;
    gift.realpackagenum = 3;
    gift.sendhide = 1;
    room->OnPackageGift(gift, 0);
    EXPECT_EQ(LinesWith("神秘人赠送给您3"), 1u);
    // The package line in the public pane, its hidden sender as 神秘人 with id 0.
    EXPECT_EQ(LinesWith("神秘人(0) 送给：测试员 3"), 1u);
    gift.userid = kViewerId;
    gift.touserid = kAnna;
    room->OnPackageGift(gift, 1); // the own request names the sender's receiver
    EXPECT_EQ(LinesWith("您赠送给小明(30000001)3"), 1u);
    // A prop of the package list is named with its unit.
    PackageRecord bear{};
    bear.packageId = 1059;
    std::memcpy(bear.name, u"小熊", 4);
    std::memcpy(bear.context, u"只", 2);
    g_GlobalData.Packages = {bear};
    gift.packageid = 1059;
    room->OnPackageGift(gift, 1);
    g_GlobalData.Packages.clear();
    EXPECT_EQ(LinesWith("您赠送给小明(30000001)3只小熊"), 1u);
    EXPECT_EQ(LinesWith("测试员(20000001) 送给：小明 3只小熊"), 1u);
    // A gift to someone not in the room: its line, but no tip.
    gift.packageid = 0;
    gift.touserid = 40000000;
    gift.userid = kAnna;
    gift.sendhide = 0;
    const size_t before = Lines().size();
    room->OnPackageGift(gift, 0);
    EXPECT_EQ(Lines().size(), before + 1);
    EXPECT_EQ(LinesWith("小明(30000001) 送给： 3"), 1u);
}

TEST_F(StdRoomWindowTest, TheChatsFloatingWindowFollowsTheRoomAndTheResetDropsTheGiftShows)
{
    Open();
    g_GlobalData.OwnRoomUser.roleWord = 0x200000; // an owner may send notices
    AddMember(Member(kViewerId, u"测试员", 0x200000));
    AddMember(Member(kAnna, u"小明"));
    CWndGlodenEgg& egg = room->GetChatView()->GoldenEgg();
    ASSERT_NE(egg.GetSafeHwnd(), nullptr);
    CRect window, before, after;
    room->GetWindowRect(&window);
    egg.GetWindowRect(&before);
    room->MoveWindow(window.left + 120, window.top + 40, window.Width(), window.Height());
    uitest::PumpUntil([&] {
        egg.GetWindowRect(&after);
        return after.left - before.left == 120 && after.top - before.top == 40;
    }, 5000);
    EXPECT_EQ(after.left - before.left, 120);
    EXPECT_EQ(after.top - before.top, 40);

    const ChatMsgRecord line = GiftLineRecord(GiftHead(kAnna, kViewerId, 2));
    Notice(2, &line, sizeof line);
    ASSERT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
    room->GetChatView()->SetNoticeMode();
    ASSERT_EQ(room->GetChatView()->IsNoticeMode(), 1);
    room->ResetRoom(1);
    EXPECT_EQ(room->ShowPlayer().Queue().StripCount(), 0u) << "the old room's strips stop";
    EXPECT_EQ(room->GetChatView()->IsNoticeMode(), 0);
}

// Room data of a type the room has no path of its own for (a user's id
// above 5, or below 0) is a chat record: it leaves through the chat view's
// send with the type as addressee and shows as the viewer's line to him.
TEST_F(StdRoomWindowTest, RoomDataOfOtherTypesLeavesAsAChatRecord)
{
    Open();
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明"));
    const ChatSendBytes record = MakeChatSendText(257, nullptr, u"测试员 说： 你好");
    struct Case {
        LONG type;
        size_t lines; // the echo needs an addressee in the room
    };
    for (const Case& c : {Case{kAnna, 1}, Case{-1, 0}}) {
        SCOPED_TRACE(c.type);
        quillet->chats.clear();
        const size_t shown = LinesWith("你好");
        EXPECT_EQ(room->SendRoomData(record.data.data(), record.length, c.type), 1);
        ASSERT_EQ(quillet->chats.size(), 1u);
        EXPECT_EQ(quillet->chats[0].target, c.type);
        EXPECT_EQ(quillet->chats[0].record, std::vector<BYTE>(record.data.begin(), record.data.begin() + record.length));
        EXPECT_EQ(LinesWith("你好"), shown + c.lines);
    }
    EXPECT_EQ(LinesWith("对 [普通会员]小明 说： 你好"), 1u);
}

// The host bars' badges read the main window's badge table: a badge whose
// entry has no logo gives way to the user's rank.
TEST_F(StdRoomWindowTest, HostBarBadgesFollowTheMainWindowsBadgeTable)
{
    struct Tables : IUserEventLookup {
        bool FindEventUser(int badge, UserEventBadge& entry) const override
        {
            entry.hasLogo = badge != 1;
            return true;
        }
        bool FindEventInfo(int, UserEventInfo&) const override { return false; }
    };
    struct Host : IRoomHost {
        CWnd* MainWindow() override { return nullptr; }
        const IUserEventLookup* UserEvents() override { return &tables; }
        Tables tables;
    } host;
    SetRoomHost(&host);
    Open();
    struct Case {
        LONG seat, wordB;
        bool eventBadge;
    };
    const Case cases[] = {{1, 0x4, false}, {2, 0x8, true}};
    for (const Case& c : cases) {
        RoomUserRecord badged = Member(kAnna + c.seat, u"徽章");
        badged.eventWordB = c.wordB;
        AddMember(badged, c.seat);
    }
    AddMember(Member(kViewerId, u"测试员")); // the seats fill once the viewer is in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        const LONG userId = kAnna + c.seat;
        ASSERT_NE(room->GetHostAVBar(c.seat), nullptr);
        ASSERT_EQ(room->GetHostAVBar(c.seat)->GetUserId(), static_cast<DWORD>(userId));
        CWndHostAVBar& bar = *room->GetHostAVBar(c.seat);
        bar.Invalidate();
        bar.UpdateWindow(); // the badge is taken as the bar paints
        EXPECT_EQ(bar.GetBadgeCode() == 200 + static_cast<int>(c.seat), c.eventBadge) << bar.GetBadgeCode();
    }
    room.reset();
    SetRoomHost(nullptr);
}

TEST_F(StdRoomWindowTest, LeavingTheRoomEmptiesTheSeatsAndTheHeldPositions)
{
    Open();
    AddMember(Member(kAnna, u"小明"), 2);
    AddMember(Member(kViewerId, u"测试员"));
    ASSERT_EQ(room->GetMicUserId(2), kAnna);
    room->ResetRoom(0);
    EXPECT_EQ(room->GetMicUserId(2), 0);
    EXPECT_FALSE(room->MicEvents().IsReady());
    EXPECT_EQ(room->GetConnection().UserCount(), 0u);
}

// A host's engine of the same module with a window of its own, sending its
// test picture and tone to the relay.
struct HostEngine {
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

class StdRoomLive : public StdRoomWindowTest {
protected:
    void SetUp() override
    {
        setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
        realWeb = true;
        StdRoomWindowTest::SetUp();
        CRoomAV::SetModuleFolder(u"");
    }
};

TEST_F(StdRoomLive, TheHostOnSeatOneMovesInBarOne)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "taken under a display server";
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Open();
    ASSERT_NE(room->AV().Engine(), nullptr) << "the program folder's libSorvane.so";
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    std::memcpy(&entered[12], u"测试房间一", 10);
    const DWORD loopback = 0x0100007F;
    std::memcpy(&entered[96], &loopback, 4);
    const WORD port = relay.port();
    std::memcpy(&entered[176], &port, 2);
    Notice(1, entered.data(), 180);
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    ASSERT_TRUE(room->AV().IsConnected());
    // The caption bar's jackpot: the last winner and the pool.
    BYTE winner[kJackpotRecordSize] = {};
    const LONG winnerId = kAnna, prize = 5000, nameBytes = 4, roomBytes = 10;
    std::memcpy(&winner[0], &winnerId, 4);
    std::memcpy(&winner[4], &prize, 4);
    std::memcpy(&winner[12], &nameBytes, 4);
    std::memcpy(&winner[16], u"小明", 4);
    std::memcpy(&winner[24 + nameBytes], &roomBytes, 4);
    std::memcpy(&winner[28 + nameBytes], u"测试房间一", 10);
    room->SetJackpotWinner(winner);
    room->SetTreasurePool(1234567);

    HostEngine host;
    ASSERT_TRUE(host.chat);
    host.chat->SetServer(u"127.0.0.1", relay.port());
    host.chat->Login(kRoomId, kAnna, u"qpzx");
    host.chat->SetVideoParams(0, 160, 120, 10, 10);
    host.chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
    host.chat->ApplyConfig(0);
    host.chat->SetMode(0);
    ASSERT_TRUE(host.chat->Start());
    ASSERT_TRUE(host.chat->StartLocalVideo(kAnna, u"小明", CRect(0, 0, 160, 120), kVideoWindowStyle, 0, nullptr));

    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kAnna, u"小明", 0x200));
    AddMember(Member(kBob, u"阿强"));
    MicChange(kAnna, 2, 1, kAnna);
    MicChange(kBob, 0, 14, kBob);
    CWndHostAVBar* bar = room->GetHostAVBar(1);
    ASSERT_EQ(bar->GetUserId(), static_cast<DWORD>(kAnna));
    CWnd* video = room->AV().Engine()->GetUserVideoWnd(kAnna);
    ASSERT_NE(video, nullptr);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    ASSERT_NE(picture, nullptr);
    room->ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    EXPECT_TRUE(uitest::PumpUntil([&] { return apptest::ChatText(*room->GetChatView()).Find(u"小明(30000001)上一麦主持!") >= 0; },
                                  30000));

    host.owner.ShowWindow(SW_HIDE);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "standard_room.png"));
    room->DestroyWindow();
}

} // namespace
