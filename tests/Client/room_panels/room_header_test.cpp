// The room caption bar on a bare room window: its texts, the jackpot ticker
// and pool counter on their timers, following the room, and what the mouse
// does to the room window.
#include "panels_fixture.h"
#include "room_header.h"

#include "carrow_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Sends WM_SYSCOMMAND to the handler that only records it. The base dialog does not get the
// command, so a close or maximise leaves the window as it is and a test can go on using it.
BEGIN_MESSAGE_MAP(CPanelRoom, CPlayerDlg)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

namespace {

// A jackpot record as the bar receives it, with two texts of variable length inside a buffer of
// fixed size. Bytes that the constructor does not write stay 0.
struct JackpotBytes {
    BYTE bytes[kJackpotRecordSize] = {};
    JackpotBytes(LONG userId, LONG prize, const std::u16string& name, LONG kind, const std::u16string& room)
    {
        // Both lengths are in bytes, and the fields after the name move by l1. With "小明" l1 is 4,
        // so the kind lies at 24 and the room's text at 32. The texts must be short enough that 28
        // + l1 + l2 stays within kJackpotRecordSize.
        const LONG l1 = static_cast<LONG>(name.size() * 2), l2 = static_cast<LONG>(room.size() * 2);
        std::memcpy(bytes, &userId, 4);
        std::memcpy(bytes + 4, &prize, 4);
        std::memcpy(bytes + 12, &l1, 4);
        std::memcpy(bytes + 16, name.data(), static_cast<size_t>(l1));
        std::memcpy(bytes + 20 + l1, &kind, 4);
        std::memcpy(bytes + 24 + l1, &l2, 4);
        std::memcpy(bytes + 28 + l1, room.data(), static_cast<size_t>(l2));
    }
};

// Puts the caption bar on an open room window under a fake clock, and reads back its pixels.
// Header() has to come first in a test that uses Shown() or Drawn(), as both read the bar it
// makes.
class RoomHeaderTest : public RoomPanelsTest {
protected:
    CWndRoomHeader& Header()
    {
        Open();
        header = std::make_unique<CWndRoomHeader>();
        EXPECT_TRUE(header->Create(&room->HeaderRoom()));
        // The border and drag points in the tests are measured against this size, 1100 by 42.
        header->MoveWindow(0, 0, 1100, 42);
        return *header;
    }
    void TearDown() override
    {
        // The bar is destroyed while its room window still exists; the base class then takes the
        // window down.
        header.reset();
        RoomPanelsTest::TearDown();
    }
    CPoint Centre(const CRect& r) const { return r.CenterPoint(); }
    // The bar's pixels in the rectangle, as its window shows them.
    std::vector<COLORREF> Shown(const CRect& r) const
    {
        // Pixels are gathered row by row, so two results for the same rectangle can be compared
        // directly.
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(uitest::BackingPixel(header.get(), x, y));
        return pixels;
    }
    // Something other than one plain colour is drawn there.
    bool Drawn(const CRect& r) const
    {
        const auto pixels = Shown(r);
        // Compares with the first pixel. An empty rectangle gives false, since there is nothing to
        // compare.
        return std::any_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != pixels.front(); });
    }

    // Timers fire only when a test advances this clock, which makes offsets and tick counts exact.
    uitest::FakeTimers timers;
    std::unique_ptr<CWndRoomHeader> header;
};

TEST_F(RoomHeaderTest, ACaptionBarNeedsItsDigitStrip)
{
    // The room is opened with the normal skin; only then is the path moved to a folder without
    // one, so the failure belongs to the bar and not to the room.
    Open();
    const CString empty = CString(u"" OSTREL_TEST_OUTPUT_DIR) + u"no-skin/";
    SetAppPathOverride(empty);
    g_GlobalData.AppPath = empty;
    CWndRoomHeader bare;
    EXPECT_FALSE(bare.Create(&room->HeaderRoom()));
    // A failed Create must leave no window behind.
    EXPECT_FALSE(bare.GetSafeHwnd());
}

TEST_F(RoomHeaderTest, TitleAndFollowedFlagFromTheFavourites)
{
    CWndRoomHeader& bar = Header();
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(IDC_ROOM_HEADER));
    bar.SetRoomTitle(kRoomId, u"测试房间一");
    EXPECT_EQ(bar.GetTitle(), CString(u"(10001)测试房间一"));
    EXPECT_FALSE(bar.IsFollowed());
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        g_GlobalData.FavouriteRooms.push_back({kRoomId, 1});
    }
    // The title is the same as before. Setting it again is what brings the changed favourites into
    // the flag.
    bar.SetRoomTitle(kRoomId, u"测试房间一");
    EXPECT_TRUE(bar.IsFollowed());
}

TEST_F(RoomHeaderTest, TheTickerStandsStillUntilTheFirstWinnerThenScrolls)
{
    // Set before the bar is made, because its first text is this greeting.
    g_GlobalData.WELCOME = u"欢迎Ostrel社区";
    g_GlobalData.PartnerSites[0] = {1, u"测试站"};
    g_GlobalData.PartnerSiteCount = 1;
    CWndRoomHeader& bar = Header();
    EXPECT_EQ(bar.GetTickerText(), CString(u"欢迎Ostrel社区"));
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kTickerTimer));
    // Ten ticks' worth of time passes without a step, as no timer runs yet.
    timers.Advance(1000);
    EXPECT_EQ(bar.GetTickerOffset(), 0);

    const JackpotBytes winner(30000001, 8800, u"小明", 1, u"测试房间一");
    bar.SetJackpotWinner(winner.bytes);
    EXPECT_TRUE(bar.IsTimerRunning(CWndRoomHeader::kTickerTimer));
    // One tick is 100 ms and moves the text by 3. The 200 ms that follow bring it to 9.
    timers.Advance(100);
    EXPECT_EQ(bar.GetTickerText(), CString(u"【测试站】 小明(30000001)在测试房间一房间开出终极大奖:8800点券"));
    EXPECT_EQ(bar.GetTickerOffset(), 3);
    timers.Advance(200);
    EXPECT_EQ(bar.GetTickerOffset(), 9);

    // User id 0 means that nobody won. The ticker goes back to a greeting, worded differently from
    // the one at the start, and scrolls on from 9 to 12.
    const JackpotBytes nobody(0, 0, u"", 0, u"");
    bar.SetJackpotWinner(nobody.bytes);
    timers.Advance(100);
    EXPECT_EQ(bar.GetTickerText(), CString(u"欢迎你来到Ostrel社区"));
    EXPECT_EQ(bar.GetTickerOffset(), 12) << "a new record keeps the scroll";
    g_GlobalData.PartnerSiteCount = 0;
}

TEST_F(RoomHeaderTest, ThePoolRollsToItsDigitsAndStops)
{
    CWndRoomHeader& bar = Header();
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kCounterTimer)) << "a pool of 0 shows from the start";
    bar.SetTreasurePool(1234567890u);
    ASSERT_TRUE(bar.IsTimerRunning(CWndRoomHeader::kCounterTimer));
    // Each cell rolls forward at most one round: 60 ticks.
    timers.Advance(60 * CWndRoomHeader::kCounterMs);
    // Only nine digits are shown, so the leading 1 of the ten-digit pool is dropped.
    EXPECT_EQ(bar.GetCounter().current, CounterTargets(234567890));
    // The timer stops on a tick that finds nothing to move, so one more is needed after the digits
    // have arrived.
    timers.Advance(CWndRoomHeader::kCounterMs);
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kCounterTimer)) << "stopped once nothing moved";

    bar.SetTreasurePool(1234567890u);
    EXPECT_FALSE(bar.IsTimerRunning(CWndRoomHeader::kCounterTimer)) << "the same value again rolls nothing";
}

TEST_F(RoomHeaderTest, TheTimersRedrawTheDigitsAndTheTickerTheyMove)
{
    CWndRoomHeader& bar = Header();
    // Covers only the digit cells, each 11 wide, and leaves out the rest of the counter's
    // rectangle.
    const CRect digits(bar.m_rcCounter.TopLeft(), CSize(kCounterCells * 11, bar.m_rcCounter.Height()));
    // The bar must have been painted once, or the first paint itself would pass for a change.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Drawn(digits); }));
    const auto digitsBefore = Shown(digits);
    bar.SetTreasurePool(1234567890u);
    timers.Advance(60 * CWndRoomHeader::kCounterMs);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Shown(digits) != digitsBefore; })) << "the rolled digits show";

    const JackpotBytes winner(30000001, 8800, u"小明", 1, u"测试房间一");
    bar.SetJackpotWinner(winner.bytes);
    // The first step brings in the winner's line. The picture is taken after it, so the next
    // difference comes from scrolling.
    timers.Advance(100);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Drawn(bar.m_rcTicker); }));
    const auto tickerBefore = Shown(bar.m_rcTicker);
    timers.Advance(100);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Shown(bar.m_rcTicker) != tickerBefore; })) << "the ticker's step shows";
}

// A press repaints the pressed part's rectangle alone: it shows there as a
// repaint of the whole bar draws it.
TEST_F(RoomHeaderTest, APressedPartShowsInItsOwnRepaint)
{
    CWndRoomHeader& bar = Header();
    // Pointers to the bar's own rectangles: three caption buttons and the online switch.
    for (const CRect* part : {&bar.m_rcClose, &bar.m_rcMax, &bar.m_rcMin, &bar.m_rcStatus}) {
        ASSERT_TRUE(uitest::PumpUntil([&] { return Drawn(*part); }));
        const auto before = Shown(*part);
        uitest::MouseDown(&bar, part->CenterPoint());
        // The repaint arrives through the message loop, so the test pumps until the pixels differ
        // from the unpressed ones.
        EXPECT_TRUE(uitest::PumpUntil([&] { return Shown(*part) != before; }))
            << "pressed at " << part->left << "," << part->top;
        const auto pressed = Shown(*part);
        bar.Invalidate(FALSE);
        // UpdateWindow paints at once, so the comparison below sees the full repaint without
        // pumping.
        bar.UpdateWindow();
        EXPECT_EQ(Shown(*part), pressed) << "a whole repaint draws the same at " << part->left << "," << part->top;
        // Releasing completes the click, and the room only records a command such as close.
        // Pumping then lets the bar settle before the next part is pressed.
        uitest::MouseUp(&bar, part->CenterPoint());
        uitest::Pump();
    }
}

TEST_F(RoomHeaderTest, NetworkPictureBoxCountAndOnlineSwitch)
{
    CWndRoomHeader& bar = Header();
    // The same 1000 ms gives frame 4 in area 1 and frame 9 in area 2, whose pictures start at 5.
    bar.SetNetState(1000, 1);
    EXPECT_EQ(bar.GetNetFrame(), 4);
    bar.SetNetState(1000, 2);
    EXPECT_EQ(bar.GetNetFrame(), 9);
    bar.SetTreasureBoxCount(3);
    EXPECT_EQ(bar.GetBoxCount(), 3);

    g_GlobalData.CurrentUser.roleWord = 0x400000 | 0x80; // a VIP 7, invisible
    bar.UpdateOnlineState();
    EXPECT_EQ(bar.GetOnlineState(), CWndRoomHeader::kInvisible);
    uitest::MouseDown(&bar, bar.m_rcStatus.CenterPoint());
    // The button is still down here. The update after the role is cleared has to replace the
    // pressed state as well.
    EXPECT_EQ(bar.GetOnlineState(), CWndRoomHeader::kInvisiblePressed);
    g_GlobalData.CurrentUser.roleWord = 0;
    bar.UpdateOnlineState();
    EXPECT_EQ(bar.GetOnlineState(), CWndRoomHeader::kOnline);
}

TEST_F(RoomHeaderTest, DraggingAndSizingTheRoomWindow)
{
    CWndRoomHeader& bar = Header();
    // The bar is 1100 wide, so 1098 lies in the right edge of 3 pixels and 1097 at the top in the
    // corner of 5. 0xF012 is the system command that drags a window, and 0xF001 to 0xF005 size it
    // from an edge or corner.
    struct Case {
        CPoint point;
        UINT command;
    } cases[] = {
        {CPoint(300, 30), 0xF012}, // inside: drag the window
        {CPoint(1, 20), 0xF001},   {CPoint(1098, 20), 0xF002}, {CPoint(500, 1), 0xF003},
        {CPoint(2, 2), 0xF004},    {CPoint(1097, 2), 0xF005},
    };
    for (const Case& c : cases) {
        room->sysCommands.clear();
        uitest::MouseDown(&bar, c.point);
        uitest::MouseUp(&bar, c.point);
        ASSERT_FALSE(room->sysCommands.empty()) << c.point.x << "," << c.point.y;
        // The first command is the one that counts; later ones from the same press are allowed.
        EXPECT_EQ(room->sysCommands.front().first, c.command) << c.point.x << "," << c.point.y;
    }
}

TEST_F(RoomHeaderTest, CaptionButtonsAndDoubleClick)
{
    CWndRoomHeader& bar = Header();
    struct Case {
        const CRect& rect;
        UINT command;
    } cases[] = {{bar.m_rcClose, SC_CLOSE}, {bar.m_rcMax, SC_MAXIMIZE}, {bar.m_rcMin, SC_MINIMIZE}};
    for (const Case& c : cases) {
        room->sysCommands.clear();
        uitest::MouseDown(&bar, c.rect.CenterPoint());
        uitest::MouseUp(&bar, c.rect.CenterPoint());
        uitest::Pump();
        // Exactly one command: a press on a button must not start a window drag as well.
        ASSERT_EQ(room->sysCommands.size(), 1u) << c.command;
        EXPECT_EQ(room->sysCommands[0].first, c.command);
    }
    room->sysCommands.clear();
    uitest::DoubleClick(&bar, CPoint(300, 30));
    uitest::Pump();
    ASSERT_FALSE(room->sysCommands.empty());
    // The double click begins with an ordinary press on the drag area, which may send its own
    // command first, so the last one is checked.
    EXPECT_EQ(room->sysCommands.back().first, static_cast<UINT>(SC_MAXIMIZE));
    room->sysCommands.clear();
    uitest::DoubleClick(&bar, bar.m_rcClose.CenterPoint());
    uitest::Pump();
    // Other commands may turn up here, or none. Only a maximise is ruled out.
    for (const auto& [command, point] : room->sysCommands)
        EXPECT_NE(command, static_cast<UINT>(SC_MAXIMIZE)) << "the close button toggles nothing";
}

TEST_F(RoomHeaderTest, SettingsNetworkAndMenuGoToTheHall)
{
    CWndRoomHeader& bar = Header();
    uitest::Click(&bar, bar.m_rcSettings.CenterPoint());
    uitest::Click(&bar, bar.m_rcNet.CenterPoint());
    // The settings picture opens page 5 and the network picture page 3, in the order of the
    // clicks.
    EXPECT_EQ(host.settingsPages, (std::vector<int>{5, 3}));
    EXPECT_TRUE(room->sysCommands.empty()) << "neither drags the window ";

    // Forgets earlier messages, so that a menu message found below comes from this click.
    host.main.Clear();
    // The menu button is a window of its own, so the point is relative to the button and not to
    // the bar.
    uitest::Click(&bar.m_menuButton, CPoint(4, 4));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !host.main.Of(WM_ROOM_HEADER_MENU).empty(); }));
}

TEST_F(RoomHeaderTest, FollowingTheRoomKeepsTheNewestFive)
{
    CWndRoomHeader& bar = Header();
    // Following works only from inside the room, so it has to be entered first.
    Enter();
    {
        // The lock is held only while the list is filled and is free again before the click, which
        // changes the same list.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        for (LONG id = 1; id <= 5; ++id)
            g_GlobalData.FavouriteRooms.push_back({id, id});
    }
    bar.SetRoomTitle(kRoomId, u"测试房间一");
    uitest::Click(&bar, bar.m_rcFollow.CenterPoint());
    EXPECT_TRUE(bar.IsFollowed());
    EXPECT_EQ(host.favouritesShown, 1);
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        // The five seeded rooms and the new one make six, so room 1, the oldest, is dropped and 2
        // becomes the first.
        ASSERT_EQ(g_GlobalData.FavouriteRooms.size(), 5u);
        EXPECT_EQ(g_GlobalData.FavouriteRooms.front().roomId, 2);
        EXPECT_EQ(g_GlobalData.FavouriteRooms.back().roomId, kRoomId);
    }
    uitest::Click(&bar, bar.m_rcFollow.CenterPoint());
    EXPECT_FALSE(bar.IsFollowed());
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
    // Unfollowing removes only this room. The one dropped earlier does not come back, which leaves
    // four.
    EXPECT_EQ(g_GlobalData.FavouriteRooms.size(), 4u);
}

TEST_F(RoomHeaderTest, AGuestOrAViewerOutsideTheRoomCannotFollow)
{
    CWndRoomHeader& bar = Header();
    uitest::Click(&bar, bar.m_rcFollow.CenterPoint()); // before the room is entered
    Enter();
    // An id in the guest range, set after entering, so that being a guest is the only thing that
    // stops the second click.
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000005u);
    uitest::Click(&bar, bar.m_rcFollow.CenterPoint());
    EXPECT_FALSE(bar.IsFollowed());
    // The checks come after both clicks, so neither may have opened the favourites or added a
    // room.
    EXPECT_EQ(host.favouritesShown, 0);
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
    EXPECT_TRUE(g_GlobalData.FavouriteRooms.empty());
}

} // namespace
