/*
 * Hand-built byte buffers go into CAwardStrip, and its timer callbacks are then called by hand, so
 * no real clock runs. Notice and Summary lay out the two input records field by field, and the
 * fakes record timers and answer room lookups. Lines added to the strip start the scroll timer;
 * ticks move the offset until the last line is on top, and only there can the close countdown
 * start. Hovering holds that countdown back, and a 500x line reaching the top starts a shake. The
 * strip is constructed on the timers, so each test declares them first.
 */
#include "award_strip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// A timer counts as running while its id is in the map, and starting it again overwrites the
// interval. Reading running[id] inserts a 0 entry for an absent id, which makes Running true from
// then on, so checks that a timer is stopped go through Running.
struct FakeTimers : IModelTimers {
    std::map<UINT, UINT> running;
    void Start(UINT id, UINT ms) override { running[id] = ms; }
    void Stop(UINT id) override { running.erase(id); }
    bool Running(UINT id) const override { return running.count(id) != 0; }
};

// Knows one prop and one user, the same ids Notice writes. Its name for 5001 differs from the
// names the notices carry, so a test can tell which source the strip used.
struct FakeRoom : IAwardStripRoom {
    bool sysManager = false;
    bool HasProp(LONG id) override { return id == 1001; }
    bool GetUserName(LONG id, CString& name) override
    {
        if (id != 5001)
            return false;
        name = u"列表里的名字";
        return true;
    }
    bool ViewerIsSysManager() override { return sysManager; }
};

// Copies the raw bytes of v to an offset and grows the buffer with zeros when it is too short, so
// a field can be written at or past the end. The explicit template argument at the calls sets the
// field's width.
template <typename T>
void Put(std::string& s, size_t at, T v)
{
    if (s.size() < at + sizeof v)
        s.resize(at + sizeof v, '\0');
    std::memcpy(s.data() + at, &v, sizeof v);
}

// The prefix counts bytes, not characters, and no terminator follows: a name of two characters
// gives a prefix of 4 and then 4 bytes. An empty name is just a prefix of 0.
void PutName(std::string& block, const std::u16string& name)
{
    const size_t at = block.size();
    Put<LONG>(block, at, static_cast<LONG>(name.size() * 2));
    block.append(reinterpret_cast<const char*>(name.data()), name.size() * 2);
}

// A gift notification with its names, then the award block.
std::string Notice(const std::u16string& sender, std::vector<std::pair<LONG, SHORT>> awards, bool hidden = false,
                   SHORT nameLengthOverride = -1, SHORT awardLengthOverride = -1)
{
    std::string names;
    // Without a sender the name block is left out altogether, not written as empty names, so the
    // length at offset 2 is 0 and the strip has to ask the room.
    if (!sender.empty()) {
        PutName(names, sender);
        PutName(names, u"receiver");
        PutName(names, u"");
    }
    std::string head(68, '\0');
    // An override of 0 or more is written as it stands, so the head can claim more than follows
    // it; -1 keeps the true size. For a two-character sender that is 8 + 20 + 4 = 32 bytes.
    Put<SHORT>(head, 2, nameLengthOverride >= 0 ? nameLengthOverride : static_cast<SHORT>(names.size()));
    Put<LONG>(head, 4, 5001);
    Put<LONG>(head, 8, 5002);
    Put<LONG>(head, 12, 1001);
    Put<BYTE>(head, 44, 1);
    Put<BYTE>(head, 56, hidden ? 1 : 0);
    std::string list;
    for (auto [amount, times] : awards) {
        const size_t at = list.size();
        // Each award takes 8 bytes: the amount at 0, the multiplier at 4 and a zero SHORT at 6.
        // Two awards therefore give a list length of 16.
        Put<LONG>(list, at, amount);
        Put<SHORT>(list, at + 4, times);
        Put<SHORT>(list, at + 6, 0);
    }
    // The award block has a 68-byte head of its own and starts right behind the names, so where it
    // lies depends on the first head's name length.
    std::string second(68, '\0');
    Put<SHORT>(second, 2, awardLengthOverride >= 0 ? awardLengthOverride : static_cast<SHORT>(list.size()));
    return head + names + second + list;
}

// The three counts lie at 68, 72 and 76 and their totals at 80, 84 and 88, which ends exactly at
// byte 92. A valid of 0 makes the strip refuse the record.
std::string Summary(LONG c10, LONG c50, LONG c500, LONG t10, LONG t50, LONG t500, LONG valid = 1)
{
    std::string s(92, '\0');
    Put<LONG>(s, 4, 5001);
    Put<LONG>(s, 8, 88);
    Put<LONG>(s, 56, valid);
    const LONG v[6] = {c10, c50, c500, t10, t50, t500};
    for (int i = 0; i < 6; ++i)
        Put<LONG>(s, 68 + 4 * static_cast<size_t>(i), v[i]);
    return s;
}

// The pointer refers to the string's own storage, so the string must outlive the call and stay
// unchanged. That is why the tests keep each record in a named variable.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// The limit of 1000 ticks lets a strip that never stops its scroll timer fail a later check
// instead of hanging the test.
void ScrollToRest(CAwardStrip& strip, FakeTimers& timers)
{
    for (int i = 0; i < 1000 && timers.Running(kStripScrollTimer); ++i)
        strip.OnScrollTick();
}

} // namespace

TEST(AwardStrip, AnAwardNoticeAddsALinePerAward)
{
    FakeTimers timers;
    FakeRoom room;
    CAwardStrip strip(timers);
    const std::string n = Notice(u"小红", {{1000, 10}, {5000, 50}});
    ASSERT_TRUE(strip.AddAwardList(room, Bytes(n), n.size()));
    ASSERT_EQ(strip.Lines().size(), 2u);
    // Sequences count from 1 while the index counts from 0, so the second line has sequence 2.
    EXPECT_EQ(strip.Lines()[1].sequence, 2);
    EXPECT_EQ(strip.Lines()[1].multiplier, 50);
    EXPECT_EQ(strip.Lines()[1].amount, 5000);
    EXPECT_EQ(strip.Lines()[1].senderName.str(), u"小红");
    EXPECT_EQ(strip.Lines()[1].kind, 1);
    EXPECT_TRUE(timers.Running(kStripScrollTimer));
}

TEST(AwardStrip, SenderNames)
{
    struct Case {
        const char* what;
        std::string notice;
        bool sysManager;
        std::u16string name;
    };
    const Case cases[] = {
        {"from the record", Notice(u"小红", {{10, 10}}), false, u"小红"},
        {"from the room's list without names", Notice(u"", {{10, 10}}), false, u"列表里的名字"},
        {"invisible to an ordinary viewer", Notice(u"小红", {{10, 10}}, true), false, u"神秘人"},
        {"invisible, seen by a system manager", Notice(u"小红", {{10, 10}}, true), true, u"小红"},
        {"cut to 31 characters", Notice(std::u16string(40, u'长'), {{10, 10}}), false, std::u16string(31, u'长')},
    };
    for (const Case& c : cases) {
        FakeTimers timers;
        FakeRoom room;
        room.sysManager = c.sysManager;
        // A fresh strip for each case keeps the line under test at index 0.
        CAwardStrip strip(timers);
        ASSERT_TRUE(strip.AddAwardList(room, Bytes(c.notice), c.notice.size())) << c.what;
        EXPECT_EQ(strip.Lines().at(0).senderName.str(), c.name) << c.what;
    }
}

TEST(AwardStrip, LengthsPastTheNoticeAreBounded)
{
    FakeTimers timers;
    FakeRoom room;
    CAwardStrip strip(timers);
    // A name block said to be longer than what came: no names, nothing read past the end.
    const std::string longNames = Notice(u"小红", {}, false, 30000);
    EXPECT_TRUE(strip.AddAwardList(room, Bytes(longNames), longNames.size()));
    EXPECT_TRUE(strip.Lines().empty());
    // An award list said to hold 100 awards holds the one that came.
    const std::string longList = Notice(u"小红", {{10, 10}}, false, -1, 800);
    EXPECT_TRUE(strip.AddAwardList(room, Bytes(longList), longList.size()));
    EXPECT_EQ(strip.Lines().size(), 1u);
    // 60 bytes cannot hold even the first 68-byte head, so the call fails, whereas a length field
    // that claims too much is only cut down and still returns true.
    EXPECT_FALSE(strip.AddAwardList(room, Bytes(longList), 60));
}

TEST(AwardStrip, SummaryLinesShareTheirTotals)
{
    FakeTimers timers;
    CAwardStrip strip(timers);
    // Two 10x awards share 150, so each line shows 75; the 50x count of 0 gives no line; the
    // single 500x award keeps its whole 9000.
    const std::string s = Summary(2, 0, 1, 150, 0, 9000);
    ASSERT_TRUE(strip.AddAwardSummary(Bytes(s), s.size(), u"小红"));
    ASSERT_EQ(strip.Lines().size(), 3u);
    EXPECT_EQ(strip.Lines()[0].amount, 75);
    EXPECT_EQ(strip.Lines()[1].amount, 75);
    EXPECT_EQ(strip.Lines()[2].multiplier, 500);
    EXPECT_EQ(strip.Lines()[2].amount, 9000);
    EXPECT_EQ(strip.Lines()[2].kind, 0);
    const std::string invalid = Summary(2, 0, 0, 150, 0, 0, 0);
    EXPECT_FALSE(strip.AddAwardSummary(Bytes(invalid), invalid.size(), u"小红"));
    // Counts are capped, and a negative count adds nothing.
    const std::string huge = Summary(2000000000, -5, 2000000000, 1, 1, 1);
    EXPECT_TRUE(strip.AddAwardSummary(Bytes(huge), huge.size(), u"x"));
    // The cap applies to the lines of one summary, not to the strip, so the three earlier lines
    // come on top of it.
    EXPECT_EQ(strip.Lines().size(), 3u + static_cast<size_t>(kMaxSummaryLines));
}

TEST(AwardStrip, ScrollsFourPixelsATickThenCountsDown)
{
    FakeTimers timers;
    FakeRoom room;
    CAwardStrip strip(timers);
    const std::string n = Notice(u"小红", {{10, 10}, {10, 10}});
    strip.AddAwardList(room, Bytes(n), n.size());
    EXPECT_EQ(timers.running[kStripScrollTimer], 100u);
    std::vector<int> offsets;
    while (timers.Running(kStripScrollTimer)) {
        strip.OnScrollTick();
        offsets.push_back(strip.Offset());
    }
    // A row is 26 pixels high. Six steps of 4 reach 24, and the seventh is cut to 2 so that the
    // line stops exactly at the top.
    EXPECT_EQ(offsets, (std::vector<int>{4, 8, 12, 16, 20, 24, 26}));
    EXPECT_EQ(timers.running[kStripCloseTimer], 10000u);
    // A second notice while at rest stops the countdown until the new line is on top.
    strip.AddAwardList(room, Bytes(n), n.size());
    EXPECT_FALSE(timers.Running(kStripCloseTimer));
    strip.OnScrollTick();
    EXPECT_FALSE(timers.Running(kStripCloseTimer));
    ScrollToRest(strip, timers);
    // Four lines are in the strip now, and it rests with the last one, index 3, on top: 3 x 26 =
    // 78.
    EXPECT_EQ(strip.Offset(), 3 * 26);
    EXPECT_TRUE(timers.Running(kStripCloseTimer));
}

TEST(AwardStrip, TheCountdownRunsOnlyAtRestAndUnhovered)
{
    FakeTimers timers;
    FakeRoom room;
    CAwardStrip strip(timers);
    const std::string n = Notice(u"小红", {{10, 10}, {10, 10}});
    strip.AddAwardList(room, Bytes(n), n.size());
    // Hovering does not stop the scroll, but coming to rest under the cursor must not start the
    // countdown; leaving starts it then.
    strip.OnHover();
    ScrollToRest(strip, timers);
    EXPECT_FALSE(timers.Running(kStripCloseTimer));
    strip.OnLeave();
    EXPECT_TRUE(timers.Running(kStripCloseTimer));
    // Leaving while it still scrolls starts nothing.
    strip.AddAwardList(room, Bytes(n), n.size());
    strip.OnHover();
    strip.OnLeave();
    EXPECT_FALSE(timers.Running(kStripCloseTimer));
}

TEST(AwardStrip, A500xLineShakesOnceAndTheShakeReturnsHome)
{
    FakeTimers timers;
    FakeRoom room;
    CAwardStrip strip(timers);
    const std::string n = Notice(u"小红", {{10, 10}, {50000, 500}, {10, 10}});
    strip.AddAwardList(room, Bytes(n), n.size());
    // Seven ticks are one 26-pixel row, as 6 x 4 + 2.
    for (int i = 0; i < 7; ++i)
        strip.OnScrollTick(); // line 1 reaches the top
    EXPECT_EQ(strip.CurrentIndex(), 1);
    EXPECT_TRUE(timers.Running(kStripShakeTimer));
    EXPECT_EQ(strip.ShakeCount(), 10);
    POINT at{0, 0};
    int moves = 0;
    // Each tick returns a move relative to the last position, and an empty result ends the shake.
    // The moves must add up to zero, or the window would end up displaced.
    while (auto move = strip.OnShakeTick()) {
        at.x += move->x;
        at.y += move->y;
        ++moves;
    }
    EXPECT_EQ(moves, 10);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_FALSE(timers.Running(kStripShakeTimer));
    ScrollToRest(strip, timers);
    strip.StepUp();
    EXPECT_EQ(strip.CurrentIndex(), 1);
    EXPECT_EQ(strip.ShakeCount(), 0);
    strip.StepUp();
    strip.StepUp();
    EXPECT_EQ(strip.CurrentIndex(), 0);
    strip.StepDown();
    strip.StepDown();
    strip.StepDown();
    EXPECT_EQ(strip.CurrentIndex(), 2);
}
