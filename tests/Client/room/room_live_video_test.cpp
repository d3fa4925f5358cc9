// A viewer's room window with the real AV engine, meeting a host's engine at
// the fake AV relay: the host takes seat 1 and bar 1 shows his moving test
// picture, with his name, badge and the delay indicator, and his sound
// arrives. Under a display
// server the window's picture is saved.
#include "room_fixture.h"

#include "av_relay_server.h"
#include "dynamic_library.h"
#include "room_window_messages.h"
#include "wnd_popup_av_bar.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr LONG kHostId = kMemberId;

// The test picture is a bright ball on black: both show.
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

std::vector<COLORREF> Grab(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; y += 3)
        for (int x = 0; x < client.right; x += 3)
            pixels.push_back(uitest::BackingPixel(picture, x, y));
    return pixels;
}

// The host's side: an engine of the same module with a window of its own,
// sending its test picture and tone.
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

class RoomLiveVideo : public RoomWindowTest {
protected:
    void SetUp() override
    {
        setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
        RoomWindowTest::SetUp();
        CRoomAV::SetModuleFolder(u""); // the program folder's engine
    }
};

TEST_F(RoomLiveVideo, TheHostOnSeatOneMovesInBarOne)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool screen = platform && std::string(platform) == "xcb";
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Open();
    room->realAV = true;
    Enter();
    ASSERT_NE(room->AV().Engine(), nullptr) << "the program folder's libSorvane.so";
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    std::memcpy(&entered[12], u"测试房间一", 10);
    const DWORD loopback = 0x0100007F;
    std::memcpy(&entered[96], &loopback, 4);
    const WORD port = relay.port();
    std::memcpy(&entered[176], &port, 2);
    Notice(1, entered.data(), 180);
    EXPECT_EQ(room->AV().Port(), relay.port());
    std::vector<BYTE> params(20, 0); // the engine's own defaults
    Notice(32, params.data(), 20);
    ASSERT_TRUE(room->AV().IsConnected());

    HostEngine host;
    ASSERT_TRUE(host.chat);
    host.chat->SetServer(u"127.0.0.1", relay.port());
    host.chat->Login(kRoomId, kHostId, u"qpzx");
    host.chat->SetVideoParams(0, 160, 120, 10, 10);
    host.chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
    host.chat->ApplyConfig(0);
    host.chat->SetMode(0);
    ASSERT_TRUE(host.chat->Start());
    ASSERT_TRUE(host.chat->StartLocalVideo(kHostId, u"小明", CRect(0, 0, 160, 120), kVideoWindowStyle, 0, nullptr));

    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kHostId, u"小明", 0x200)); // a VIP 3: a badge beside the name
    MicRequestRecord seat{kHostId, 2, 1, kHostId};
    Notice(12, &seat, sizeof seat);
    CWndHostAVBar* bar = room->GetHostAVBar(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetUserId(), static_cast<DWORD>(kHostId));
    EXPECT_EQ(bar->GetMode(), 2);
    EXPECT_EQ(bar->GetUserName(), CString(u"小明"));
    EXPECT_TRUE(bar->DelayIndicator().IsShown());
    CWnd* video = room->AV().Engine()->GetUserVideoWnd(kHostId);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetParent(), bar);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    ASSERT_NE(picture, nullptr);
    room->ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    const std::vector<COLORREF> first = Grab(picture);
    uitest::PumpFor(1000);
    EXPECT_NE(Grab(picture), first) << "the host's picture moves";
    EXPECT_NE(room->AV().Engine()->GetUserVideoState(kHostId), 0);
    EXPECT_EQ(bar->GetBadgeCode(), 3);
    EXPECT_TRUE(uitest::PumpUntil([&] { return bar->IsSoundArriving() != 0; }, 30000)) << "the host's tone";

    if (screen) {
        host.owner.ShowWindow(SW_HIDE); // the host's own window would stand over the room
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "host_video_bar.png"));
    }
    room->DestroyWindow(); // the viewer's engine goes before the host's
}

// The room's first relay stalls: after three bad loss readings (15 s) the
// room window moves its engine to the list's other relay, where the host's
// picture comes again, and the popups of watched private mics move with it.
TEST_F(RoomLiveVideo, AStalledRelayIsLeftForTheNextAndThePictureComesBack)
{
    fake::AvRelayServer first{"127.0.0.1", 0}, second{"127.0.0.1", 0};
    ASSERT_TRUE(first.listening() && second.listening());
    first.SetStalled(true);
    Open();
    room->realAV = true;
    Enter();
    ASSERT_NE(room->AV().Engine(), nullptr);
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    const DWORD loopback = 0x0100007F;
    std::memcpy(&entered[96], &loopback, 4);
    const WORD port1 = first.port(), port2 = second.port();
    std::memcpy(&entered[176], &port1, 2);
    Notice(1, entered.data(), 180);
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    std::vector<BYTE> list(540, 0);
    std::memcpy(&list[0], &loopback, 4);
    std::memcpy(&list[4], &loopback, 4);
    std::memcpy(&list[8], &port1, 2);
    std::memcpy(&list[10], &port2, 2);
    const std::string text = "127.0.0.1:" + std::to_string(port1) + ";127.0.0.1:" + std::to_string(port2);
    std::memcpy(&list[28], text.data(), text.size());
    Notice(17, list.data(), 540);

    // Already on the second relay, as hosts who moved first: one on seat 1,
    // one on the VIP private seat 4, in that seat's channel.
    const LONG privateHostId = kHostId + 1;
    HostEngine host, privateHost;
    const struct {
        HostEngine& engine;
        LONG channel, id;
    } hosts[] = {{host, kRoomId, kHostId}, {privateHost, CWndPopupAVBar::PrivateChannel(kRoomId, 4), privateHostId}};
    for (const auto& h : hosts) {
        ASSERT_TRUE(h.engine.chat);
        h.engine.chat->SetServer(u"127.0.0.1", port2);
        h.engine.chat->Login(h.channel, h.id, u"qpzx");
        h.engine.chat->SetVideoParams(0, 160, 120, 10, 10);
        h.engine.chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
        h.engine.chat->ApplyConfig(0);
        h.engine.chat->SetMode(0);
        ASSERT_TRUE(h.engine.chat->Start());
        ASSERT_TRUE(h.engine.chat->StartLocalVideo(h.id, u"小明", CRect(0, 0, 160, 120), kVideoWindowStyle, 0, nullptr));
    }
    AddMember(Member(kHostId, u"小明"));
    AddMember(Member(privateHostId, u"小红"));
    MicRequestRecord seat{kHostId, 2, 1, kHostId}, privateSeat{privateHostId, 2, 4, privateHostId};
    Notice(12, &seat, sizeof seat);
    Notice(12, &privateSeat, sizeof privateSeat);
    room->SendMessage(WM_MIC_STATE_CHANGED, 0, privateHostId);
    ASSERT_EQ(room->PrivateMics().Popups().size(), 1u);
    CWndPopupAVBar* popup = room->PrivateMics().Popups()[0];
    CWnd* video = room->AV().Engine()->GetUserVideoWnd(kHostId);
    ASSERT_NE(video, nullptr);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    CWnd* privateVideo = popup->GetOwnEngine()->GetUserVideoWnd(privateHostId);
    ASSERT_NE(privateVideo, nullptr);
    CWnd* privatePicture = privateVideo->GetDlgItem(kVideoSwitchChildId);
    room->ShowWindow(SW_SHOW);
    EXPECT_EQ(room->AV().Port(), port1);
    EXPECT_TRUE(uitest::PumpUntil([&] { return room->AV().Port() == port2; }, 40000)) << "the room moved on";
    EXPECT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000)) << "the picture comes again";
    EXPECT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(privatePicture); }, 30000))
        << "the private mic's picture comes again in its popup";
    room->DestroyWindow();
}

} // namespace
