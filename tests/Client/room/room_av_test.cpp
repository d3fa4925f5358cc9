// The room window and its AV engine module: the orders the engine gets on
// connection, reconnection and release, a room without the module, the AV
// server list with its move to the next server, and the private seats the
// room server reports.
#include "room_fixture.h"

#include "dynamic_library.h"
#include "recording_sorvane.h"
#include "temp_folder.h"
#include "video_bar_rules.h"
#include "wnd_host_av_bar.h"
#include "room_window_messages.h"
#include "wnd_popup_av_bar.h"

#include <filesystem>

#include <arpa/inet.h>

namespace {

using Calls = std::vector<std::string>;

// Drives the room window with server notices and reads back the orders its engines got. The
// fixture loads the recording module, points the room at its folder, enters a room and reports an
// AV server; a test then alternates notices or direct calls with TakeCalls, which empties the
// list, so each expectation covers only what came since the last reading. Notices are byte buffers
// filled at fixed offsets, so the builders must agree with the layout the window reads. Tests that
// depend on time put fake timers in place and advance them by hand.
std::vector<BYTE> AVParams(BYTE kind, int16_t width = 0, int16_t height = 0, int32_t rate = 0, int32_t bitrate = 0)
{
    std::vector<BYTE> p(20, 0);
    std::memcpy(&p[0], &width, 2);
    std::memcpy(&p[2], &height, 2);
    p[4] = 15; // frames a second
    p[5] = 30; // keyframe distance
    p[6] = 7;  // quality
    p[7] = kind;
    p[8] = 1; // channels
    // The bit rate lies before the sample rate in the record, the reverse of the parameter order
    // above.
    std::memcpy(&p[12], &bitrate, 4);
    std::memcpy(&p[16], &rate, 4);
    return p;
}

std::vector<BYTE> AVServerList(const char* default1, WORD port1, const std::string& text)
{
    // The text starts at byte 28 and so must fit into the remaining 512 bytes; when it is shorter,
    // the zero fill ends it.
    std::vector<BYTE> p(540, 0);
    // inet_addr gives network byte order, which goes into the record unchanged.
    const DWORD a = static_cast<DWORD>(inet_addr(default1));
    std::memcpy(&p[0], &a, 4);
    std::memcpy(&p[8], &port1, 2);
    std::memcpy(&p[28], text.data(), text.size());
    return p;
}

class RoomAVTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The empty u"" literal makes the joined folder macro a wide string. The readings work
        // only if the room and this test share one loaded copy of the module, since the call list
        // is a static in it.
        HMODULE module = LoadLibraryW(u"" OSTREL_RECORDING_SORVANE_DIR "Sorvane.dll");
        ASSERT_NE(module, nullptr);
        auto get = reinterpret_cast<GetRecordingSorvaneFn>(GetProcAddress(module, "GetRecordingSorvane"));
        ASSERT_NE(get, nullptr);
        recording = get();
        // The module's statics outlive a test, so leftovers go before the room can create its
        // engine and record the first entry.
        recording->calls->clear();
        *recording->netDelay = 0;
        // The folder has to be set before the room looks for the module.
        CRoomAV::SetModuleFolder(u"" OSTREL_RECORDING_SORVANE_DIR);
        Open();
        room->realAV = true;
        Enter();
        auto entered = std::vector<BYTE>(180, 0);
        std::memcpy(&entered[8], &kRoomId, 4);
        const DWORD av = 0x0200007F;
        std::memcpy(&entered[96], &av, 4);
        Notice(1, entered.data(), 180); // the room's AV server: 127.0.0.2, port 0 (17600)
    }
    Calls TakeCalls()
    {
        // Copies before clearing, because the list belongs to the module and is reached only
        // through the pointer.
        Calls calls = *recording->calls;
        recording->calls->clear();
        // The loss readings ask for the delay word; they are not orders.
        calls.erase(std::remove(calls.begin(), calls.end(), "GetNetDelay"), calls.end());
        return calls;
    }
    // The room's own engine loads this file; a popup's engine loads AVModule.xml, so its test
    // spells the path out.
    std::string ConfigPath() const { return "LoadConfig " + WideToUtf8(GetAppPath().str()) + "Sorvane\\AVModule-2.xml"; }

    RecordingSorvane* recording = nullptr;
};

TEST_F(RoomAVTest, ConnectsReconnectsAndGoesQuietAfterRelease)
{
    EXPECT_EQ(TakeCalls(), Calls{"create"});
    // Width and height are 0, and no SetVideoParams is expected. For kind 0 the expected audio is
    // 16000 Hz, 2 channels and 32000 bits, although the record holds rate 0, bit rate 0 and 1
    // channel.
    auto plain = AVParams(0);
    Notice(32, plain.data(), 20);
    EXPECT_EQ(TakeCalls(), (Calls{"SetServer 127.0.0.2 17600", "Login 10001 20000001 qpzx", ConfigPath(),
                                  "SetAudioParams 0 16000 2 16 32000 1 0", "ApplyConfig 0", "SetMode 0", "Start"}));
    EXPECT_TRUE(room->AV().IsConnected());

    auto entered = std::vector<BYTE>(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    const DWORD av = 0x0300007F;
    std::memcpy(&entered[96], &av, 4);
    // The list is read only after the next notice too, so the test fixes the order of stop and
    // restart but not which of the two notices caused the stop.
    Notice(1, entered.data(), 180); // the room's AV server: 127.0.0.3, port 17600
    // With a picture size the video parameters come ahead of the audio ones, and kind 3 takes the
    // rate, bit rate and single channel from the record.
    auto tuned = AVParams(3, 320, 240, 48000, 64000);
    Notice(32, tuned.data(), 20);
    EXPECT_EQ(TakeCalls(), (Calls{"StopLocalVideo", "Stop", "SetServer 127.0.0.3 17600", "Login 10001 20000001 qpzx",
                                  ConfigPath(), "SetVideoParams 7 320 240 15 30",
                                  "SetAudioParams 3 48000 1 16 64000 1 0", "ApplyConfig 0", "SetMode 0", "Start"}));

    room->AV().Release();
    EXPECT_EQ(TakeCalls(), Calls{"release"});
    EXPECT_FALSE(room->AV().IsConnected());
    Notice(32, tuned.data(), 20);
    // The default address is not in the list's text, so the server checked below can only come
    // from the record's first field.
    auto list = AVServerList("10.0.0.9", 0, "10.0.0.1;10.1.0.1");
    Notice(17, list.data(), 540);
    EXPECT_EQ(TakeCalls(), Calls{}) << "nothing reaches a released engine";
    EXPECT_EQ(room->AV().Server(), static_cast<DWORD>(inet_addr("10.0.0.9"))) << "the server is still followed";
    room->DestroyWindow();
    // Zero also rules out a second release when the window goes: that would count down to -1.
    EXPECT_EQ(*recording->liveObjects, 0);
}

TEST_F(RoomAVTest, TheAVServerListMovesTheEngineOnAfterThreeBadReadings)
{
    uitest::FakeTimers timers;
    TakeCalls();
    // Commas and semicolons both separate servers, and the engine moves through them in the
    // written order. An entry without a port gets 17600.
    auto list = AVServerList("127.0.0.2", 0, "127.0.0.2,10.0.0.2:9000;10.1.0.1");
    Notice(17, list.data(), 540);
    // The default has the address already in use, yet with port 0 it is ordered again; the next
    // test names 17600 and expects no order.
    EXPECT_EQ(TakeCalls(), Calls{"SetServer 127.0.0.2 17600"}) << "the default's port 0 is 17600";
    *recording->netDelay = 0x00C80010; // 200 ms, 16 % of what the viewer receives
    // A reading is taken every 5 seconds, so this gives two bad ones, one short of a move.
    timers.Advance(10000);
    EXPECT_EQ(TakeCalls(), Calls{});
    timers.Advance(5000);
    // The third bad reading, at 15 seconds, brings the move. The low byte was 0x10, 16 %, and the
    // high word held the 200 ms.
    EXPECT_EQ(TakeCalls(), Calls{"SetServer 10.0.0.2 9000"});
    *recording->netDelay = 0x00C8000F;
    // Six readings of 0x0F, 15 %, bring no move, so the limit lies between 15 and 16.
    timers.Advance(30000);
    EXPECT_EQ(TakeCalls(), Calls{});
    // On a public seat the relay's reading of the own stream counts.
    MicRequestRecord seat{kViewerId, 2, 1, kViewerId};
    AddMember(Member(kViewerId, u"测试员"));
    // Operation 2 puts the viewer on seat 1, which starts the own camera and changes which loss
    // byte is judged.
    Notice(12, &seat, sizeof seat);
    EXPECT_EQ(TakeCalls(), (Calls{"StartLocalVideo 20000001 测试员 2217 0", "GetLocalVideoWnd", "SetLocalMirror 0",
                                  "GetLocalVideoWnd"}))
        << "bar 1 shows the own camera";
    *recording->netDelay = 0x00C8100F;
    // In 0x00C8100F the low byte is still 15, but the byte above it is 0x10, 16 %. Three readings
    // of that move the engine on.
    timers.Advance(15000);
    EXPECT_EQ(TakeCalls(), Calls{"SetServer 10.1.0.1 17600"});
}

TEST_F(RoomAVTest, EveryServerFailedPausesTheChecksForThreeMinutes)
{
    uitest::FakeTimers timers;
    TakeCalls();
    auto list = AVServerList("127.0.0.2", 17600, "127.0.0.2;10.1.0.1");
    Notice(17, list.data(), 540);
    EXPECT_EQ(TakeCalls(), Calls{}) << "the default is listed and current";
    *recording->netDelay = 100;
    timers.Advance(30000);
    EXPECT_EQ(TakeCalls(), (Calls{"SetServer 10.1.0.1 17600", "SetServer 127.0.0.2 17600"}));
    // One millisecond short of the 180000 ms pause.
    timers.Advance(179999);
    EXPECT_EQ(TakeCalls(), Calls{}) << "paused";
    // The first millisecond ends the pause, and 15000 ms give three new bad readings. A move here
    // needs all three, so the earlier failures no longer count.
    timers.Advance(1 + 15000);
    EXPECT_EQ(TakeCalls(), Calls{"SetServer 10.1.0.1 17600"}) << "the counts started again";
}

// Runs on the base fixture and so skips the SetUp that points the room at the recording module.
TEST_F(RoomWindowTest, WithoutTheModuleTheRoomWorksAndSaysNothing)
{
    Open();
    // Set as in the AV fixture, so that the module's absence is what the test is about.
    room->realAV = true;
    Enter();
    EXPECT_EQ(room->AV().Module(), nullptr);
    EXPECT_EQ(room->AV().Engine(), nullptr);
    auto params = AVParams(0);
    Notice(32, params.data(), 20);
    EXPECT_FALSE(room->AV().IsConnected());
    EXPECT_EQ(room->AV().PacketLoss(), 0);
}

TEST_F(RoomAVTest, PrivateSeatsFollowTheRoomServer)
{
    AddMember(Member(kViewerId, u"测试员")); // seats wait for the viewer's own entry
    AddMember(Member(kMemberId, u"小明"));
    AddMember(Member(kMemberId + 1, u"小红"));
    struct Step {
        // Operation 2 seats a user: 4 and 5 are private seats, of which 5 asks for consent, and 1
        // is a public one.
        LONG op, seat, user;
    } steps[] = {{2, 4, kMemberId}, {2, 5, kMemberId + 1}, {2, 1, kViewerId}};
    for (const Step& s : steps) {
        MicRequestRecord r{kViewerId, s.op, s.seat, s.user};
        Notice(12, &r, sizeof r);
    }
    EXPECT_EQ(room->FindMicSeat(kMemberId), 4);
    EXPECT_EQ(room->FindMicSeat(kMemberId + 1), 5);
    EXPECT_EQ(room->FindMicSeat(kViewerId), 1);
    RoomUserRecord red{};
    ASSERT_TRUE(room->GetConnection().GetUser(kMemberId + 1, &red));
    // Bit 0x4 marks the user on the consent seat; it must be gone again once he leaves.
    EXPECT_EQ(red.stateBits & 0x4, 0x4);
    EXPECT_EQ(room->PrivateMics().NeedsWatchRequest(&red), 1) << "a consent seat";
    EXPECT_EQ(room->PrivateMics().IsConsentUser(&red), 1);

    quillet->micRequests.clear();
    // A second argument of 1 sends operation 2 with 6 plus the third argument as the seat, so 0
    // gives 6 and 1 gives 7. A second argument of 0 sends operation 3 with seat 0.
    room->PrivateMics().Request(kViewerId, 1, 0);
    room->PrivateMics().Request(kViewerId, 1, 1);
    room->PrivateMics().Request(kMemberId, 0, 0);
    room->PrivateMics().Request(kMemberId + 7, 0, 0); // on no private seat: nothing
    EXPECT_EQ(quillet->micRequests, (std::vector<std::vector<LONG>>{{kViewerId, 2, 6, kViewerId},
                                                                    {kViewerId, 2, 7, kViewerId},
                                                                    {kViewerId, 3, 0, kMemberId}}));

    // The user leaves the seat; the record's seat goes, the entry too.
    MicRequestRecord off{kViewerId, 3, 0, kMemberId + 1};
    // The notice names seat 0, so the seat that was left, 5, must come from the entry kept for the
    // user.
    Notice(12, &off, sizeof off);
    EXPECT_EQ(room->FindMicSeat(kMemberId + 1), 0);
    EXPECT_EQ(room->PrivateMics().LastReleasedSeat(), 5);
    // GetUser fills the caller's record, so it is fetched again to see the changed bits.
    ASSERT_TRUE(room->GetConnection().GetUser(kMemberId + 1, &red));
    EXPECT_EQ(red.stateBits & 0x6, 0);
    // An entry keeps the id: a user who left and came back is found again.
    room->GetConnection().RemoveUser(kMemberId);
    AddMember(Member(kMemberId, u"小明"));
    EXPECT_EQ(room->FindMicSeat(kMemberId), 4);
}

TEST_F(RoomAVTest, AHostBarShowsOneUserAtATime)
{
    AddMember(Member(kMemberId, u"小明"));
    CWndHostAVBar* bar = room->GetHostAVBar(2);
    ASSERT_NE(bar, nullptr);
    // Drops what the room's entry recorded, so that only the bar's orders are left.
    TakeCalls();
    bar->SetPendingUser(0, u"nobody", 2);
    EXPECT_EQ(TakeCalls(), Calls{}) << "user 0 is ignored";
    // State 2 shows the user and state 0 stops him. The window is asked for twice, and the
    // recorder answers null both times.
    bar->SetPendingUser(kMemberId, u"小明", 2);
    EXPECT_EQ(TakeCalls(), (Calls{"StartUserVideo 30000001 小明 2217", "GetUserVideoWnd 30000001",
                                  "SetUserVideo 30000001 1", "GetUserVideoWnd 30000001"}));
    EXPECT_TRUE(ChildWindow<CSkinButtonEx>(*bar, IDC_AVBAR_FUNC).IsWindowEnabled());
    bar->SetPendingUser(kMemberId, u"小明", 2);
    bar->SetPendingUser(kMemberId + 5, u"", 0);
    EXPECT_EQ(TakeCalls(), Calls{}) << "the shown user again, and stopping one not shown";
    // The bar asks for the present state first; the recorder answers 1, and the order to switch
    // off follows.
    bar->SetAudioEnabled(FALSE);
    EXPECT_EQ(TakeCalls(), (Calls{"IsUserAudioOn 30000001", "SetUserAudio 30000001 0"}));
    // The fourth argument puts the stop off until messages are pumped, so until then the engine
    // hears nothing and the bar still has its user.
    bar->SetPendingUser(kMemberId, u"", 0, 1);
    EXPECT_EQ(TakeCalls(), Calls{}) << "deferred to the next turn";
    uitest::Pump();
    EXPECT_EQ(TakeCalls(), Calls{"StopUserVideo 30000001"});
    EXPECT_EQ(bar->GetUserId(), 0u);
    EXPECT_FALSE(ChildWindow<CSkinButtonEx>(*bar, IDC_AVBAR_FUNC).IsWindowEnabled());
}

TEST_F(RoomAVTest, TheDelayIndicatorTakesTheHighWord)
{
    CWndHostAVBar* bar = room->GetHostAVBar(1);
    // The cases reach levels 0, 2 and 4, and 800 and 3000 ms share level 4, the highest one
    // tested.
    const std::pair<DWORD, int> cases[] = {{0, 0}, {199, 0}, {450, 2}, {800, 4}, {3000, 4}};
    for (auto [ms, level] : cases) {
        // The low word is filled with other bits to show that they do not leak into the delay: 450
        // ms goes in as 0x01C21234 and comes out as 450.
        bar->SetNetworkDelay((ms << 16) | 0x1234);
        EXPECT_EQ(bar->DelayIndicator().GetDelay(), static_cast<int>(ms));
        EXPECT_EQ(bar->DelayIndicator().GetLevel(), level) << ms;
    }
    // The tip describes the last reading of the loop, so the 3000 ms case has to stay last.
    EXPECT_EQ(bar->DelayIndicator().GetTipText(), CString(u"网络延迟：3000 毫秒"));
}

// A peer's latency report (chat kind 264) reaches the bar showing him, and no other.
TEST_F(RoomAVTest, ALatencyReportReachesTheBarShowingItsSender)
{
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kMemberId, u"小明"));
    const MicRequestRecord seat{kMemberId, 2, 2, kMemberId};
    // The member sits on seat 2, which makes bar 2 the one showing him.
    Notice(12, &seat, sizeof seat);
    ASSERT_EQ(room->GetHostAVBar(2)->GetUserId(), static_cast<DWORD>(kMemberId));
    // Builds a chat packet: sender at 12, kind at 28, length at 30 and value at 32, with the delay
    // in the value's high word. The length says 8, and the second four bytes stay zero.
    auto report = [&](LONG sender, DWORD ms) {
        std::vector<BYTE> p(540, 0);
        const WORD kind = 264, length = 8;
        const DWORD value = ms << 16;
        std::memcpy(&p[12], &sender, 4);
        std::memcpy(&p[28], &kind, 2);
        std::memcpy(&p[30], &length, 2);
        std::memcpy(&p[32], &value, 4);
        Notice(4, p.data(), static_cast<LONG>(p.size()));
    };
    report(kMemberId, 450);
    EXPECT_EQ(room->GetHostAVBar(2)->DelayIndicator().GetDelay(), 450);
    EXPECT_EQ(room->GetHostAVBar(1)->DelayIndicator().GetDelay(), 0);
    report(kMemberId + 9, 800); // shown nowhere
    EXPECT_EQ(room->GetHostAVBar(2)->DelayIndicator().GetDelay(), 450);
}

TEST_F(RoomAVTest, TakingOffTheMicAndPrivateChatFollowTheViewersRights)
{
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kMemberId, u"小明"));
    // Seats the viewer on 1 and the member on 2, so bar 1 stands for oneself and bar 2 for another
    // user.
    for (MicRequestRecord seat : {MicRequestRecord{kViewerId, 2, 1, kViewerId}, MicRequestRecord{kMemberId, 2, 2, kMemberId}})
        Notice(12, &seat, sizeof seat);
    quillet->micRequests.clear();
    room->GetHostAVBar(1)->OnCommandId(AVBarMenuId::MicDown);
    room->GetHostAVBar(2)->OnCommandId(AVBarMenuId::MicDown);
    room->GetHostAVBar(2)->OnCommandId(AVBarMenuId::PrivateChat);
    EXPECT_EQ(quillet->micRequests, (std::vector<std::vector<LONG>>{{kViewerId, 3, 1, kViewerId}}))
        << "oneself without a check; a plain member may not take another off";
    EXPECT_TRUE(ChatShows("对不起，您没有权限抱该用户下麦！"));
    EXPECT_EQ(room->chatChoices, std::vector<std::string>{}) << "no private chat without the rank";

    g_GlobalData.OwnRoomUser.roleWord = 0x4; // a system manager
    room->GetHostAVBar(2)->OnCommandId(AVBarMenuId::MicDown);
    room->GetHostAVBar(2)->OnCommandId(AVBarMenuId::PrivateChat);
    // Only the last request is compared, because the viewer's own one from above is still in the
    // list.
    EXPECT_EQ(quillet->micRequests.back(), (std::vector<LONG>{kViewerId, 3, 2, kMemberId}));
    EXPECT_EQ(room->chatChoices, (std::vector<std::string>{"target 小明 30000001", "private 1"}));
}

TEST_F(RoomAVTest, ASnapshotIsSavedWhereTheUserSaysAndItsFileGoes)
{
    TempFolder folder;
    AddMember(Member(kMemberId, u"小明"));
    CWndHostAVBar* bar = room->GetHostAVBar(2);
    bar->SetPendingUser(kMemberId, u"小明", 2);
    std::vector<CString> asked;
    // Answers in place of the save dialog. The hook is static and this one holds references to
    // locals, so it must be replaced before the test ends.
    CWndHostAVBar::SetSavePathQuestion([&](CWnd*, CString& path) {
        asked.push_back(path);
        path = folder.wideFile("saved.bmp");
        return true;
    });
    folder.write("saved.bmp", "older");
    folder.write("snap1.bmp", "BMpicture");
    const CString snap = folder.wideFile("snap1.bmp");
    // SendMessage returns only when the bar is done, so the pointer into the local string stays
    // valid throughout.
    bar->SendMessage(WM_AV_SNAPSHOT, 1, reinterpret_cast<LPARAM>(snap.GetString()));
    EXPECT_EQ(folder.read("saved.bmp"), "BMpicture") << "an existing file is replaced once the user agreed";
    EXPECT_FALSE(std::filesystem::exists(folder.file("snap1.bmp")));

    // Given up, or a visitor without an account: the engine's file still goes.
    CWndHostAVBar::SetSavePathQuestion([](CWnd*, CString&) { return false; });
    folder.write("snap2.bmp", "x");
    const CString second = folder.wideFile("snap2.bmp");
    bar->SendMessage(WM_AV_SNAPSHOT, 1, reinterpret_cast<LPARAM>(second.GetString()));
    EXPECT_FALSE(std::filesystem::exists(folder.file("snap2.bmp")));
    // An id in this range counts as a visitor: the bar shows the registration notice instead of
    // saving.
    g_GlobalData.CurrentUser.userId = 1000000001;
    folder.write("snap3.bmp", "x");
    const CString third = folder.wideFile("snap3.bmp");
    bar->SendMessage(WM_AV_SNAPSHOT, 1, reinterpret_cast<LPARAM>(third.GetString()));
    EXPECT_FALSE(std::filesystem::exists(folder.file("snap3.bmp")));
    EXPECT_TRUE(ChatShows("该功能只对注册用户开放，请登录或注册"));
    CWndHostAVBar::SetSavePathQuestion({});
}

TEST_F(RoomAVTest, APrivateMicPopupHasAnEngineOfItsOwnOnTheSeatsChannel)
{
    // The channel is 2000000 plus 100000 times the seat plus the room: 2000000 + 200000 + 1234 =
    // 2201234. The login below follows it with 2000000 + 500000 + 10001 = 2510001.
    EXPECT_EQ(CWndPopupAVBar::PrivateChannel(1234, 2), 2201234);
    AddMember(Member(kMemberId, u"小明"));
    auto params = AVParams(0);
    Notice(32, params.data(), 20);
    MicRequestRecord seat{kMemberId, 2, 5, kMemberId}; // a consent seat
    Notice(12, &seat, sizeof seat);
    // Clears the orders to the room's engine, so that the list below holds only what opening the
    // popup causes.
    TakeCalls();
    room->SendMessage(WM_MIC_STATE_CHANGED, 0, kMemberId);
    ASSERT_EQ(room->PrivateMics().Popups().size(), 1u);
    CWndPopupAVBar* popup = room->PrivateMics().Popups()[0];
    // Unlike the room's engine, this one gets its audio parameters after Start and no ApplyConfig.
    // The member's sound is switched off at the end.
    EXPECT_EQ(TakeCalls(), (Calls{"create", "SetServer 127.0.0.2 17600", "Login 2510001 20000001 qpzx",
                                  "LoadConfig " + WideToUtf8(GetAppPath().str()) + "Sorvane\\AVModule.xml", "SetMode 0",
                                  "Start", "SetAudioParams 0 16000 2 16 32000 1 0", "StartUserVideo 30000001 小明 2217",
                                  "GetUserVideoWnd 30000001", "SetUserVideo 30000001 1", "GetUserVideoWnd 30000001",
                                  "IsUserAudioOn 30000001", "SetUserAudio 30000001 0"}));
    EXPECT_EQ(popup->GetUserId(), static_cast<DWORD>(kMemberId));
    room->SendMessage(WM_MIC_STATE_CHANGED, 4, kMemberId);
    EXPECT_EQ(room->PrivateMics().Popups().size(), 1u) << "a second open for the same user";

    // A reconnection stops first; port 0 is 17600.
    TakeCalls();
    popup->ConnectPrivate(kRoomId, 0x0900007F, 0, 5);
    EXPECT_EQ(TakeCalls().at(0), "Stop");
    // A new AV server reaches the room's engine and the popup's.
    auto list = AVServerList("10.0.0.7", 7000, "10.0.0.7:7000;10.1.0.1");
    Notice(17, list.data(), 540);
    // The record does not name the object, so two equal lines are the sign that both engines were
    // reached.
    EXPECT_EQ(TakeCalls(), (Calls{"SetServer 10.0.0.7 7000", "SetServer 10.0.0.7 7000"}));

    // Its close button, watched from another's side: the room window stops watching.
    popup->OnCloseButton();
    // The room has dropped the popup from its list, so the pointer is not used from here on.
    EXPECT_TRUE(room->PrivateMics().Popups().empty());
    EXPECT_EQ(TakeCalls(), (Calls{"StopUserVideo 30000001", "Stop", "release"}));
    EXPECT_EQ(room->PrivateMics().Seats().Find(true, kMemberId)->watchPermitted, 1) << "op 2 leaves the seat watchable";
}

} // namespace

namespace {

// The popup floats: its body drags it, its name makes the user the chat
// target first, its video also finds him in the user list.
TEST_F(RoomAVTest, APrivateMicPopupIsDraggedByItsBodyNameAndVideo)
{
    AddMember(Member(kMemberId, u"小明"));
    auto params = AVParams(0);
    Notice(32, params.data(), 20);
    MicRequestRecord seat{kMemberId, 2, 4, kMemberId};
    Notice(12, &seat, sizeof seat);
    room->SendMessage(WM_MIC_STATE_CHANGED, 0, kMemberId);
    ASSERT_EQ(room->PrivateMics().Popups().size(), 1u);
    CWndPopupAVBar* popup = room->PrivateMics().Popups()[0];
    room->ShowWindow(SW_SHOW);
    popup->ShowWindow(SW_SHOW);
    uitest::Pump();
    auto placed = [&] {
        CRect r;
        popup->GetWindowRect(&r);
        return r.TopLeft();
    };
    const CPoint before = placed();
    // From (8, 190) to (68, 230) the mouse travels (60, 40), and the window's corner must move by
    // just that.
    uitest::MouseDown(popup, CPoint(8, 190));
    uitest::MouseMove(popup, CPoint(68, 230), true);
    uitest::MouseUp(popup, CPoint(68, 230));
    uitest::Pump();
    EXPECT_EQ(placed(), before + CPoint(60, 40));

    room->chatChoices.clear();
    // The name and the user's own video each add one target entry, and the other user's video adds
    // none, which leaves two equal lines.
    popup->SendMessage(WM_LINK_CLICKED, 0, 0);
    popup->SendMessage(WM_AV_USER_ACTION, kMemberId, 0);
    popup->SendMessage(WM_AV_USER_ACTION, kMemberId + 1, 0); // someone else's video: only the drag
    EXPECT_EQ(room->chatChoices, (std::vector<std::string>{"target 小明 30000001", "target 小明 30000001"}));
}

} // namespace
