/*
 * Checks the rules behind the chat view, from face codes and menus to mic requests and pane
 * rectangles, without opening a window. Most tests build a viewer from a role word, an id and seat
 * bits, pass it to a free function and compare the returned value. The geometry tests pass plain
 * rectangles instead, so their pixel sums can be followed by hand. No state passes from one test
 * to the next.
 */
#include "chat_view_geometry.h"
#include "chat_view_rules.h"

#include "cstring_print.h"

#include <gtest/gtest.h>

namespace {

// Each role is a single bit, so tests join roles with |. kGuest is a user id, not a role.
constexpr DWORD kVip1 = 0x2, kSysManager = 0x4, kRoomManager = 0x8, kSeller = 0x20, kInvisible = 0x80;
constexpr DWORD kVip3 = 0x200, kVip6 = 0x1000, kRoomOwner = 0x200000, kSuperHost = 0x20000000;
constexpr DWORD kGuest = 1000000001;

bool Known(const CString& code) { return code == u"0D01" || code == u"0B12" || code == u"0A01"; }

// The mic tests expect id 100 in requests and write it into seatUser to seat the viewer, so a new
// default means changing those numbers too.
ChatViewer Viewer(DWORD role, DWORD id = 100, DWORD seatBits = 0) { return ChatViewer{id, role, 0, seatBits}; }

} // namespace

// EXPECT_EQ compares inside gtest's templates, where argument-dependent lookup has to find this
// operator; hence it stands outside the unnamed namespace. A field added to ChatMicRequest goes
// unchecked until it is compared here.
bool operator==(const ChatMicRequest& a, const ChatMicRequest& b)
{
    return a.userId == b.userId && a.operation == b.operation && a.seat == b.seat && a.userId2 == b.userId2;
}

// A removed code shrinks from five characters, colon included, to one ～. In ::0D01 the first colon
// is followed by :0D0, which is no known code, so it stays; the second is followed by 0D01 and is
// replaced.
TEST(ChatViewFaceFilter, RemovesOnlyKnownCodesOfTheViewersRestrictedCategories)
{
    struct Case {
        DWORD role;
        const char16_t* text;
        const char16_t* sent;
    } cases[] = {
        {0, u"hi:0D01 and :zz99x", u"hi～ and :zz99x"},         // unknown code stays
        {0, u"a:0B12b", u"a～b"},                                // plain users lose B too
        {0, u"a:0A01b", u"a:0A01b"},                             // category A is for all
        {0, u"end:0D0", u"end:0D0"},                             // fewer than four after the colon
        {0, u"::0D01", u":～"},                                  // each colon judged by itself
        {kVip1, u":0B12:0D01", u":0B12～"},                      // VIP 1 keeps B, loses D
        {kVip3, u":0B12:0D01", u":0B12:0D01"},                   // VIP 3 keeps all
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterViewerFaces(c.text, Viewer(c.role), Known), CString(c.sent)) << CString(c.text).str().size();
}

// Enter keeps the mode and Alt+Enter flips it as long as the role may send notices; otherwise both
// give false, even when notice mode was on.
TEST(ChatViewModes, EnterAndAltEnterChooseTheLinesKind)
{
    struct Case {
        DWORD role;
        bool noticeMode;
        bool afterEnter, afterAltEnter;
    } cases[] = {
        {kRoomOwner, false, false, true},
        {kRoomOwner, true, true, false},                     // Alt+Enter in notice mode: back to chat
        {kVip6 | kInvisible, true, false, false},            // invisible: always chat
        {0, false, false, false},                            // no right to notices
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoticeModeAfterEnter(c.noticeMode, c.role), c.afterEnter) << c.role;
        EXPECT_EQ(NoticeModeAfterAltEnter(c.noticeMode, c.role), c.afterAltEnter) << c.role;
    }
}

TEST(ChatViewMenus, SendModeMenuByRank)
{
    // The second text has twelve characters; the menu cuts it to ten and adds three dots.
    const std::vector<CString> saved = {u"短", u"一二三四五六七八九十十一"};
    // Reduces a menu to its ids so that order and grouping compare as one list; the entries
    // between groups carry id 0.
    auto ids = [](const std::vector<ChatMenuItem>& menu) {
        std::vector<UINT> out;
        for (const ChatMenuItem& item : menu)
            out.push_back(item.id);
        return out;
    };
    EXPECT_EQ(ids(SendModeMenu(Viewer(0), false, saved, u"", 0)), std::vector<UINT>{11500});
    EXPECT_EQ(ids(SendModeMenu(Viewer(kSeller), false, saved, u"", 0)),
              (std::vector<UINT>{11500, 0, 11502, 11503, 0, 11504, 11505}));
    const auto owner = SendModeMenu(Viewer(kRoomOwner), true, saved, u"自定义", 3);
    EXPECT_EQ(ids(owner), (std::vector<UINT>{11500, 11501, 0, 11502, 11503, 0, 11504, 11505, 11506}));
    EXPECT_FALSE(owner[0].checked);
    EXPECT_TRUE(owner[1].checked);
    EXPECT_EQ(owner[7].text, CString(u"一二三四五六七八九十..."));
    EXPECT_TRUE(owner[8].checked); // reply 3 is the custom one
    EXPECT_EQ(ids(SendModeMenu(Viewer(kVip6 | kInvisible), false, {}, u"", 0)).size(), 5u); // no notice item
}

// Replies count from 11504 as index 1, so the index is id − 11503. With two saved texts the custom
// one is 3, id 11506. Picking 11505 while 2 is current chooses the running reply again and turns
// it off, with index 0.
TEST(ChatViewMenus, AutoReplyCommandsStayInsideTheListedItems)
{
    struct Case {
        UINT id;
        int current;
        AutoReplyChoice::Action action;
        int index;
    } cases[] = {
        {11501, 0, AutoReplyChoice::None, 0},  {11502, 2, AutoReplyChoice::OpenDialog, 2},
        {11503, 1, AutoReplyChoice::Off, 0},   {11505, 2, AutoReplyChoice::Off, 0}, // the chosen one again
        {11504, 0, AutoReplyChoice::Choose, 1}, {11506, 0, AutoReplyChoice::Choose, 3}, // custom of two saved
        {11507, 0, AutoReplyChoice::None, 0},  // beyond the last item
    };
    for (const Case& c : cases) {
        const AutoReplyChoice choice = AutoReplyCommand(c.id, 2, c.current);
        EXPECT_EQ(choice.action, c.action) << c.id;
        EXPECT_EQ(choice.index, c.index) << c.id;
    }
}

TEST(ChatViewMic, RequestsByRankAndSeats)
{
    MicSeats free;
    MicSeats firstTaken;
    firstTaken.seatUser[1] = 7;
    // The copies build on one another: oneSeatRoom and thirdOnly take over the occupied seat 1,
    // thirdBlocked seats 1 and 2. A later change to firstTaken would not reach them.
    MicSeats oneSeatRoom = firstTaken;
    oneSeatRoom.roomKind = 6;
    MicSeats thirdOnly = firstTaken;
    thirdOnly.seatUser[2] = 8;
    MicSeats thirdBlocked = thirdOnly;
    thirdBlocked.thirdSeatBlocked = true;
    struct Case {
        DWORD role;
        MicSeats seats;
        // Operation 2 asks for the lowest free seat; operation 0 with seat 0 means there is
        // nothing to ask for.
        ChatMicRequest request;
    } cases[] = {
        {kRoomOwner, free, {100, 2, 1, 100}},       {kRoomOwner, firstTaken, {100, 2, 2, 100}},
        {kRoomOwner, thirdOnly, {100, 2, 3, 100}},  {kRoomOwner, thirdBlocked, {100, 0, 0, 100}},
        {kRoomOwner, oneSeatRoom, {100, 0, 0, 100}}, {0, free, {100, 0, 0, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicButtonRequest(Viewer(c.role), c.seats), c.request) << c.role;

    ChatMicRequest request{};
    // A viewer without rank gets nothing from the mic button, yet may ask for a public seat here.
    EXPECT_TRUE(PublicSeatRequest(Viewer(0), firstTaken, request));
    EXPECT_EQ(request, (ChatMicRequest{100, 2, 2, 100}));
    EXPECT_FALSE(PublicSeatRequest(Viewer(0), oneSeatRoom, request));
}

TEST(ChatViewMic, LeavingAndTheMenuDecision)
{
    MicSeats onFirst;
    onFirst.seatUser[1] = 100;
    MicSeats onSecondKind4;
    onSecondKind4.seatUser[2] = 100;
    onSecondKind4.roomKind = 4;
    // Differs from onSecondKind4 in the room kind alone, so the kind decides between ShowMenu and
    // AlreadySeated below.
    MicSeats onSecondKind1 = onSecondKind4;
    onSecondKind1.roomKind = 1;

    EXPECT_EQ(MicLeaveRequest(Viewer(0), onFirst).request.operation, 3);
    EXPECT_EQ(MicLeaveRequest(Viewer(0), MicSeats{}).request.operation, 1);
    EXPECT_FALSE(MicLeaveRequest(Viewer(0), MicSeats{}).leavePrivateMic);
    // Seat bit 0x4 asks for leaving the private mic only while the viewer holds no public seat;
    // the next line has the same bit with seat 1 held.
    EXPECT_TRUE(MicLeaveRequest(Viewer(0, 100, 0x4), MicSeats{}).leavePrivateMic);
    EXPECT_FALSE(MicLeaveRequest(Viewer(0, 100, 0x4), onFirst).leavePrivateMic);

    EXPECT_EQ(MicMenuDecision(Viewer(kVip6 | kInvisible), MicSeats{}), MicMenuAction::InvisibleRefused);
    EXPECT_EQ(MicMenuDecision(Viewer(0, kGuest), MicSeats{}), MicMenuAction::GuestPrompt);
    EXPECT_EQ(MicMenuDecision(Viewer(0), onSecondKind4), MicMenuAction::ShowMenu);
    EXPECT_EQ(MicMenuDecision(Viewer(0), onSecondKind1), MicMenuAction::AlreadySeated);
}

// A list of 4 still has room, one of 5 is full. The two flags differ only for the invisible super
// host, who keeps VIP but not consent.
TEST(ChatViewMic, PrivateMicItemsByRankAndListSize)
{
    struct Case {
        ChatViewer viewer;
        size_t listSize;
        bool vip, consent;
    } cases[] = {
        {Viewer(kRoomOwner), 4, true, true},
        {Viewer(kRoomOwner), 5, false, false},                     // full lists
        {Viewer(kRoomManager), 0, false, false},                   // manager without VIP 1 or 2
        {Viewer(kRoomManager | kVip1), 0, true, true},
        {Viewer(kSuperHost | kVip6 | kInvisible), 0, true, false}, // invisible super host
        {Viewer(kRoomOwner, 100, 0x2), 0, false, false},           // already on a seat
        {Viewer(0), 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrivateMicVipEnabled(c.viewer, c.listSize), c.vip) << c.viewer.role;
        EXPECT_EQ(PrivateMicConsentEnabled(c.viewer, c.listSize), c.consent) << c.viewer.role;
    }
    MicSeats taken;
    taken.seatUser[1] = 7;
    taken.roomKind = 11;
    EXPECT_FALSE(TakePublicSeatEnabled(Viewer(kRoomOwner), taken));
    EXPECT_TRUE(TakePublicSeatEnabled(Viewer(kRoomOwner), MicSeats{}));
    EXPECT_FALSE(TakePublicSeatEnabled(Viewer(kSysManager | kInvisible), MicSeats{}));
}

TEST(ChatViewInput, UserReferences)
{
    CString name;
    DWORD id = 0;
    EXPECT_TRUE(ParseUserReference(u"小明(30000001)", name, id));
    EXPECT_EQ(name, CString(u"小明"));
    EXPECT_EQ(id, 30000001u);
    // Each text breaks one rule: no brackets, no digits, a letter among the digits, brackets in
    // the wrong order, a number above 4294967295, the largest DWORD.
    for (const char16_t* bad : {u"小明", u"小明()", u"小明(12x)", u"小明)1(", u"x(99999999999)"})
        EXPECT_FALSE(ParseUserReference(bad, name, id)) << CString(bad).GetLength();
}

TEST(ChatViewGeometry, SplitterDragIsClampedAndAStillDragMovesNothing)
{
    const RECT inner{1, 1, 601, 601}; // 600 high: the private pane may reach 600 - 120 - 83 = 397
    // The private height starts at 200. The call after the loop still expects 200, so a dragged
    // height comes back in layout.privateHeight and not in sizes.
    PaneSizes sizes;
    struct Case {
        int delta;
        bool force;
        bool changed;
        // A positive delta moves the splitter down and takes from the private pane: 200 − 50 =
        // 150, 200 − 500 is raised to 120, 200 + 500 is cut to 397. Force reports a change even at
        // delta 0.
        int height;
    } cases[] = {
        {0, false, false, 200},   {0, true, true, 200},    {50, false, true, 150},
        {500, false, true, 120},  {-500, false, true, 397}, {-197, false, true, 397},
    };
    for (const Case& c : cases) {
        const PaneLayout layout = LayoutPanes(inner, sizes, c.delta, c.force);
        EXPECT_EQ(layout.changed, c.changed) << c.delta;
        EXPECT_EQ(layout.privateHeight, c.height) << c.delta;
    }
    const PaneLayout layout = LayoutPanes(inner, sizes, 0, true);
    // From the bottom up come 83 for the controls, 2 for the splitter and 200 for the private
    // pane, so y is 316 and the private pane spans 318 to 518.
    const int y = 601 - (83 + 2 + 200);
    EXPECT_EQ(layout.publicPane.bottom, y);
    EXPECT_EQ(layout.splitter.top, y);
    EXPECT_EQ(layout.privatePane.top, y + 2);
    EXPECT_EQ(layout.privatePane.bottom, y + 202);
    EXPECT_EQ(layout.goldenEgg.right - layout.goldenEgg.left, 67);
    EXPECT_EQ(layout.goldenEgg.bottom - layout.goldenEgg.top, 62);
    EXPECT_EQ(layout.aboutMe.right - layout.aboutMe.left, 87);
    EXPECT_EQ(layout.aboutMe.bottom - layout.aboutMe.top, 22);
    EXPECT_EQ(layout.hover.left, layout.privatePane.left + 5);
    EXPECT_EQ(layout.hover.bottom, layout.privatePane.bottom - 5);
}

TEST(ChatViewGeometry, HiddenPrivatePaneAndEmptyArea)
{
    PaneSizes hidden;
    hidden.privateVisible = false;
    const PaneLayout layout = LayoutPanes(RECT{1, 1, 401, 501}, hidden, 30, false);
    EXPECT_TRUE(layout.placed);
    EXPECT_FALSE(layout.popupsPlaced);
    EXPECT_EQ(layout.publicPane.bottom, 501 - 83);
    EXPECT_EQ(layout.privateHeight, 200); // the height waits for the pane to come back

    // Left equals right, so there is no width to divide: force still reports a change, and only
    // placed tells that nothing was laid out.
    const PaneLayout empty = LayoutPanes(RECT{5, 5, 5, 100}, PaneSizes{}, 0, true);
    EXPECT_TRUE(empty.changed);
    EXPECT_FALSE(empty.placed);
}

TEST(ChatViewGeometry, PopupRectangles)
{
    const RECT award = ViewAwardRect(RECT{0, 0, 700, 600}, 200);
    // Above the controls, splitter and private pane 315 remain; a third of that puts the award at
    // 105.
    EXPECT_EQ(award.top, (600 - 83 - 2 - 200) / 3);
    EXPECT_EQ(award.right - award.left, 532);
    EXPECT_EQ(award.bottom - award.top, 28);

    const BarLayout bar = LayoutChatBar(RECT{0, 0, 300, 200});
    EXPECT_EQ(bar.pane.left, 1);
    EXPECT_EQ(bar.pane.bottom, 199);
    EXPECT_EQ(bar.goldenEgg.left, 213);
    EXPECT_EQ(bar.aboutMe.left, 193);
    EXPECT_EQ(bar.aboutMe.right, 280);

    // Only the height is centred: (57 − 30) / 2 is cut to 13. Centring across the width of 490
    // would give 215, not 7.
    const RECT mic = CenterMicButton(RECT{10, 100, 500, 157}, 60, 30);
    EXPECT_EQ(mic.left, 10 + 7);
    EXPECT_EQ(mic.top, 100 + 13);

    // The input band starts 26 below the tool bar's top, which leaves 57 of the 83 for a box 55
    // high.
    const ControlLayout controls = LayoutControls(RECT{1, 1, 601, 601}, 83, 74);
    EXPECT_EQ(controls.toolBar.top, 601 - 83);
    EXPECT_EQ(controls.inputBand.top, 601 - 83 + 26);
    EXPECT_EQ(controls.inputBox.left, 1 + 74 + 5);
    EXPECT_EQ(controls.inputBox.right, 601 - 92);
    EXPECT_EQ(controls.inputBox.bottom - controls.inputBox.top, 55);
}
