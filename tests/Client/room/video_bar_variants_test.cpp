// The host bar's variants of the newer layouts and the game screen's
// floating video, in a room over the recording engine: what each shows,
// where its strip goes, what its buttons ask of the game screen, and that
// the floating video stops what it shows and leaves the room's engine alone.
#include "room_fixture.h"

#include "big_screen_av_bar.h"
#include "memory_dc.h"
#include "recording_sorvane.h"
#include "room_window_messages.h"
#include "game_screen_room.h"
#include "wnd_game_av_bar.h"
#include "wnd_new_host_av_bar.h"
#include "wnd_pop_game_av_bar.h"

#include <cstdlib>
#include <filesystem>

namespace {

// A room window that hears what the game screen's bars ask of it.
struct GameScreenStub : CPlayerDlg, IGameScreenRoom {
    // The tab starts at -1 because 0 and 1 are both real requests: the back button asks for tab 0,
    // which a zero start could not tell from no request at all.
    int tab = -1, viewMode = 0;
    void SwitchGameTab(int which) override { tab = which; }
    void SetViewMode(int mode) override { viewMode = mode; }
};

using Calls = std::vector<std::string>;

// Every test starts in an entered room whose engine writes its orders to a list. The bars borrow
// that engine by pointer, and the tests read the list to see what a bar asked of it.
class VideoBarVariantsTest : public RoomWindowTest {
protected:
    // The order matters: the module folder is set before the room opens and realAV before it is
    // entered, so that the engine exists by the last check. The list is cleared last, which keeps
    // the orders of entering the room out of a test's first TakeCalls. A fatal failure here makes
    // gtest skip the test body, so the tests use the recorder and the engine unchecked.
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The literals are pasted together, so the folder macro has to end with a path separator,
        // and the leading u"" makes the whole a UTF-16 string.
        HMODULE module = LoadLibraryW(u"" OSTREL_RECORDING_SORVANE_DIR "Sorvane.dll");
        ASSERT_NE(module, nullptr);
        auto get = reinterpret_cast<GetRecordingSorvaneFn>(GetProcAddress(module, "GetRecordingSorvane"));
        ASSERT_NE(get, nullptr);
        recording = get();
        CPlayerDlg::SetAVModuleFolder(u"" OSTREL_RECORDING_SORVANE_DIR);
        Open();
        room->realAV = true;
        Enter();
        ASSERT_NE(room->GetAVEngine(), nullptr);
        recording->calls->clear();
    }
    // Returns the orders since the last call and empties the list, so two calls in a row frame
    // exactly what happened between them. The rfind from position 0 is a prefix test: a name that
    // merely contains "Get" further on is kept.
    Calls TakeCalls()
    {
        Calls calls = *recording->calls;
        recording->calls->clear();
        // Asking for a video window is no order to the engine.
        std::erase_if(calls, [](const std::string& c) { return c.rfind("Get", 0) == 0; });
        return calls;
    }
    // Makes a bar inside the room, lends it the room's engine and gives it its size; the caller
    // owns it. Creation is checked with EXPECT because ASSERT returns without a value and does not
    // compile in a function that returns one.
    template <typename Bar> std::unique_ptr<Bar> Made(int width, int height)
    {
        auto bar = std::make_unique<Bar>();
        EXPECT_TRUE(bar->Create(room.get(), 1));
        bar->SetAVEngine(room->GetAVEngine());
        bar->MoveWindow(0, 0, width, height);
        // The room window is not shown, so the new size is not announced.
        bar->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
        return bar;
    }
    // Where a child lies in its bar.
    static CRect Placed(CWnd& child, CWnd& bar)
    {
        CRect r;
        child.GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    }
    // Paints the bar into a memory bitmap of its client size and reads one pixel, so the look can
    // be checked although the room window is not shown.
    static COLORREF Painted(CWndHostAVBar& bar, int x, int y)
    {
        CRect rc;
        bar.GetClientRect(&rc);
        CMemoryDC dc;
        dc.Create(nullptr, rc.Width(), rc.Height(), FALSE);
        bar.Paint(&dc);
        return dc.GetPixel(x, y);
    }

    // Belongs to the loaded module; the fixture does not free it.
    RecordingSorvane* recording = nullptr;
};

// The logos are drawn apart by the colour of the camera's body.
bool Reddish(COLORREF c) { return GetRValue(c) > 0xA0 && GetBValue(c) < 0x60; }
// The two tests exclude each other, and a pale pixel passes neither: the background 0xF8, 0xFC,
// 0xFF is high in both red and blue. A sample that misses the logo therefore fails for either
// expected colour.
bool Bluish(COLORREF c) { return GetBValue(c) > 0xA0 && GetRValue(c) < 0x60; }

// The room kind is set before each bar is made. Kinds 6, 4 and 11 give a 3-pixel inset and the red
// logo, kind 1 a 5-pixel inset and the blue one, while the picture ends at y = 157 in both.
TEST_F(VideoBarVariantsTest, TheNewHostBarFollowsTheRoomKind)
{
    struct Case {
        LONG kind;
        int inset;
        bool hostLogo;
        int logoTop; // the 96 x 72 logo centred in the framed inner area
    };
    // The logo tops follow from the insets: with 3 the picture runs from 3 to 157, and (154 - 72)
    // / 2 + 3 = 44; with 5 it is 152 high, and (152 - 72) / 2 + 5 = 45. Across, (200 - 96) / 2
    // gives the 52 used for the sample point.
    for (const Case c : {Case{6, 3, true, 44}, Case{4, 3, true, 44}, Case{11, 3, true, 44}, Case{1, 5, false, 45}}) {
        room->SetRoomKind(c.kind);
        auto bar = Made<CWndNewHostAVBar>(200, 180);
        CRect video;
        bar->GetVideoRect(&video);
        EXPECT_EQ(video, CRect(c.inset, c.inset, 200 - c.inset, 180 - 23)) << c.kind;
        // A point of the camera's body, right of its white lens.
        const COLORREF body = Painted(*bar, 52 + 50, c.logoTop + 44);
        EXPECT_TRUE(c.hostLogo ? Reddish(body) : Bluish(body)) << c.kind << " " << std::hex << body;
        // The 22-pixel strip: label and button centred in it.
        const CRect label = Placed(ChildWindow<CStateBar>(*bar, IDC_AVBAR_NAME), *bar);
        // The strip runs from 157 to 179, leaving one pixel of frame below it, so the label starts
        // at 159.
        EXPECT_EQ(label.top, 179 - 22 + 2) << c.kind;
        EXPECT_EQ(Placed(ChildWindow<CSkinButtonEx>(*bar, IDC_AVBAR_FUNC), *bar).right, 199 - 5);
    }
}

TEST_F(VideoBarVariantsTest, TheBigScreenShowsOnlyThePictureAndStillReportsTheDelay)
{
    room->SetRoomKind(4);
    auto bar = Made<CBigScreenAvBar>(320, 240);
    EXPECT_EQ(bar->GetDlgItem(IDC_AVBAR_NAME), nullptr);
    EXPECT_EQ(bar->GetDlgItem(IDC_AVBAR_FUNC), nullptr);
    CRect video;
    bar->GetVideoRect(&video);
    EXPECT_EQ(video, CRect(0, 0, 320, 240));
    EXPECT_EQ(Painted(*bar, 2, 238), RGB(0xF8, 0xFC, 0xFF)) << "no strip at the bottom";

    // The mirror is switched on before there is a picture, yet the engine hears of it after
    // StartLocalVideo: the bar has to remember the setting and apply it once the local video runs.
    bar->EnableMirror();
    bar->SetPendingUser(kViewerId, u"测试员", 1);
    EXPECT_EQ(TakeCalls(), (Calls{"StartLocalVideo 20000001 测试员 2217 0", "SetLocalMirror 1"}));
    // Emptied so that the single record counted below can only be the latency report.
    quillet->chats.clear();
    *recording->netDelay = (120u << 16) | 7;
    // The timer message is sent by hand, so the test does not wait for the real interval.
    bar->SendMessage(WM_TIMER, kAVBarLatencyTimer, 0);
    ASSERT_EQ(quillet->chats.size(), 1u) << "the latency report";
    LONG value = 0;
    // The delay sits at byte 4 of the record and must arrive as the engine gave it, both halves in
    // one number: 120 * 65536 + 7 = 7864327. It is copied out because the record is plain bytes.
    std::memcpy(&value, quillet->chats[0].record.data() + 4, 4);
    EXPECT_EQ(value, static_cast<LONG>((120u << 16) | 7));
    // Mode 0 ends the showing. The engine gets one stop order, although the bar itself stays.
    bar->SetPendingUser(kViewerId, u"", 0);
    EXPECT_EQ(TakeCalls(), Calls{"StopLocalVideo"});
}

TEST_F(VideoBarVariantsTest, TheGameBarsStripAndItsGameButton)
{
    auto bar = Made<CWndGameAvBar>(240, 200);
    CRect video;
    bar->GetVideoRect(&video);
    EXPECT_EQ(video, CRect(0, 0, 240, 200 - 31));
    // The member joins the room first, so that the bar is given someone the room knows.
    AddMember(Member(kMemberId, u"小明"));
    bar->SetPendingUser(kMemberId, u"小明", 2);
    const CRect label = Placed(ChildWindow<CStateBar>(*bar, IDC_AVBAR_NAME), *bar);
    const CRect func = Placed(ChildWindow<CSkinButtonEx>(*bar, IDC_AVBAR_FUNC), *bar);
    const CRect game = Placed(ChildWindow<CZWDlgBtn>(*bar, IDC_AVBAR_GAME), *bar);
    // The label starts at 54. The three controls have different heights, so their middles are
    // compared instead of their tops: the strip starts at 170, and 170 + 14 = 184 is the middle
    // expected of each.
    EXPECT_EQ(label.left, 1 + 6 + 20 + 27) << "27 pixels right of the delay indicator";
    EXPECT_EQ(label.Height(), 16);
    EXPECT_EQ(func.right, 239 - 5);
    EXPECT_EQ(game.right, func.left - 3);
    EXPECT_GT(game.Width(), 0) << "the game picture gives the button its size";
    for (const CRect& r : {label, func, game})
        EXPECT_EQ(r.top + r.Height() / 2, 199 - 29 + 29 / 2) << "centred in the 29-pixel strip";

    // The button asks the game screen for its game page; other rooms ignore it.
    bar->SendMessage(WM_COMMAND, IDC_AVBAR_GAME, 0);
    GameScreenStub game_screen;
    bar->SetOwnerWnd(game_screen.AVBarRoom());
    bar->SendMessage(WM_COMMAND, IDC_AVBAR_GAME, 0);
    EXPECT_EQ(game_screen.tab, 1);
    // The stub is declared after the bar and so dies before it. Handing the bar back to the room
    // keeps it from holding a dangling owner while it is destroyed.
    bar->SetOwnerWnd(room->AVBarRoom());
}

// Mode 0 lies between big (1) and small (2), and a button moves one step towards its own end:
// small leads from 1 to 0 and then to 2, where a further press changes nothing. The pressed look
// changes only on reaching an end, so in mode 0 it still shows the end last left.
TEST_F(VideoBarVariantsTest, TheFloatingVideosViewButtons)
{
    GameScreenStub game_screen;
    CWndPopGameAvBar bar;
    bar.SetOwnerWnd(game_screen.AVBarRoom());
    ASSERT_TRUE(bar.Create(room.get(), 1));
    EXPECT_EQ(ChildWindow<CZWDflBtn>(bar, IDC_POPGAME_BIG).GetToggle(), 1) << "big starts pressed";
    struct Step {
        UINT button;
        int mode;
        int big, small;
    };
    // The steps build on each other and cannot be reordered: each row's result is the next row's
    // starting state.
    const Step steps[] = {{IDC_POPGAME_BIG, 1, 1, 0},   {IDC_POPGAME_BIG, 1, 1, 0},   {IDC_POPGAME_SMALL, 0, 1, 0},
                          {IDC_POPGAME_SMALL, 2, 0, 1}, {IDC_POPGAME_SMALL, 2, 0, 1}, {IDC_POPGAME_BIG, 0, 0, 1}};
    int i = 0;
    for (const Step& s : steps) {
        bar.SendMessage(WM_COMMAND, s.button, 0);
        EXPECT_EQ(bar.GetViewMode(), s.mode) << "step " << i;
        EXPECT_EQ(game_screen.viewMode, s.mode) << "step " << i;
        EXPECT_EQ(ChildWindow<CZWDflBtn>(bar, IDC_POPGAME_BIG).GetToggle(), s.big) << "step " << i;
        EXPECT_EQ(ChildWindow<CZWDflBtn>(bar, IDC_POPGAME_SMALL).GetToggle(), s.small) << "step " << i;
        ++i;
    }
    // The stub's tab has been -1 until now, so the 0 can only come from this button.
    bar.SendMessage(WM_COMMAND, IDC_POPGAME_BACK, 0);
    EXPECT_EQ(game_screen.tab, 0);
    bar.DestroyWindow();
}

TEST_F(VideoBarVariantsTest, TheFloatingVideoHidesWhenTheMouseReachesItsMiddle)
{
    CWndPopGameAvBar bar;
    ASSERT_TRUE(bar.Create(room.get(), 1));
    room->ShowWindow(SW_SHOWNOACTIVATE);
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(bar.IsWindowVisible());
    CRect video;
    bar.GetVideoRect(&video);
    // The video rectangle and the packed mouse position are both in the bar's client coordinates,
    // so points can be taken from the one and sent as the other.
    const auto move = [&](int x, int y) { bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); };
    move(video.left + 10, video.top + 10);
    EXPECT_TRUE(bar.IsWindowVisible()) << "inside the 30-pixel margin";
    move(video.CenterPoint().x, video.CenterPoint().y);
    EXPECT_FALSE(bar.IsWindowVisible());
    // Hiding also clears the flag, and a cleared flag switches the hiding off.
    EXPECT_EQ(bar.GetShownFlag(), 0);
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    // The very point that hid the bar before now leaves it visible, since showing the window does
    // not set the flag.
    move(video.CenterPoint().x, video.CenterPoint().y);
    EXPECT_TRUE(bar.IsWindowVisible()) << "until the room sets the flag again";
    bar.SetShownFlag(1);
    move(video.CenterPoint().x, video.CenterPoint().y);
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.DestroyWindow();
}

// The bar can let go of a borrowed engine in two ways, by being destroyed or by being given a null
// engine, and each is tried with the viewer's own video and with a member's. The lists are
// compared whole, so any order besides the one stop would fail the test.
TEST_F(VideoBarVariantsTest, TheFloatingVideoStopsWhatItShowsAndLeavesTheRoomsEngine)
{
    AddMember(Member(kMemberId, u"小明"));
    struct Case {
        DWORD user;
        int mode;
        const char* stop;
    };
    for (const Case c : {Case{kViewerId, 1, "StopLocalVideo"}, Case{kMemberId, 2, "StopUserVideo 30000001"}}) {
        // Destroyed while it shows someone.
        auto bar = std::make_unique<CWndPopGameAvBar>();
        bar->SetOwnerWnd(room->AVBarRoom());
        ASSERT_TRUE(bar->Create(room.get(), 1));
        EXPECT_EQ(TakeCalls(), Calls{}) << "no engine of its own";
        bar->SetAVEngine(room->GetAVEngine());
        bar->SetPendingUser(c.user, u"someone", c.mode);
        ASSERT_EQ(bar->GetUserId(), c.user);
        // Drops the start orders, leaving the list to what the destruction does.
        TakeCalls();
        bar->DestroyWindow();
        EXPECT_EQ(TakeCalls(), Calls{c.stop}) << "stopped, not released";

        // Given back before the room releases its engine: nothing reaches it after.
        bar = std::make_unique<CWndPopGameAvBar>();
        ASSERT_TRUE(bar->Create(room.get(), 1));
        bar->SetAVEngine(room->GetAVEngine());
        bar->SetPendingUser(c.user, u"someone", c.mode);
        TakeCalls();
        // The bar has to stop its video through the old engine before it forgets the pointer.
        // After that neither the window's destruction nor the object's may reach the engine, which
        // the empty list below proves.
        bar->SetAVEngine(nullptr);
        EXPECT_EQ(TakeCalls(), Calls{c.stop});
        bar->DestroyWindow();
        bar.reset();
        EXPECT_EQ(TakeCalls(), Calls{});
    }
    EXPECT_NE(room->GetAVEngine(), nullptr);
}

// The close button a watched private mic's tip offers asks the room window
// to stop watching, which closes the popup.
TEST_F(VideoBarVariantsTest, APrivateMicPopupsTipOffersItsClose)
{
    AddMember(Member(kMemberId, u"小明"));
    std::vector<BYTE> params(20, 0);
    Notice(32, params.data(), 20);
    MicRequestRecord seat{kMemberId, 2, 5, kMemberId};
    Notice(12, &seat, sizeof seat);
    room->ShowWindow(SW_SHOWNOACTIVATE);
    room->SendMessage(WM_MIC_STATE_CHANGED, 0, kMemberId);
    // Fatal, because the next line takes the first popup without looking.
    ASSERT_EQ(room->PrivateMicPopups().size(), 1u);
    CWndPopupAVBar* popup = room->PrivateMicPopups()[0];
    CMultiTipWnd& tip = popup->TipWindow();
    ASSERT_NE(tip.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(tip.IsWindowVisible());

    // The first message gives the cursor, the next move over the popup starts the delay.
    CRect area;
    popup->GetWindowRect(&area);
    const POINT inside{area.left + 100, area.top + 80};
    // A fixed cursor makes the test independent of the real mouse. The point is captured by value,
    // so the tip may keep the function beyond this scope.
    tip.SetCursorSource([inside] { return inside; });
    for (LONG dx : {0, 1}) {
        // The message carries the position twice, relative to the popup and on the screen, and the
        // two move together. It is handed to PreTranslateMessage directly because no message loop
        // runs here.
        MSG move{popup->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100 + dx, 80), 0, {inside.x + dx, inside.y}};
        popup->PreTranslateMessage(&move);
    }
    EXPECT_EQ(tip.CurrentTool(), popup);
    tip.SendMessage(WM_TIMER, CMultiTipWnd::kShowTimer, 0); // the initial delay is over
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect bar, shown;
    popup->GetWindowRect(&bar);
    tip.GetWindowRect(&shown);
    EXPECT_TRUE(bar.PtInRect(shown.TopLeft()) && shown.right <= bar.right) << "inside the popup's top-right corner";

    tip.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MULTI_TIP_CLOSE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(tip.CloseButton().GetSafeHwnd()));
    // The popup goes away while messages are pumped, not necessarily within the click. From here
    // on popup and tip must not be used, so the last check asks the room's seats instead.
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->PrivateMicPopups().empty(); }));
    EXPECT_EQ(room->MicSeats().Find(true, kMemberId)->watchPermitted, 1) << "the seat stays watchable";
}

// A suite name of its own lets a test filter pick or leave out the pictures.
class VideoBarVariantsPicture : public VideoBarVariantsTest {};

// The three host bar variants with a member on the seat, and the game
// screen's floating video waiting for its user, each as a user sees it.
TEST_F(VideoBarVariantsPicture, EachVariantWithItsStrip)
{
    // The variable may be unset, so the pointer is tested before a string is made of it.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool screen = platform && std::string(platform) == "xcb";
    AddMember(Member(kMemberId, u"小明", 0x8));
    room->ShowWindow(SW_SHOW);
    room->SetRoomKind(1);
    auto plain = Made<CWndNewHostAVBar>(200, 180);
    room->SetRoomKind(4);
    auto big = Made<CBigScreenAvBar>(240, 180);
    auto game = Made<CWndGameAvBar>(240, 200);
    CWndPopGameAvBar floating;
    floating.SetOwnerWnd(room->AVBarRoom());
    ASSERT_TRUE(floating.Create(room.get(), 1));
    // Lays the bars side by side with 10-pixel gaps: widths 200, 240 and 240 put them at 10, 220
    // and 470, which leaves 720 for the floating video.
    int left = 10;
    for (CWndHostAVBar* bar : {static_cast<CWndHostAVBar*>(plain.get()), static_cast<CWndHostAVBar*>(big.get()),
                               static_cast<CWndHostAVBar*>(game.get())}) {
        CRect r;
        bar->GetWindowRect(&r);
        bar->MoveWindow(left, 60, r.Width(), r.Height());
        bar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        left += r.Width() + 10;
    }
    plain->SetPendingUser(kMemberId, u"小明", 2);
    game->SetPendingUser(kMemberId, u"小明", 2);
    if (screen)
        uitest::PumpFor(300); // the room window settles on the screen first
    // Read after the pause, since the room may still move while it settles. The floating video is
    // placed in screen coordinates, unlike the bars inside the room.
    CRect roomRect;
    room->GetWindowRect(&roomRect);
    floating.MoveWindow(roomRect.left + left, roomRect.top + 60, CWndPopupAVBar::kWidth, CWndPopupAVBar::kHeight);
    floating.ShowWindow(SW_SHOWNOACTIVATE);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    if (screen) {
        uitest::PumpFor(400);
        EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "video_bar_variants.png"));
    } else {
        EXPECT_TRUE(uitest::SaveScreenshot(room.get(), ::testing::TempDir() + "video_bar_variants.png"));
    }
    floating.DestroyWindow();
}

} // namespace
