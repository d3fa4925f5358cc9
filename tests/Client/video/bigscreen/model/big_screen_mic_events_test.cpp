/*
 * Feeds mic seat changes to CBigScreenMicEvents and compares what it does to its host.
 * FakeBigScreen keeps users, host bar, popups and private seats as plain data and writes visible
 * effects into one log, so a test can check their exact order. Seat 1 is the host bar, seats 2 and
 * 3 are the fans mics with a popup each, and the tests use 5 to 7 as private seats. Leaving an old
 * seat comes before taking a new one. A short test of the table of open mic prompts ends the file.
 */
#include "big_screen_mic_events.h"

#include "rank_words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr LONG kViewer = 20000001, kAnna = 30000001, kBob = 30000002, kBoss = 30000003;

RoomUserRecord User(LONG id, const char16_t* name, DWORD role = 0)
{
    RoomUserRecord r{};
    r.userId = id;
    r.roleWord = role;
    // The record was zeroed, so the zero behind a shorter name is already there.
    for (int i = 0; name[i] && i < 31; ++i)
        r.name[i] = name[i];
    return r;
}

// Encodes each UTF-16 unit on its own, without joining surrogate pairs, which the texts here do
// not contain. Example: 麦 is 0x9EA6 and becomes the three bytes E9 BA A6.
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

// A big-screen room of the viewer and a few users: the bar, popups, lists
// and connection as plain state, every line and screen change in one log.
class FakeBigScreen : public IBigScreenMicHost {
public:
    FakeBigScreen()
    {
        Add(User(kViewer, u"me"));
        Add(User(kAnna, u"anna"));
        // The markup in this name shows which outputs escape it and which pass it on unchanged.
        Add(User(kBob, u"<b>bob"));
        Add(User(kBoss, u"boss", Role("roommgr")));
    }
    void Add(const RoomUserRecord& user) { users[user.userId] = user; }

    bool HasHostBar() const override { return hostBar; }
    LONG HostBarUser() const override { return hostUser; }
    // Mode 0 clears the bar whatever id is passed along.
    void ShowOnHostBar(LONG userId, const CString& name, int mode) override
    {
        hostUser = mode == 0 ? 0 : userId;
        log.push_back(mode == 0 ? "host clear" : "host " + Utf8(name));
    }
    // Seats 2 and 3 map to indexes 0 and 1. Any other seat would index outside popups.
    bool HasFansPopup(int seat) const override { return popups[seat - 2].exists; }
    bool FansPopupHasWindow(int seat) const override { return popups[seat - 2].window; }
    LONG FansPopupUser(int seat) const override { return popups[seat - 2].user; }
    bool CreateFansPopup(int seat, POINT at) override
    {
        // A failed creation still leaves a popup that exists but has no window, and it is logged
        // as opened. The caller has to tell the two states apart.
        popups[seat - 2] = Popup{true, !failCreate, 0, at};
        log.push_back("popup" + std::to_string(seat) + " open");
        return !failCreate;
    }
    void DestroyFansPopup(int seat) override
    {
        popups[seat - 2] = Popup{};
        log.push_back("popup" + std::to_string(seat) + " close");
    }
    void ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode) override
    {
        // Clearing a popup with mode 0 is not logged, unlike clearing the host bar.
        popups[seat - 2].user = mode == 0 ? 0 : userId;
        if (mode != 0)
            log.push_back("popup" + std::to_string(seat) + " " + Utf8(name));
    }
    bool IsMinimised() const override { return minimised; }
    // Left and top are not zero, so a popup position computed without the window's origin would
    // show up in the tests.
    RECT ClientRect() const override { return RECT{100, 50, 1100, 750}; }

    // Notes every change, even one for an unknown user, for whom it returns nothing.
    std::optional<RoomUserRecord> ApplyToMicListBar(const MicRequestRecord& change) override
    {
        applied.push_back(change);
        return FindUser(change.targetId);
    }
    void RefreshUser(const RoomUserRecord&) override {}
    std::optional<RoomUserRecord> FindUser(LONG userId) const override
    {
        auto it = users.find(userId);
        return it == users.end() ? std::nullopt : std::optional(it->second);
    }
    // Changes the record in the table and returns a copy of the new state, or nothing if the user
    // has gone.
    std::optional<RoomUserRecord> SetSeatBit(LONG userId, LONG bit, bool on) override
    {
        auto it = users.find(userId);
        if (it == users.end())
            return std::nullopt;
        it->second.stateBits = on ? (it->second.stateBits | bit) : (it->second.stateBits & ~bit);
        return it->second;
    }
    DWORD RoomSettings() const override { return settings; }

    void ShowSystemText(const CString& html) override { log.push_back("text " + Utf8(html)); }
    void ShowSystemText12(const CString& html) override { log.push_back("text12 " + Utf8(html)); }
    void ShowSystemMessage(const CString& html, int kind) override
    {
        log.push_back("message" + std::to_string(kind) + " " + Utf8(html));
    }
    void AddMicNotice(int kind, LONG, const CString& html) override
    {
        log.push_back("notice" + std::to_string(kind) + " " + Utf8(html));
    }
    CString GetMicName(int position) const override
    {
        CString name;
        name.Format(u"%d麦", position);
        return name;
    }
    void OnPrivateMicVideo(int op, LONG userId) override
    {
        if (op == 0) {
            log.push_back("private open " + std::to_string(userId));
            return;
        }
        // Any operation other than 0 removes the user from both seat lists and notes the seat he
        // had, or 0 if he had none. The recursive mutex lets a caller that already holds the lock
        // come through here.
        lastPrivate = 0;
        std::lock_guard<std::recursive_mutex> hold(seats.Lock());
        for (bool consent : {true, false})
            if (auto seat = seats.Remove(consent, userId))
                lastPrivate = *seat;
    }
    LONG LastPrivateMicPosition() const override { return lastPrivate; }
    void UpdateOwnMicButtons(LONG, int) override {}
    void AutoOnMic(int) override { log.push_back("auto on mic"); }
    void RestartAutoOffTimer() override { log.push_back("auto off timer"); }
    PrivateMicSeatLists& Seats() override { return seats; }
    LONG ViewerId() const override { return kViewer; }
    // References into a std::map stay valid while other users are added or erased, so the caller
    // may keep this one.
    RoomUserRecord& ViewerRecord() override { return users[kViewer]; }
    void SetViewerOnMic(int on) override { viewerOnMic = on; }
    void SetViewerOnHostScreen(int on) override { viewerOnHostScreen = on; }

    struct Popup {
        bool exists = false, window = false;
        LONG user = 0;
        POINT at{};
    };
    std::map<LONG, RoomUserRecord> users;
    bool hostBar = true, minimised = false, failCreate = false;
    LONG hostUser = 0, lastPrivate = 0;
    Popup popups[2];
    DWORD settings = 0;
    PrivateMicSeatLists seats;
    std::vector<MicRequestRecord> applied;
    std::vector<std::string> log;
    int viewerOnMic = 0, viewerOnHostScreen = 0;
};

// Operation 2 takes a seat and 3 leaves it. The first id is whoever gives the order:
// TakeSeat(kBoss, 2, kAnna) is told as the boss putting anna on seat 2, while the same id in both
// places is told as her own doing.
MicRequestRecord TakeSeat(LONG op, LONG seat, LONG user) { return MicRequestRecord{op, 2, seat, user}; }
MicRequestRecord LeaveSeat(LONG op, LONG seat, LONG user) { return MicRequestRecord{op, 3, seat, user}; }

class BigScreenMicEventsTest : public ::testing::Test {
protected:
    // Declared before mics, which is constructed with a reference to it.
    FakeBigScreen room;
    CBigScreenMicEvents mics{room};
};

TEST_F(BigScreenMicEventsTest, FansMicOneToHostScreenLeavesThenTakes)
{
    // Somebody else's fans mic opens no popup by itself; the viewer gets a notice to click and a
    // line of text.
    mics.OnHostMicEvent(TakeSeat(kBoss, 2, kAnna), 1);
    EXPECT_EQ(mics.FansMicUser(2), kAnna);
    ASSERT_EQ(room.log, (std::vector<std::string>{"notice506 anna(30000001)上粉丝麦主持节目，点击观看",
                                                  "text12 anna(30000001)被boss(30000003)请上2麦主持!"}));
    mics.WatchFansMic(2, room.users[kAnna]);
    // FansMicUser tells who holds the seat, GetMicUserId whom the screen shows. They agree only
    // once the popup has been opened.
    EXPECT_EQ(mics.GetMicUserId(2), kAnna);
    room.log.clear();

    mics.OnHostMicEvent(TakeSeat(kBoss, 1, kAnna), 1);
    // The old seat is wound up completely, popup and text, before the host bar changes.
    EXPECT_EQ(room.log, (std::vector<std::string>{"popup2 close", "text12 anna(30000001)下2麦停止主持了!",
                                                  "host anna", "text12 anna(30000001)被boss(30000003)请上1麦主持!"}));
    EXPECT_EQ(mics.FansMicUser(2), 0);
    EXPECT_EQ(mics.LastFreedSeat(), 2);
    EXPECT_EQ(mics.GetMicUserId(1), kAnna);
    EXPECT_EQ(room.users[kAnna].stateBits, 0x2);

    room.log.clear();
    mics.OnHostMicEvent(TakeSeat(kBoss, 1, kAnna), 1);
    EXPECT_TRUE(room.log.empty()) << "a repeated take changes nothing";
}

TEST_F(BigScreenMicEventsTest, AnotherUserOnTheHostScreenLeavesFirst)
{
    mics.OnHostMicEvent(TakeSeat(kAnna, 1, kAnna), 1);
    room.log.clear();
    mics.OnHostMicEvent(TakeSeat(kBob, 1, kBob), 1);
    // The host bar gets the raw name, while the text line is HTML and gets it escaped.
    EXPECT_EQ(room.log, (std::vector<std::string>{"host clear", "text12 anna(30000001)下1麦停止主持了!",
                                                  "host <b>bob", "text12 &lt;b&gt;bob(30000002)上1麦主持!"}));
}

TEST_F(BigScreenMicEventsTest, ViewerOnAFansMicWatchesItAndGetsTheTimeLimit)
{
    // When the viewer himself is put on a fans mic, the popup opens without WatchFansMic and no
    // notice appears.
    mics.OnHostMicEvent(TakeSeat(kBoss, 3, kViewer), 1);
    EXPECT_EQ(room.log, (std::vector<std::string>{"popup3 open", "popup3 me", "text12 me(20000001)被boss(30000003)请上3麦主持!",
                                                  "message-1 您将在5分钟以后自动下麦", "auto off timer"}));
    // Seat 3's popup is measured from the right edge: 1100 - 503 = 597, and 50 + 98 = 148 down.
    EXPECT_EQ(room.popups[1].at.x, 1100 - 503);
    EXPECT_EQ(room.popups[1].at.y, 50 + 98);
    EXPECT_EQ(room.viewerOnMic, 1);
    EXPECT_EQ(room.viewerOnHostScreen, 0);

    room.log.clear();
    room.settings = 0x04;
    mics.OnHostMicEvent(LeaveSeat(kViewer, 3, kViewer), 1);
    mics.OnHostMicEvent(TakeSeat(kBoss, 2, kViewer), 1);
    // Seat 2's popup is measured from the left edge: 100 + 229 = 329.
    EXPECT_EQ(room.popups[0].at.x, 100 + 229);
    EXPECT_EQ(std::count(room.log.begin(), room.log.end(), "auto off timer"), 0)
        << "the room's settings lift the limit";
}

TEST_F(BigScreenMicEventsTest, MinimisedOrFailedPopupConnectsNothing)
{
    room.minimised = true;
    // The seat is taken although no popup opens, which is why the WatchFansMic calls below still
    // find anna on it.
    mics.OnHostMicEvent(TakeSeat(kViewer, 2, kAnna), 1);
    EXPECT_FALSE(room.popups[0].exists);
    room.minimised = false;
    room.failCreate = true;
    mics.WatchFansMic(2, room.users[kAnna]);
    EXPECT_TRUE(room.popups[0].exists);
    EXPECT_EQ(mics.GetMicUserId(2), 0) << "a popup without a window shows nobody";
    room.failCreate = false;
    mics.WatchFansMic(2, room.users[kAnna]);
    EXPECT_EQ(mics.GetMicUserId(2), kAnna) << "the next request deletes it and tries again";
}

TEST_F(BigScreenMicEventsTest, WatchingSomeoneNoLongerOnTheFansMic)
{
    mics.WatchFansMic(2, room.users[kBob]);
    mics.WatchFansMic(3, room.users[kBob]);
    // The texts number the fans mics from one, so seat 2 is called 一麦 and seat 3 二麦.
    EXPECT_EQ(room.log, (std::vector<std::string>{"text &lt;b&gt;bob(30000002)已经不在粉丝一麦上了",
                                                  "text &lt;b&gt;bob(30000002)已经不在粉丝二麦上了"}));
    EXPECT_FALSE(room.popups[0].exists);
}

TEST_F(BigScreenMicEventsTest, LeavingAFansMicKeepsThePrivateSeat)
{
    mics.OnHostMicEvent(TakeSeat(kAnna, 6, kAnna), 1);
    mics.OnHostMicEvent(TakeSeat(kAnna, 2, kAnna), 1);
    // Bit 0x2 stands for the public seat and 0x4 for the private one. Holding both gives 0x6, and
    // leaving seat 2 must clear just 0x2.
    ASSERT_EQ(room.users[kAnna].stateBits, 0x6);
    mics.OnHostMicEvent(LeaveSeat(kAnna, 2, kAnna), 1);
    EXPECT_EQ(room.users[kAnna].stateBits, 0x4);
    EXPECT_EQ(mics.FansMicUser(2), 0);
    EXPECT_TRUE(room.seats.Find(false, kAnna)) << "his private seat stays";
}

// A room whose seats 2 and 3 are told as private seats are, seat 1 alone
// in the public seats' form.
class FakeGameScreen : public FakeBigScreen {
public:
    bool AnnouncesAsPublicSeat(LONG seat) const override { return seat == 1; }
};

TEST(GameScreenMicEvents, FansMicsAreToldAsPrivateSeats)
{
    FakeGameScreen room;
    CBigScreenMicEvents mics{room};
    mics.OnHostMicEvent(TakeSeat(kBoss, 2, kAnna), 1);
    mics.OnHostMicEvent(TakeSeat(kBob, 3, kBob), 1);
    mics.OnHostMicEvent(LeaveSeat(kAnna, 2, kAnna), 1);
    mics.OnHostMicEvent(TakeSeat(kAnna, 1, kAnna), 1);
    // The lines for seats 2 and 3 now go out as text instead of text12, while seat 1 keeps text12.
    // The notices are unchanged, 506 for seat 2 and 507 for seat 3.
    EXPECT_EQ(room.log, (std::vector<std::string>{"notice506 anna(30000001)上粉丝麦主持节目，点击观看",
                                                  "text anna(30000001)被boss(30000003)请上2麦主持!",
                                                  "notice507 &lt;b&gt;bob(30000002)上粉丝麦主持节目，点击观看",
                                                  "text &lt;b&gt;bob(30000002)上3麦主持!",
                                                  "text anna(30000001)下2麦停止主持了!", "host anna",
                                                  "text12 anna(30000001)上1麦主持!"}));
}

// One case: viewer is the viewer's role word, op whoever put anna on the seat, and live is 0 for a
// replayed change. The log line and the watch permission are the expected results.
struct PrivateRow {
    const char* what;
    const char* viewer;
    LONG seat;
    LONG op;
    int live;
    const char* expected; // the log line
    int watchable;
};

TEST(BigScreenPrivateSeats, WhatEachViewerSees)
{
    // The video opens at once for a live vip6, and for an owner only if he gave the order himself
    // and the change is live. The owner on replay and the vip4 who gave the order get a notice to
    // click. A vip5 may watch seat 6 but has to ask for seat 5.
    const PrivateRow rows[] = {
        {"a plain viewer, VIP seat", "", 6, kAnna, 1, "notice503 anna(30000001)上私麦主持，成为vip可以观看私麦！", 0},
        {"a plain viewer, consent seat", "", 5, kAnna, 1,
         "notice503 anna(30000001)上私麦主持，成为vip可以获得私麦邀请！", 0},
        {"a vip5, consent seat", "vip5", 5, kAnna, 1, "notice503 anna(30000001)正在私麦主持节目，申请观看", 0},
        {"a vip5, VIP seat", "vip5", 6, kAnna, 1, "notice503 anna(30000001)正在私麦主持节目，点击观看", 1},
        {"an owner", "owner", 5, kAnna, 1, "notice503 anna(30000001)正在私麦主持节目，点击观看", 1},
        {"an owner who put him there", "owner", 5, kViewer, 1, "private open 30000001", 1},
        {"an owner, replayed", "owner", 5, kViewer, 0, "notice503 anna(30000001)正在私麦主持节目，点击观看", 1},
        {"a vip4 who put him there", "vip4", 6, kViewer, 1, "notice503 anna(30000001)正在私麦主持节目，点击观看", 1},
        {"a vip6", "vip6", 5, kAnna, 1, "private open 30000001", 1},
    };
    for (const PrivateRow& row : rows) {
        FakeBigScreen room;
        // Set before the event, since the role decides both the notice and the permission stored
        // with the seat.
        room.users[kViewer].roleWord = Role(row.viewer);
        CBigScreenMicEvents mics(room);
        mics.OnHostMicEvent(TakeSeat(row.op, row.seat, kAnna), row.live);
        ASSERT_FALSE(room.log.empty()) << row.what;
        EXPECT_EQ(room.log.front(), row.expected) << row.what;
        // Odd seats are kept in the consent list and even ones in the other, so seat 5 is looked
        // up with true and seat 6 with false.
        const auto entry = room.seats.Find(row.seat % 2 == 1, kAnna);
        ASSERT_TRUE(entry) << row.what;
        EXPECT_EQ(entry->watchPermitted, row.watchable) << row.what;
    }

    FakeBigScreen own;
    CBigScreenMicEvents mics(own);
    // The viewer's own private seat opens his video without a notice, and no automatic end is
    // announced.
    mics.OnHostMicEvent(TakeSeat(kViewer, 7, kViewer), 1);
    EXPECT_EQ(own.log, (std::vector<std::string>{"private open 20000001", "text me(20000001)上7麦主持!"}));
    EXPECT_EQ(own.users[kViewer].stateBits, 0x4);
}

TEST_F(BigScreenMicEventsTest, PrivateSeatMovesAndRepeats)
{
    mics.OnHostMicEvent(TakeSeat(kAnna, 6, kAnna), 1);
    mics.OnHostMicEvent(TakeSeat(kBob, 6, kBob), 1);
    EXPECT_FALSE(room.seats.Find(false, kAnna)) << "the occupant leaves first";
    room.log.clear();
    mics.OnHostMicEvent(TakeSeat(kBob, 6, kBob), 1);
    EXPECT_TRUE(room.log.empty());
    // Going from seat 6 to seat 5 changes the list as well, so the entry must vanish from one and
    // appear in the other. The private bit is set again at the end.
    mics.OnHostMicEvent(TakeSeat(kBob, 5, kBob), 1);
    EXPECT_FALSE(room.seats.Find(false, kBob));
    EXPECT_TRUE(room.seats.Find(true, kBob));
    EXPECT_EQ(room.users[kBob].stateBits, 0x4);
}

TEST_F(BigScreenMicEventsTest, ListedSeatsWaitForTheViewerAndReplayInOrder)
{
    // These are copies, so the seat values set below do not reach the room's table.
    RoomUserRecord anna = room.users[kAnna], bob = room.users[kBob], boss = room.users[kBoss];
    anna.seatValue = 1;
    bob.seatValue = 2;
    boss.seatValue = 20;
    // With false the listed seat is held back until OnViewerEntered; with true, as in the guest
    // test below, it is applied at once.
    mics.OnUserListedOnMic(anna, false);
    mics.OnUserListedOnMic(bob, false);
    mics.OnUserListedOnMic(boss, false);
    EXPECT_TRUE(room.applied.empty());
    mics.OnViewerEntered();
    ASSERT_EQ(room.applied.size(), 3u);
    EXPECT_EQ(room.applied[0].targetId, kAnna);
    EXPECT_EQ(room.applied[1].targetId, kBob);
    // Seat value 20 is no seat but a place in the queue, so it is replayed with operation 0
    // instead of 2.
    EXPECT_EQ(room.applied[2].operation, 0) << "a queue place joins the queue";
    EXPECT_EQ(mics.GetMicUserId(1), kAnna);
    EXPECT_EQ(mics.FansMicUser(2), kBob);

    room.applied.clear();
    anna.seatValue = 0;
    // The fresh record says seat 0 while anna is still shown on seat 1, so that seat is freed.
    mics.DropStaleSeats(anna);
    EXPECT_EQ(mics.GetMicUserId(1), 0);

    mics.OnUserLeft(kBob);
    EXPECT_EQ(mics.FansMicUser(2), 0);

    mics.OnHostMicEvent(TakeSeat(0, 3, kAnna), 1);
    // Erased before OnUserLeft, so FindUser and SetSeatBit return nothing and the seat has to be
    // freed by id alone.
    room.users.erase(kAnna);
    mics.OnUserLeft(kAnna);
    EXPECT_EQ(mics.FansMicUser(3), 0) << "one gone from the table frees his fans mic too";
}

TEST_F(BigScreenMicEventsTest, GuestsDoNotWaitAndStrangersAreIgnored)
{
    RoomUserRecord anna = room.users[kAnna];
    anna.seatValue = 1;
    mics.OnUserListedOnMic(anna, true);
    EXPECT_EQ(mics.GetMicUserId(1), kAnna);
    room.log.clear();
    // This id is not in the table, so there is neither a popup nor any text.
    mics.OnHostMicEvent(TakeSeat(0, 2, 99999999), 1);
    EXPECT_TRUE(room.log.empty());
}

} // namespace

#include "mic_prompt_table.h"

namespace {

TEST(MicPromptTable, ClosingAUsersPromptsLeavesTheOthers)
{
    CMicPromptTable prompts;
    // Made-up handles: the table only has to store and compare them, and no window stands behind
    // them.
    HWND a = reinterpret_cast<HWND>(0x10), b = reinterpret_cast<HWND>(0x20), c = reinterpret_cast<HWND>(0x30);
    prompts.Register(kAnna, a);
    prompts.Register(kBob, b);
    prompts.Register(kAnna, c);
    // The handles come back in the order of registration and are removed by the same call, so a
    // second one finds none.
    EXPECT_EQ(prompts.TakeAll(kAnna), (std::vector<HWND>{a, c}));
    EXPECT_TRUE(prompts.TakeAll(kAnna).empty());
    prompts.Finished(kBob);
    EXPECT_EQ(prompts.Count(), 0u);
}

} // namespace
