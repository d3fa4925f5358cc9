/*
 * Drives CStdRoomMicEvents with mic changes and checks what it does to a room. FakeRoom stands in
 * for the room behind IStdRoomMicHost: it keeps bars, user tables and private seats as plain data
 * and writes visible effects into one log, so a test can compare both the wording and the order of
 * calls. Tests set up the fake's roles and options first, send changes through OnHostMicEvent or
 * the listing calls, then compare the log and the state left behind. Many clear the log after the
 * setup takes, so that only the step under test is compared.
 */
#include "std_room_mic_events.h"
#include "top_screen_mic_policy.h"

#include "rank_words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr LONG kViewer = 20000001, kAnna = 30000001, kBob = 30000002, kBoss = 30000003;

// The record starts zeroed and at most 31 characters are copied, so a shorter name is ended by the
// zeros already there.
RoomUserRecord User(LONG id, const char16_t* name, DWORD role = 0, LONG seat = 0)
{
    RoomUserRecord r{};
    r.userId = id;
    r.roleWord = role;
    r.seatValue = seat;
    for (int i = 0; name[i] && i < 31; ++i)
        r.name[i] = name[i];
    return r;
}

// Turns the room's UTF-16 text into UTF-8 so it can be compared with the narrow literals below.
// Each 16-bit unit is encoded on its own, which is enough for characters without surrogate pairs.
// For example 麦, 0x9EA6, becomes E9 BA A6.
std::string Utf8(const CString& text)
{
    std::string out;
    for (char16_t c : text.str()) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A room of the viewer and a few users: the bars, user bar and connection
// as plain state, every line and call written into one log.
class FakeRoom : public IStdRoomMicHost {
public:
    FakeRoom()
    {
        Add(User(kViewer, u"me"));
        Add(User(kAnna, u"anna"));
        Add(User(kBob, u"bob"));
        Add(User(kBoss, u"boss", Role("roommgr")));
        // The viewer's record is a copy, apart from the entry in users. A test that changes
        // viewer.roleWord leaves the table alone, and the code under test has to update both when
        // the viewer's seat changes.
        viewer = users[kViewer];
    }
    // Adding an id again replaces the user in both tables, which is how tests give a standard user
    // another name or role.
    void Add(const RoomUserRecord& user)
    {
        users[user.userId] = user;
        listed[user.userId] = user;
    }

    // Seats count from 1 and the array from 0, so only seats 1 to 3 may be asked for here; private
    // positions start at 4.
    bool HasHostBar(int seat) const override { return bars[seat - 1].exists; }
    LONG HostBarUser(int seat) const override { return bars[seat - 1].user; }
    void ShowOnHostBar(int seat, LONG userId, const CString& name, int mode) override
    {
        // Mode 0 clears the bar whatever user id comes with it, and the log then shows "clear"
        // instead of a name.
        bars[seat - 1].user = mode == 0 ? 0 : userId;
        bars[seat - 1].mode = mode;
        log.push_back("bar" + std::to_string(seat) + (mode == 0 ? " clear" : " " + Utf8(name)));
    }
    std::optional<RoomUserRecord> FindListedUser(LONG userId) const override
    {
        auto it = listed.find(userId);
        return it == listed.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) override
    {
        // Recorded before the lookup, so the list also holds changes whose target is not listed.
        // Tests use it to see what reached the user bar and in which order.
        userBarChanges.push_back(change);
        auto it = listed.find(change.targetId);
        if (it == listed.end())
            return std::nullopt;
        // Taking a seat (2) and joining the queue (0) store the position; other operations reset
        // it to 0.
        it->second.seatValue = change.operation == 2 || change.operation == 0 ? change.seat : 0;
        return it->second;
    }
    // Copies only the state bits; the seat value in this table is set by ApplyToUserBar.
    void RefreshUser(const RoomUserRecord& user) override { listed[user.userId].stateBits = user.stateBits; }
    std::optional<RoomUserRecord> FindUser(LONG userId) const override
    {
        auto it = users.find(userId);
        return it == users.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG position) override
    {
        auto it = users.find(userId);
        if (it == users.end())
            return std::nullopt;
        // Position 0 means off the mic and clears the bits, 1 to 3 give 0x2 for a public seat, and
        // higher ones give 0x4 for a private seat. Position 2 gives 0x2 and position 5 gives 0x4.
        it->second.stateBits = position == 0 ? 0 : position <= 3 ? 0x2 : 0x4;
        it->second.seatValue = position;
        return it->second;
    }
    std::optional<RoomUserRecord> SetUserQueuePlace(LONG userId, LONG place) override
    {
        auto it = users.find(userId);
        if (it == users.end())
            return std::nullopt;
        // Unlike SetUserSeat this leaves stateBits alone, because waiting in the queue does not
        // put a user on the mic.
        it->second.seatValue = place;
        return it->second;
    }
    DWORD RoomOptions() const override { return options; }
    bool HasChatView() const override { return true; }
    void ShowSystemText(const CString& html) override { log.push_back("11 " + Utf8(html)); }
    void ShowSystemText12(const CString& html) override { log.push_back("12 " + Utf8(html)); }
    void ShowSystemMessage(const CString& html, int kind) override
    {
        log.push_back("message " + std::to_string(kind) + " " + Utf8(html));
    }
    void AddPrivateMicNotice(LONG userId, const CString& html) override
    {
        log.push_back("503 " + std::to_string(userId) + " " + Utf8(html));
    }
    CString GetMicName(int position) const override
    {
        return position == 1 ? u"一麦" : position == 2 ? u"二麦" : position == 3 ? u"三麦" : u"私麦";
    }
    int FindMicSeat(LONG userId) override
    {
        // The public bars are searched first, then the consent list, then the other private list;
        // 0 means the user holds no seat.
        for (int seat = 1; seat <= 3; ++seat)
            if (bars[seat - 1].exists && bars[seat - 1].user == userId)
                return seat;
        for (bool consent : {true, false})
            if (auto e = seats.Find(consent, userId))
                return e->seat;
        return 0;
    }
    void OnPrivateMicVideo(int op, LONG userId) override
    {
        if (op == 0) {
            log.push_back("popup " + std::to_string(userId));
            return;
        }
        // Reset first, so that a user without a private seat does not report the position of an
        // earlier removal. LastPrivateMicPosition hands the result back after the call.
        lastPosition = 0;
        for (bool consent : {true, false})
            if (auto seat = seats.Remove(consent, userId))
                lastPosition = *seat;
    }
    LONG LastPrivateMicPosition() const override { return lastPosition; }
    void UpdateOwnMicButtons(LONG userId, int state) override
    {
        // States for other users are dropped, so ownButtons holds just the viewer's own sequence.
        if (userId == kViewer)
            ownButtons.push_back(state);
    }
    bool HasManagerBar() const override { return true; }
    void ResetManagerMicButtons(int state) override { managerButtons.push_back(state); }
    bool IsOwnPrivateMicVideoShown() const override { return false; }
    void AutoOnMic(int on) override { log.push_back("auto mic " + std::to_string(on)); }
    void RestartAutoOffTimer() override { log.push_back("timer 300000"); }
    PrivateMicSeatLists& Seats() override { return seats; }
    LONG ViewerId() const override { return kViewer; }
    RoomUserRecord& ViewerRecord() override { return viewer; }
    DWORD ViewerExtraFlags() const override { return 0; }
    void SetViewerOnMic(int onMic) override { viewerOnMic = onMic; }

    struct Bar {
        bool exists = true;
        LONG user = 0;
        int mode = 0;
    };
    Bar bars[3];
    // Two separate tables: users is the room's own, changed by SetUserSeat and SetUserQueuePlace,
    // while listed is what the user bar shows, changed by ApplyToUserBar and RefreshUser.
    std::map<LONG, RoomUserRecord> users, listed;
    RoomUserRecord viewer{};
    PrivateMicSeatLists seats;
    LONG lastPosition = 0;
    DWORD options = 0;
    int viewerOnMic = 0;
    std::vector<std::string> log;
    std::vector<int> ownButtons, managerButtons;
    std::vector<MicRequestRecord> userBarChanges;
};

// The fields are actor, operation, seat and target. Operation 2 takes a seat and 3 leaves it; the
// queue tests below write 0 for joining and 1 for leaving by hand.
MicRequestRecord Take(LONG actor, LONG seat, LONG target) { return {actor, 2, seat, target}; }
MicRequestRecord Leave(LONG actor, LONG seat, LONG target) { return {actor, 3, seat, target}; }

TEST(StdRoomMicEvents, MovingFromSeatTwoToSeatOneLeavesFirstThenTakes)
{
    FakeRoom room;
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kAnna, 2, kAnna), 1);
    room.log.clear();
    mic.OnHostMicEvent(Take(kAnna, 1, kAnna), 1);
    const std::vector<std::string> expected = {
        "bar2 clear", "12 anna(30000001)下二麦停止主持了!", "bar1 anna", "12 anna(30000001)上一麦主持!"};
    EXPECT_EQ(room.log, expected);
    EXPECT_EQ(room.bars[0].user, kAnna);
    EXPECT_EQ(room.bars[1].user, 0);
    // The user bar saw the leave before the take, and the table holds seat 1.
    ASSERT_EQ(room.userBarChanges.size(), 3u);
    // Index 0 is the setup take of seat 2, since clearing the log does not clear this list. The
    // move itself adds the leave at index 1 and the take at index 2.
    EXPECT_EQ(room.userBarChanges[1].operation, 3);
    EXPECT_EQ(room.userBarChanges[2].seat, 1);
    EXPECT_EQ(room.users[kAnna].seatValue, 1);
    EXPECT_EQ(room.users[kAnna].stateBits, 0x2);
}

TEST(StdRoomMicEvents, PublicSeatLinesNameAVisibleActorAndEscapeNames)
{
    FakeRoom room;
    room.Add(User(kBob, u"<b>bob&"));
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kBoss, 3, kBob), 1);
    mic.OnHostMicEvent(Take(kAnna, 3, kAnna), 1);
    // The bar gets the raw name while the chat lines get it with the angle brackets escaped and
    // the ampersand left as it is. When Anna takes the occupied seat, Bob is taken off first, and
    // his line names no actor.
    const std::vector<std::string> expected = {
        "bar3 <b>bob&", "12 &lt;b&gt;bob&(30000002)被boss(30000003)请上三麦主持!",
        "bar3 clear",   "12 &lt;b&gt;bob&(30000002)下三麦停止主持了!",
        "bar3 anna",    "12 anna(30000001)上三麦主持!"};
    EXPECT_EQ(room.log, expected);
}

TEST(StdRoomMicEvents, TakenOffByAnotherUserOnlyWhenTheActorMayActOnTheTarget)
{
    FakeRoom room;
    room.Add(User(kAnna, u"anna", Role("owner")));
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kAnna, 1, kAnna), 1);
    mic.OnHostMicEvent(Take(kBob, 2, kBob), 1);
    room.log.clear();
    mic.OnHostMicEvent(Leave(kBoss, 1, kAnna), 1); // a room manager may not act on the owner
    mic.OnHostMicEvent(Leave(kBoss, 2, kBob), 1);
    // Both bars are cleared, but only Bob's removal gets a line. The rank check decides about the
    // announcement, not about the seat change.
    const std::vector<std::string> expected = {"bar1 clear", "bar2 clear",
                                               "12 bob(30000002)被boss(30000003)请下二麦停止主持了!"};
    EXPECT_EQ(room.log, expected);
}

TEST(StdRoomMicEvents, ChangesForUnlistedUsersMissingBarsAndOtherActionsAreIgnored)
{
    FakeRoom room;
    room.bars[0].exists = false;
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kAnna, 1, kAnna), 1);      // no bar 1
    mic.OnHostMicEvent(Take(40000000, 2, 40000000), 1); // not listed
    mic.OnHostMicEvent({kAnna, 4, 2, kAnna}, 1);
    mic.OnHostMicEvent(Take(kAnna, 14, kAnna), 1);
    EXPECT_TRUE(room.log.empty());
    EXPECT_EQ(room.bars[1].user, 0);
    // Action 4 never reaches the user bar.
    for (const MicRequestRecord& change : room.userBarChanges)
        EXPECT_NE(change.operation, 4);
}

// Each case has Anna on a private position and changes who is watching. Position 4 can be watched
// from vip1 on, while on position 5 a vip5 may only apply and a vip6 may watch. The owner may
// watch too, but gets the notice instead of the popup. With sys and the viewer as actor, announce
// 0 turns the popup into the notice.
TEST(StdRoomMicEvents, PrivatePositionsPerViewerRole)
{
    struct Case {
        const char* viewer;
        LONG actor;
        LONG position;
        int announce;
        int watchable;
        const char* line; // "" none: the popup opens
    };
    const Case cases[] = {
        {"", kAnna, 4, 1, 0, "anna(30000001)上私麦主持，成为vip可以观看私麦！"},
        {"vip1", kAnna, 4, 1, 1, "anna(30000001)正在私麦主持节目，点击观看"},
        {"vip6", kAnna, 4, 1, 1, ""},
        {"vip7", kAnna, 6, 0, 1, ""},
        {"sys", kViewer, 4, 1, 1, ""},
        {"sys", kViewer, 4, 0, 1, "anna(30000001)正在私麦主持节目，点击观看"},
        {"owner", kAnna, 5, 1, 1, "anna(30000001)正在私麦主持节目，点击观看"},
        {"vip6", kAnna, 5, 1, 1, ""},
        {"vip5", kAnna, 5, 1, 0, "anna(30000001)正在私麦主持节目，申请观看"},
        {"host", kAnna, 7, 1, 0, "anna(30000001)正在私麦主持节目，申请观看"},
        {"", kAnna, 5, 1, 0, "anna(30000001)上私麦主持，成为vip，可以获得私麦邀请！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " position " + std::to_string(c.position));
        FakeRoom room;
        room.viewer.roleWord = Role(c.viewer);
        CStdRoomMicEvents mic(room);
        mic.OnHostMicEvent(Take(c.actor, c.position, kAnna), c.announce);
        // Odd private positions belong to the consent list and even ones to the other list, so 5
        // and 7 are looked up with true, 4 and 6 with false.
        const bool consent = c.position % 2 == 1;
        const auto entry = room.seats.Find(consent, kAnna);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->seat, c.position);
        EXPECT_EQ(entry->watchPermitted, c.watchable);
        std::vector<std::string> expected;
        if (*c.line)
            expected.push_back("503 30000001 " + std::string(c.line));
        else
            expected.push_back("popup 30000001");
        // The take line follows only when nothing was announced, and only
        // for the user's own take.
        if (!*c.line && c.announce && c.actor == kAnna)
            expected.push_back("11 anna(30000001)上私麦主持!");
        EXPECT_EQ(room.log, expected);
        EXPECT_EQ(room.users[kAnna].stateBits, 0x4);
    }
}

TEST(StdRoomMicEvents, ABadgeMakesTheViewerPrivilegedOnVipSeatsOnly)
{
    for (LONG position : {4, 5}) {
        FakeRoom room;
        // The viewer's role word stays 0 here, so the permission on position 4 can come only from
        // this bit.
        room.viewer.eventWordB = 0x4;
        CStdRoomMicEvents mic(room);
        mic.OnHostMicEvent(Take(kAnna, position, kAnna), 1);
        EXPECT_EQ(room.seats.Find(position == 5, kAnna)->watchPermitted, position == 4 ? 1 : 0);
    }
}

// The top-screen room: a badge alone does not count on consent seats, and the
// manager bar's buttons are left to the viewer's own mic buttons.
TEST(StdRoomMicEvents, TopScreenPolicyOnBadgesAndManagerButtons)
{
    struct Case {
        LONG position;
        StdRoomMicPolicy policy;
        const char* notice;
    } cases[] = {
        {5, StdRoomMicPolicy{}, "anna(30000001)正在私麦主持节目，申请观看"},
        {5, kTopScreenMicPolicy, "anna(30000001)上私麦主持，成为vip，可以获得私麦邀请！"},
        {4, kTopScreenMicPolicy, "anna(30000001)正在私麦主持节目，点击观看"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        FakeRoom room;
        room.viewer.eventWordB = 0x4;
        CStdRoomMicEvents mic(room, c.policy);
        mic.OnHostMicEvent(Take(kAnna, c.position, kAnna), 1);
        bool found = false;
        // Searches inside the lines because each carries a 503 prefix and a user id, and the take
        // line may follow.
        for (const std::string& line : room.log)
            found = found || line.find(c.notice) != std::string::npos;
        EXPECT_TRUE(found);
    }
    FakeRoom room;
    CStdRoomMicEvents mic(room, kTopScreenMicPolicy);
    mic.OnHostMicEvent(Take(kViewer, 1, kViewer), 1);
    mic.OnHostMicEvent(Leave(kViewer, 1, kViewer), 1);
    // State 2 comes from the take and 3 from the leave. Under the default policy the leave would
    // also reset the manager bar's buttons.
    EXPECT_EQ(room.ownButtons, (std::vector<int>{2, 3}));
    EXPECT_TRUE(room.managerButtons.empty());
}

TEST(StdRoomMicEvents, ATakenPrivateSeatMovesItsHolderAndTheTargetsOtherSeat)
{
    FakeRoom room;
    room.viewer.roleWord = Role("vip6");
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kAnna, 4, kAnna), 1);
    mic.OnHostMicEvent(Take(kBob, 6, kBob), 1);
    room.log.clear();
    // Bob moves onto Anna's seat: Anna leaves it, Bob leaves seat 6.
    mic.OnHostMicEvent(Take(kBob, 4, kBob), 1);
    EXPECT_EQ(room.seats.Count(false), 1u);
    EXPECT_EQ(room.seats.FindAt(false, 4)->userId, kBob);
    // The order matters: Bob's old seat 6 is given up first, then Anna is moved off seat 4, and
    // only then does Bob's popup open and his take get its line.
    const std::vector<std::string> expected = {"11 bob(30000002)下私麦停止主持了!", "11 anna(30000001)下私麦停止主持了!",
                                               "popup 30000002", "11 bob(30000002)上私麦主持!"};
    EXPECT_EQ(room.log, expected);
    // Taking the seat already held changes nothing.
    room.log.clear();
    mic.OnHostMicEvent(Take(kBob, 4, kBob), 1);
    EXPECT_TRUE(room.log.empty());
}

TEST(StdRoomMicEvents, HeldPositionsAreReplayedWithoutLinesWhenTheViewerEnters)
{
    FakeRoom room;
    room.viewer.roleWord = Role("sys");
    CStdRoomMicEvents mic(room);
    // Until OnViewerEntered these calls are only stored, so neither bars nor lines change. The
    // position comes from the record's seatValue: 1 and 2 are public seats, 14 is a place in the
    // queue.
    mic.OnUserListedOnMic(User(kAnna, u"anna", 0, 1));
    mic.OnUserListedOnMic(User(kBob, u"bob", 0, 2));
    mic.OnUserListedOnMic(User(kBoss, u"boss", Role("roommgr"), 14));
    EXPECT_EQ(mic.PendingCount(), 3u);
    EXPECT_TRUE(room.log.empty());
    mic.OnViewerEntered();
    EXPECT_EQ(mic.PendingCount(), 0u);
    EXPECT_EQ(room.bars[0].user, kAnna);
    EXPECT_EQ(room.bars[1].user, kBob);
    // Only the queue join's notice to staff, in arrival order after the seats.
    const std::vector<std::string> expected = {"bar1 anna", "bar2 bob",
                                               "message -1 boss(30000003)加入麦序等待上麦"};
    EXPECT_EQ(room.log, expected);
    // Later arrivals are handled at once.
    mic.OnUserListedOnMic(User(kViewer, u"me", 0, 3));
    EXPECT_EQ(room.bars[2].user, kViewer);
    // Bars held by the viewer are shown in mode 1.
    EXPECT_EQ(room.bars[2].mode, 1);
}

// The limit applies to the viewer on seats 2 and 3 when someone else put him there, or when he is
// a room manager taking the seat himself. Option 0x04 turns it off, and seat 1 is exempt.
TEST(StdRoomMicEvents, FiveMinuteLimitOnSeatsTwoAndThree)
{
    struct Case {
        LONG position;
        LONG actor;
        const char* viewer;
        DWORD options;
        bool limited;
    };
    const Case cases[] = {
        {2, kBoss, "", 0, true},      {3, kBoss, "", 0, true},        {1, kBoss, "", 0, false},
        {2, kViewer, "", 0, false},   {2, kViewer, "roommgr", 0, true}, {2, kBoss, "", 0x04, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + " " + c.viewer);
        FakeRoom room;
        room.viewer.roleWord = Role(c.viewer);
        room.options = c.options;
        CStdRoomMicEvents mic(room);
        mic.OnHostMicEvent(Take(c.actor, c.position, kViewer), 1);
        const bool message = std::find(room.log.begin(), room.log.end(), "message -1 您将在5分钟以后自动下麦") != room.log.end();
        const bool timer = std::find(room.log.begin(), room.log.end(), "timer 300000") != room.log.end();
        EXPECT_EQ(message, c.limited);
        EXPECT_EQ(timer, c.limited);
        // Being on the mic is recorded for the viewer whether or not the limit applies, so these
        // checks hold in all cases.
        EXPECT_EQ(room.viewerOnMic, 1);
        EXPECT_EQ(room.viewer.stateBits, 0x2);
    }
}

TEST(StdRoomMicEvents, TheViewersOwnButtonsAndStateFollowHisSeat)
{
    FakeRoom room;
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kViewer, 1, kViewer), 1);
    EXPECT_EQ(room.bars[0].mode, 1);
    mic.OnHostMicEvent(Leave(kViewer, 1, kViewer), 1);
    EXPECT_EQ(room.viewer.stateBits, 0);
    EXPECT_EQ(room.viewerOnMic, 0);
    EXPECT_EQ(room.ownButtons, (std::vector<int>{2, 3}));
    // Only the leave reaches the manager bar, hence one entry here against two for the viewer's
    // own buttons.
    EXPECT_EQ(room.managerButtons, (std::vector<int>{3}));
}

TEST(StdRoomMicEvents, JoiningTheQueueTakesAPlainViewerOnTheMicAutomatically)
{
    struct Case {
        const char* viewer;
        DWORD options;
        LONG target;
        std::vector<std::string> log;
    };
    // Auto mic needs the viewer himself to join, without a staff role and with option 0x04 off. A
    // room manager gets the staff notice about the join instead, and another user's join does
    // nothing for a plain viewer.
    const Case cases[] = {
        {"", 0, kViewer, {"auto mic 1"}},
        {"", 0x04, kViewer, {}},
        {"", 0, kAnna, {}},
        {"roommgr", 0, kViewer, {"message -1 me(20000001)加入麦序等待上麦"}},
    };
    for (const Case& c : cases) {
        FakeRoom room;
        room.viewer.roleWord = Role(c.viewer);
        room.options = c.options;
        CStdRoomMicEvents mic(room);
        mic.OnHostMicEvent({c.target, 0, 14, c.target}, 1);
        EXPECT_EQ(room.log, c.log) << c.viewer;
    }
}

// The room's table holds the queue place the manager bar reads; leaving the
// queue clears it, but never a seat taken meanwhile.
TEST(StdRoomMicEvents, TheQueuePlaceIsKeptInTheRoomsTable)
{
    FakeRoom room;
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent({kViewer, 0, 15, kViewer}, 1);
    EXPECT_EQ(room.users[kViewer].seatValue, 15);
    // A queue place shares the seatValue field with real seats; the zero state bits are what tell
    // place 15 from a mic position.
    EXPECT_EQ(room.users[kViewer].stateBits, 0);
    mic.OnHostMicEvent({kViewer, 1, 15, kViewer}, 1);
    EXPECT_EQ(room.users[kViewer].seatValue, 0);

    mic.OnHostMicEvent({kViewer, 0, 14, kViewer}, 1);
    mic.OnHostMicEvent(Take(kViewer, 2, kViewer), 1);
    // This leave arrives after the seat was taken. Resetting seatValue here without a check would
    // lose seat 2 while the user is still on the mic.
    mic.OnHostMicEvent({kViewer, 1, 14, kViewer}, 1);
    EXPECT_EQ(room.users[kViewer].seatValue, 2);
    EXPECT_EQ(room.users[kViewer].stateBits, 0x2);
}

TEST(StdRoomMicEvents, LeavingUsersAndStaleSeatsAreTakenOff)
{
    FakeRoom room;
    room.viewer.roleWord = Role("vip6");
    CStdRoomMicEvents mic(room);
    mic.OnHostMicEvent(Take(kAnna, 1, kAnna), 1);
    mic.OnHostMicEvent(Take(kBob, 4, kBob), 1);
    room.log.clear();
    // Anna holds a public seat and Bob a private one, so the two calls cover both kinds. The lines
    // match those of a user who leaves by himself.
    mic.OnUserLeft(kAnna);
    mic.DropStaleSeats(kBob);
    EXPECT_EQ(room.bars[0].user, 0);
    EXPECT_EQ(room.seats.Count(false), 0u);
    const std::vector<std::string> expected = {"bar1 clear", "12 anna(30000001)下一麦停止主持了!",
                                               "11 bob(30000002)下私麦停止主持了!"};
    EXPECT_EQ(room.log, expected);
}

// Users see themselves even when invisible. Otherwise rank decides: an invisible sys is hidden
// even from another sys, an invisible patrol shows to sys, and an invisible vip7 shows to a
// patrol. The extra flag 0x400 reveals an invisible vip6 to a viewer without a role, and a user
// who lacks the invisible mark is not hidden.
TEST(StdRoomMicEvents, InvisibleUsersHiddenFromViewersWithoutTheRank)
{
    struct Case {
        const char* user;
        bool isViewer;
        const char* viewer;
        DWORD extra;
        bool hidden;
    };
    const Case cases[] = {
        {"sys invisible", false, "sys", 0, true},     {"sys invisible", true, "", 0, false},
        {"patrol invisible", false, "", 0, true},     {"patrol invisible", false, "sys", 0, false},
        {"vip7 invisible", false, "", 0, true},       {"vip7 invisible", false, "patrol", 0, false},
        {"vip6 invisible", false, "", 0x400, false},  {"vip6", false, "", 0, false},
        {"mvip7 invisible", false, "", 0, true},
    };
    for (const Case& c : cases) {
        const RoomUserRecord user = User(kAnna, u"anna", Role(c.user));
        EXPECT_EQ(IsHiddenFromViewer(user, c.isViewer, Role(c.viewer), c.extra), c.hidden)
            << c.user << " seen by " << c.viewer;
    }
}

} // namespace
