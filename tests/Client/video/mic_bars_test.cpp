// The mic and sound manager bars and the mic queue bars offscreen, over a
// room that records what they ask and a mixer in memory: the mic menu as it
// opens, the requests its items send, the mutes and sliders, the settings
// dialog of the big-screen bar, the queue's rows and the fold.
#include "mic_bars_fixture.h"

#include "child_window.h"
#include "user_list_view.h"

namespace {

using namespace MicBarId;

// One menu item copied out while the menu is open, since the handle is used only inside the
// runner.
struct ShownItem {
    UINT id;
    bool enabled;
    std::u16string text;
};

// Opens the mic menu and answers it with `choose` (0: nothing).
std::vector<ShownItem> OpenMicMenu(CWndSScreenManangerBar& bar, UINT choose = 0)
{
    std::vector<ShownItem> shown;
    bool opened = false;
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        opened = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            WCHAR text[64] = {};
            GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
            // Either flag, greyed or disabled, counts as not enabled.
            shown.push_back({id, !(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)), text});
        }
        return choose;
    });
    bar.SendMessage(WM_COMMAND, MicMenu, 0);
    uitest::Pump();
    // The runner captures locals by reference, so it must be gone before this function returns.
    SetPopupMenuRunner(nullptr);
    if (!opened)
        shown.clear();
    return shown;
}

std::vector<UINT> Ids(const std::vector<ShownItem>& items)
{
    std::vector<UINT> ids;
    for (const ShownItem& i : items)
        ids.push_back(i.id);
    return ids;
}

bool EnabledIn(const std::vector<ShownItem>& items, UINT id)
{
    for (const ShownItem& i : items)
        if (i.id == id)
            return i.enabled;
    // An absent item is a failure of its own. Without this, a test expecting a disabled item would
    // also pass when the item isn't in the menu.
    ADD_FAILURE() << "no item " << id;
    return false;
}

// Walks one bar through three positions: queued, on a private seat and off the mic. The viewer is
// changed while the bar exists, which shows that the menu is worked out each time it opens.
TEST_F(MicBarsTest, TheMicMenuAsItOpens)
{
    CWndSScreenManangerBar& bar = OpenManagerBar();
    SetViewer("vip5");
    // A place of 14 or more is in the queue, and there the first item cancels it instead of taking
    // the public mic.
    SeatViewer(15); // queued
    auto items = OpenMicMenu(bar);
    EXPECT_EQ(Ids(items), (std::vector<UINT>{CancelQueue, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic}));
    EXPECT_TRUE(items[0].text == u"取消排麦");
    EXPECT_TRUE(EnabledIn(items, CancelQueue));
    EXPECT_FALSE(EnabledIn(items, LeaveMic));

    SeatViewer(13);
    items = OpenMicMenu(bar);
    EXPECT_EQ(Ids(items), (std::vector<UINT>{TakePublicMic, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic}));
    EXPECT_TRUE(items[0].text == u"上公麦");
    EXPECT_FALSE(EnabledIn(items, LeaveMic)); // a private seat at 13 cannot be left from here
    EXPECT_FALSE(EnabledIn(items, TakePublicMic));

    SeatViewer(0);
    // Five VIP seats in use grey out the VIP item alone; the consent seats are counted separately.
    room.vipSeats = 5;
    items = OpenMicMenu(bar);
    EXPECT_TRUE(EnabledIn(items, TakePublicMic));
    EXPECT_FALSE(EnabledIn(items, TakeVipPrivateMic));
    EXPECT_TRUE(EnabledIn(items, TakeConsentPrivateMic));
    // Opening the menu and choosing nothing must not send anything.
    EXPECT_TRUE(room.requests.empty());
}

TEST_F(MicBarsTest, InvisibleStaffGetNoMenu)
{
    CWndSScreenManangerBar& bar = OpenManagerBar();
    SetViewer("sys invisible");
    // Answers with an item on purpose: if a menu did open, the request would show up in the
    // record.
    EXPECT_TRUE(OpenMicMenu(bar, TakePublicMic).empty());
    EXPECT_TRUE(room.requests.empty());
}

// Sends each menu command straight to the bar and compares all that the room recorded. A public
// mic action arrives as a request record, a private one as a call, and the expected lists hold
// both so that an extra request fails too.
TEST_F(MicBarsTest, MenuItemsSendTheirRequests)
{
    struct Case {
        const char* what;
        const char* ranks;
        LONG seat1;     // who holds public seat 1
        // In these cases 0x2 goes with a public seat and 0x4 with a private one. They decide what
        // leaving does.
        LONG stateBits; // the viewer's seat bits in the room
        UINT item;
        // The fields are own id, operation, seat and target id. The operations here are 0 to
        // queue, 1 to leave the queue, 2 to take a seat and 3 to leave it.
        std::vector<MicRequestRecord> requests;
        std::vector<std::string> calls;
        bool managerEnabled; // the private-mic manager button afterwards
    } cases[] = {
        {"a manager takes the free seat", "roommgr", 0, 0, TakePublicMic, {{kViewer, 2, 1, kViewer}}, {}, false},
        {"seat 1 taken: seat 2", "roommgr", kOther, 0, TakePublicMic, {{kViewer, 2, 2, kViewer}}, {}, false},
        {"a member queues", "vip1", 0, 0, TakePublicMic, {{kViewer, 0, 0, kViewer}}, {}, false},
        {"cancel the queue", "vip1", 0, 0, CancelQueue, {{kViewer, 1, 0, kViewer}}, {"stop auto mic"}, false},
        {"a VIP private seat", "vip1", 0, 0, TakeVipPrivateMic, {}, {"private 1 0"}, false},
        {"a private seat with consent", "vip3", 0, 0, TakeConsentPrivateMic, {}, {"private 1 1"}, true},
        {"leave seat 1", "roommgr", kViewer, 0x2, LeaveMic, {{kViewer, 3, 0, kViewer}}, {"stop auto mic"}, false},
        {"leave a private seat", "vip3", 0, 0x4, LeaveMic, {}, {"private 0 0"}, false},
        {"leave the queue", "vip1", 0, 0, LeaveMic, {{kViewer, 1, 0, kViewer}}, {"stop auto mic"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the seats are set, because it replaces the room.
        CWndSScreenManangerBar& bar = OpenManagerBar();
        SetViewer(c.ranks);
        SeatViewer(0, c.stateBits);
        room.seats[0] = c.seat1;
        // Starts at 1 so that the check at the end can tell a cleared flag from one that was never
        // set.
        g_RoomViewer().OwnMicSeatFlag = 1;
        bar.MicMenuButton().SetToggle(1);
        bar.SendMessage(WM_COMMAND, c.item, 0);
        uitest::Pump();
        EXPECT_EQ(room.requests, c.requests);
        EXPECT_EQ(room.calls, c.calls);
        EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::PrivateMicManager).IsWindowEnabled() != FALSE, c.managerEnabled);
        // The taking and cancelling items release the menu button, while leaving makes no promise
        // about it here.
        if (c.item != LeaveMic)
            EXPECT_EQ(bar.MicMenuButton().GetToggle(), 0);
        // Leaving a public seat ends the automatic mic's claim on it.
        EXPECT_EQ(g_RoomViewer().OwnMicSeatFlag, c.item == LeaveMic && c.seat1 == kViewer ? 0 : 1);
    }
}

// The commands are sent without a menu, so the handler has to test the conditions again itself.
// First all five VIP seats are used, then the viewer already sits on public seat 2.
TEST_F(MicBarsTest, ACommandTheMenuWouldGreyOutDoesNothing)
{
    CWndSScreenManangerBar& bar = OpenManagerBar();
    SetViewer("vip5");
    room.vipSeats = 5;
    bar.SendMessage(WM_COMMAND, TakeVipPrivateMic, 0);
    SeatViewer(2, 0x2);
    bar.SendMessage(WM_COMMAND, TakePublicMic, 0);
    EXPECT_TRUE(room.requests.empty());
    EXPECT_TRUE(room.calls.empty());
}

TEST_F(MicBarsTest, PrivateMicManagerOpensOnlyOnAPrivateSeat)
{
    CWndSScreenManangerBar& bar = OpenManagerBar();
    SetViewer("vip3");
    bar.SendMessage(WM_COMMAND, PrivateMicManager, 0);
    SeatViewer(5, 0x4);
    bar.SendMessage(WM_COMMAND, PrivateMicManager, 0);
    // Two commands but one call: the first came from a viewer without a private seat and was
    // ignored.
    EXPECT_EQ(room.calls, std::vector<std::string>{"private mic manager"});
    bar.ResetMicButtons(2);
    EXPECT_TRUE(ChildWindow<CSkinButtonEx>(bar, MicBarId::PrivateMicManager).IsWindowEnabled());
    bar.ResetMicButtons(3);
    EXPECT_FALSE(ChildWindow<CSkinButtonEx>(bar, MicBarId::PrivateMicManager).IsWindowEnabled());
}

TEST_F(MicBarsTest, MutesAndSlidersReachTheMixer)
{
    FakeMixerDevice& device = mixers.devices.emplace_back();
    // With a maximum of 200 the slider, which shows percent, reads 50 * 100 / 200 = 25. Moving it
    // to 60 writes 60 * 200 / 100 = 120 below.
    device.Control(MixerLine::RecordingMicrophone, MixerControl::Volume) = {200, 50};
    device.Control(MixerLine::RecordingMicrophone, MixerControl::Mute) = {1, 1};
    device.Control(MixerLine::Speakers, MixerControl::Volume) = {100, 80};
    device.Control(MixerLine::Speakers, MixerControl::Mute) = {1, 0};
    CWndSScreenManangerBar& bar = OpenManagerBar();
    // Read once, at creation.
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::MicMute).GetToggle(), 1);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::SpeakerMute).GetToggle(), 0);
    EXPECT_EQ(bar.MicSlider().GetPos(), 25);
    EXPECT_EQ(bar.SpeakerSlider().GetPos(), 80);

    // Each command flips the mute in the mixer and on the button together: the microphone goes
    // from muted to open, the speakers the other way.
    bar.SendMessage(WM_COMMAND, MicMute, 0);
    bar.SendMessage(WM_COMMAND, SpeakerMute, 0);
    EXPECT_EQ(device.Control(MixerLine::RecordingMicrophone, MixerControl::Mute).value, 0u);
    EXPECT_EQ(device.Control(MixerLine::Speakers, MixerControl::Mute).value, 1u);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::MicMute).GetToggle(), 0);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::SpeakerMute).GetToggle(), 1);

    bar.MicSlider().SetPos(60);
    // The message carries the slider's address, by which the bar tells its two sliders apart.
    bar.SendMessage(WM_SLIDER_POS_CHANGED, 60, reinterpret_cast<LPARAM>(&bar.MicSlider()));
    bar.SpeakerSlider().SetPos(10);
    bar.SendMessage(WM_SLIDER_POS_CHANGED, 10, reinterpret_cast<LPARAM>(&bar.SpeakerSlider()));
    EXPECT_EQ(device.Control(MixerLine::RecordingMicrophone, MixerControl::Volume).value, 120u);
    EXPECT_EQ(device.Control(MixerLine::Speakers, MixerControl::Volume).value, 10u);
    // Another window's slider changes nothing.
    CSliderEx stranger;
    bar.SendMessage(WM_SLIDER_POS_CHANGED, 99, reinterpret_cast<LPARAM>(&stranger));
    // The one write is from the speaker slider's own move; the foreign message added none.
    EXPECT_EQ(device.Control(MixerLine::Speakers, MixerControl::Volume).writes, 1);
}

TEST_F(MicBarsTest, ALineWithoutAMuteShowsMuted)
{
    FakeMixerDevice& device = mixers.devices.emplace_back();
    // Only the speaker volume exists. The microphone has no controls, so its slider reads 0, and
    // both mute buttons start pressed.
    device.Control(MixerLine::Speakers, MixerControl::Volume) = {100, 30};
    CWndSScreenManangerBar& bar = OpenManagerBar();
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::MicMute).GetToggle(), 1);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::SpeakerMute).GetToggle(), 1);
    EXPECT_EQ(bar.MicSlider().GetPos(), 0);
    bar.SendMessage(WM_COMMAND, MicMute, 0); // nothing to set, nothing breaks
    // The button still flips, although there was no control to write to.
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, MicBarId::MicMute).GetToggle(), 0);
}

TEST_F(MicBarsTest, TheBigScreenBarOpensTheVideoSettingsPage)
{
    std::vector<std::pair<CWnd*, int>> shown;
    // The dialog handler belongs to the class and not to one bar, and this one refers to a local
    // vector. It is removed before the assertions, since a failed ASSERT leaves the test at once.
    CWndNewSScreenManangerBar::SetSettingsDialog([&](CWnd* parent, int page) { shown.emplace_back(parent, page); });
    auto bar = std::make_unique<CWndNewSScreenManangerBar>();
    bar->SetRoom(&room);
    ASSERT_TRUE(bar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 56), window.get(), 0xFFFF));
    bar->SendMessage(WM_COMMAND, Advanced, 0);
    CWndNewSScreenManangerBar::SetSettingsDialog(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, bar.get());
    EXPECT_EQ(shown[0].second, 4);

    // In the host-screen kinds only hosts take the public mic from it.
    room.kind = 4;
    SetViewer("vip5");
    EXPECT_FALSE(EnabledIn(OpenMicMenu(*bar), TakePublicMic));
    SetViewer("host");
    EXPECT_TRUE(EnabledIn(OpenMicMenu(*bar), TakePublicMic));
}

// SetRoom() is never called, so each handler has to cope without a room. The fixture's room exists
// but isn't connected and must stay without records.
TEST_F(MicBarsTest, WithoutARoomNothingIsAsked)
{
    auto bar = std::make_unique<CWndSScreenManangerBar>();
    ASSERT_TRUE(bar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 59), window.get(), 0xFFFF));
    EXPECT_TRUE(OpenMicMenu(*bar).empty());
    for (UINT id : {TakePublicMic, CancelQueue, LeaveMic, TakeVipPrivateMic, PrivateMicManager})
        bar->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(room.requests.empty());
    EXPECT_TRUE(room.calls.empty());
}

// Finds the list by its control id, as the bar has no accessor for it in use here.
CWideUserList& QueueList(CWndMaixuBar& bar) { return ChildWindow<CWideUserList>(bar, IDC_MAIXU_LIST); }

// Gives the ids in row order, so comparing them checks the sorting as well as the content.
std::vector<LONG> ListedIds(CWndMaixuBar& bar)
{
    std::vector<LONG> ids;
    CWideUserList& list = QueueList(bar);
    for (int row = 0; row < list.RowCount(); ++row)
        ids.push_back(list.RecordAt(row)->userId);
    return ids;
}

TEST_F(MicBarsTest, TheQueueBarListsTheQueueByPlace)
{
    CWndMaixuBar& bar = OpenQueueBar();
    for (LONG id : {kOther, kOther + 1, kOther + 2})
        AddRoomUser(id, u"排麦的人");
    EXPECT_TRUE(bar.GetCaption() == u"麦序(0)");
    EXPECT_FALSE(QueueList(bar).IsWindowVisible());
    // Added in the opposite order of their places: 15 first, then 14. The list must come out by
    // place.
    bar.UpdateQueue(Change(0, 15, kOther));
    bar.UpdateQueue(Change(0, 14, kOther + 1));
    bar.UpdateQueue(Change(4, 3, kOther + 2)); // not an action of the notification
    EXPECT_EQ(ListedIds(bar), (std::vector<LONG>{kOther + 1, kOther}));
    EXPECT_TRUE(bar.GetCaption() == u"麦序(2)");
    EXPECT_TRUE(QueueList(bar).IsWindowVisible());
    EXPECT_EQ(room.table[kOther].seatValue, 15); // written in the room's table
    EXPECT_EQ(room.table[kOther + 2].seatValue, 0);
    EXPECT_EQ(bar.WalkQueue()->userId, kOther + 1);

    // Taking a seat leaves the queue; the one who left the room goes by id.
    bar.UpdateQueue(Change(2, 1, kOther + 1));
    EXPECT_EQ(room.table[kOther + 1].seatValue, 1);
    // The user is already out of the room's table, so the bar can't look up the record and has to
    // match the bare id it is given.
    room.table.erase(kOther);
    RoomUserRecord gone{};
    gone.userId = kOther;
    bar.RemoveUserRecord(&gone);
    EXPECT_TRUE(ListedIds(bar).empty());
    EXPECT_TRUE(bar.GetCaption() == u"麦序(0)");
    EXPECT_TRUE(QueueList(bar).IsWindowVisible()); // until the next change
    // This user is in neither the table nor the list any more, yet the notification still
    // refreshes the bar, and that hides the empty list.
    bar.UpdateQueue(Change(1, 0, kOther));
    EXPECT_FALSE(QueueList(bar).IsWindowVisible());
}

TEST_F(MicBarsTest, ThePrivateMicBarKeepsUsersOnPrivateSeats)
{
    auto bar = std::make_unique<CWndNewMaixuBar>();
    bar->SetRoom(&room);
    ASSERT_TRUE(bar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 200), window.get(), 0xFFFF));
    EXPECT_TRUE(bar->GetCaption() == u"私麦(0人)");
    for (LONG id : {kOther, kOther + 1})
        AddRoomUser(id, u"私麦的人");
    // Seats 6 and 4 are private ones and are listed by seat number, not by arrival.
    bar->UpdatePrivateMic(Change(2, 6, kOther));
    bar->UpdatePrivateMic(Change(2, 4, kOther + 1));
    EXPECT_EQ(ListedIds(*bar), (std::vector<LONG>{kOther + 1, kOther}));
    EXPECT_TRUE(bar->GetCaption() == u"私麦(2人)");
    // Place 14 is the first of the queue and no longer a private seat, so the user drops out of
    // this list.
    bar->UpdatePrivateMic(Change(2, 14, kOther + 1));
    EXPECT_EQ(ListedIds(*bar), (std::vector<LONG>{kOther}));
    bar->RemoveAllUsers();
    EXPECT_TRUE(bar->GetCaption() == u"私麦(0人)");
    EXPECT_TRUE(ListedIds(*bar).empty());
}

TEST_F(MicBarsTest, FoldingTellsTheRoom)
{
    CWndMaixuBar& bar = OpenQueueBar();
    // A click on the band works like the fold button: it flips the toggle and reports the new
    // state, 1 for folded.
    uitest::Click(&bar, CPoint(60, 10)); // the caption band
    EXPECT_EQ(bar.FoldButton().GetToggle(), 1);
    bar.SendMessage(WM_COMMAND, IDC_MAIXU_FOLD, 0);
    EXPECT_EQ(bar.FoldButton().GetToggle(), 0);
    uitest::Click(&bar, CPoint(60, 80)); // below the band: not a fold
    EXPECT_EQ(room.folds, (std::vector<int>{1, 0}));

    // Shares the room with the first bar, so its folds are added to the same list: two entries
    // before, a third after its button is clicked.
    auto privateBar = std::make_unique<CWndNewMaixuBar>();
    privateBar->SetRoom(&room);
    ASSERT_TRUE(privateBar->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 210, 232, 400), window.get(), 0xFFFF));
    privateBar->MoveWindow(0, 210, 232, 190);
    uitest::Click(privateBar.get(), CPoint(60, 10)); // only its button folds it
    EXPECT_EQ(room.folds.size(), 2u);
    uitest::Click(&privateBar->FoldButton(), CPoint(5, 5));
    uitest::Pump();
    EXPECT_EQ(room.folds, (std::vector<int>{1, 0, 1}));
}

} // namespace
