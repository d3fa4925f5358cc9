/*
 * Covers the path of a siege result from raw bytes to what the user sees, and the horn bar's
 * clock. Siege() builds records whose tail length can be made to disagree with their content;
 * ReadSiegeResult turns them into a SiegeState, and SiegeChangeText compares an old and a new
 * state from one viewer's side. The feed test then runs the same records through CHornBarFeed,
 * which keeps the latest state for redrawing. The clock test walks one CHornBarClock through a
 * room's changes, so its steps depend on their order.
 */
#include "horn_bar_clock.h"
#include "horn_bar_feed.h"
#include "siege_state.h"

#include "fake_horn_bar_host.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A siege result: the head (tail length, ids, cavalry, time) and its two names.
std::vector<BYTE> Siege(DWORD general, const std::u16string& generalName, DWORD wife, const std::u16string& wifeName,
                        int tailLength = -1)
{
    std::vector<BYTE> record(kSiegeHeadSize, 0);
    // A name is a four-byte count of bytes, not characters, followed by UTF-16 text without a
    // terminator.
    auto put = [&record](const std::u16string& name) {
        const DWORD bytes = static_cast<DWORD>(name.size() * 2);
        const size_t at = record.size();
        record.resize(at + 4 + bytes);
        std::memcpy(record.data() + at, &bytes, 4);
        std::memcpy(record.data() + at + 4, name.data(), bytes);
    };
    put(generalName);
    put(wifeName);
    // The default of -1 writes the true size of both names; any other value goes in as given, so a
    // test can claim too much or too little.
    const SHORT tail = static_cast<SHORT>(tailLength >= 0 ? tailLength : record.size() - kSiegeHeadSize);
    const DWORD cavalry = 30, time = 3600;
    std::memcpy(record.data() + 2, &tail, 2);
    std::memcpy(record.data() + 4, &general, 4);
    std::memcpy(record.data() + 8, &wife, 4);
    std::memcpy(record.data() + 24, &cavalry, 4);
    std::memcpy(record.data() + 48, &time, 4);
    return record;
}

TEST(Siege, NamesAreBoundedByTheTailAndTheRecord)
{
    // A one-character name takes 4 + 2 = 6 bytes. A tail of 10 therefore holds the general's name
    // and leaves 4, too few for the wife's. Cutting the record at head + 8 leaves 2 after the
    // first name, whatever the tail length claims. Three characters need 10 bytes, so a tail of 8
    // loses that name and the one behind it.
    struct Case {
        const char* name;
        std::vector<BYTE> record;
        size_t size; // 0: the whole record
        const char16_t *general, *wife;
    } cases[] = {
        {"both fit", Siege(1, u"甲", 2, u"乙"), 0, u"甲", u"乙"},
        {"the wife's beyond the tail length", Siege(1, u"甲", 2, u"乙", 10), 0, u"甲", u""},
        {"no tail length", Siege(1, u"甲", 2, u"乙", 0), 0, u"", u""},
        {"a tail length past the record's end", Siege(1, u"甲", 2, u"乙", 0x7FFF), kSiegeHeadSize + 8, u"甲", u""},
        {"the general's does not fit: neither", Siege(1, u"甲甲甲", 2, u"乙", 8), 0, u"", u""},
        {"only the head", Siege(1, u"甲", 2, u"乙"), kSiegeHeadSize, u"", u""},
    };
    for (Case& c : cases) {
        const SiegeState s = ReadSiegeResult(c.record.data(), c.size ? c.size : c.record.size());
        EXPECT_EQ(U8(s.generalName), U8(c.general)) << c.name;
        EXPECT_EQ(U8(s.wifeName), U8(c.wife)) << c.name;
        // The ids sit in the head, so they are read even when no name fits.
        EXPECT_EQ(s.GeneralId(), 1u) << c.name;
    }
    // A name longer than its buffer is cut to 256 units.
    const std::u16string longName(300, u'长');
    const auto record = Siege(1, longName, 2, u"乙");
    const SiegeState s = ReadSiegeResult(record.data(), record.size());
    // The name is cut, but the reader still has to step over all its 600 bytes, or the wife's name
    // after it would not be found.
    EXPECT_EQ(s.generalName.GetLength(), kSiegeNameUnits);
    EXPECT_EQ(U8(s.wifeName), U8(u"乙"));
}

TEST(Siege, TextForTheViewer)
{
    // The old pair is general 10 and wife 11; the table looks at a change as each of them and as
    // the outsider 77.
    const auto oldRecord = Siege(10, u"老将", 11, u"老妻");
    const SiegeState before = ReadSiegeResult(oldRecord.data(), oldRecord.size());
    // A viewer who keeps the same place gets an empty text. One who takes a new place is
    // congratulated, with the old holder named from the earlier record; one who loses a place is
    // told who took it, from the new record. Anyone else reads the general announcement.
    struct Case {
        DWORD viewer, newGeneral, newWife;
        const char16_t* text;
    } cases[] = {
        {10, 10, 12, u""},
        {10, 20, 10, u"您被新将(20)击败了,还成了他的将军夫人"},
        {10, 20, 21, u"您被新将(20)攻下了主城,重整旗鼓夺回主城"},
        {11, 11, 21, u"恭喜您击败了老将(10)成为本社区的大将军"},
        {11, 20, 11, u""},
        {11, 20, 21, u"新妻(21)取代您成为了本社区的新的将军夫人"},
        {77, 77, 21, u"恭喜您击败了老将(10)成为本社区的大将军"},
        {77, 20, 77, u"恭喜您取代老妻(11)成为本社区的将军夫人"},
        {77, 20, 21, u"恭喜新将(20)和新妻(21)，他们成为了本社区的大将军和将军夫人"},
    };
    for (const Case& c : cases) {
        const auto newRecord = Siege(c.newGeneral, u"新将", c.newWife, u"新妻");
        const SiegeState after = ReadSiegeResult(newRecord.data(), newRecord.size());
        // The viewer is passed as a test on an id, so the text code needs no knowledge of the
        // logged-in user.
        EXPECT_EQ(U8(SiegeChangeText(before, after, [&](DWORD id) { return id == c.viewer; })), U8(c.text))
            << c.viewer << " " << c.newGeneral << " " << c.newWife;
    }
}

TEST(Siege, ResultsTextsAndTheInfoLine)
{
    FakeHornBarHost host;
    RecordingPane pane;
    CHornBarFeed feed(host, HornBarLook::Classic);
    feed.SetPane(&pane);
    // The names carry markup to show that angle brackets are escaped in both the system text and
    // the pane line, while the ampersand stays as it is.
    const auto record = Siege(20, u"<b>将", 21, u"妻&");
    feed.OnSiegeResult(record.data(), record.size(), 0);
    ASSERT_EQ(host.systemTexts.size(), 1u);
    EXPECT_EQ(U8(host.systemTexts[0]), U8(u"恭喜&lt;b&gt;将(20)和妻&(21)，他们成为了本社区的大将军和将军夫人"));
    ASSERT_EQ(pane.lines.size(), 1u);
    // The 30 and the 3600 come from Siege(); "(t3600)" is how the fake host writes that time.
    EXPECT_EQ(U8(pane.lines[0]),
              U8(u"<div class=\"head\"><img src=\"/app/Item\\laba.gif\" width=\"16\" height=\"14\" />攻城信息：</div>"
                 u"<div class=\"gch\"> <marquee direction=\"left\" scrollamount=\"3\" >&lt;b&gt;将(20)用<strong>30个骑兵"
                 u"</strong>攻下了主城送给妻&(21),他们成为了本社区的城主。<span>(攻城时间:(t3600))</span>"
                 u"</marquee></div>"));
    EXPECT_TRUE(host.sounds.empty());

    // Quiet: stored and shown, nothing said.
    feed.OnSiegeResult(record.data(), record.size(), 1);
    EXPECT_EQ(host.systemTexts.size(), 1u);
    EXPECT_EQ(pane.lines.size(), 2u);
    feed.AddSiegeInfoLine(); // after the pane emptied
    EXPECT_EQ(pane.lines.size(), 3u);

    // A wife id of 0 shows nothing.
    const auto single = Siege(20, u"将", 0, u"");
    feed.OnSiegeResult(single.data(), single.size(), 1);
    EXPECT_EQ(pane.lines.size(), 3u);
    // The result replaced the stored state although no line was drawn.
    EXPECT_EQ(feed.Siege().WifeId(), 0u);

    // Without a room window nothing is said.
    host.hasRoom = false;
    feed.OnSiegeResult(record.data(), record.size(), 0);
    EXPECT_EQ(host.systemTexts.size(), 1u);
}

TEST(HornClock, TextsAndTicks)
{
    EXPECT_EQ(U8(FormatMicTime(3725)), "01:02:05");
    // Hours do not wrap at 24.
    EXPECT_EQ(U8(FormatMicTime(90000)), "25:00:00");

    CHornBarClock clock;
    // The fields are, in order: room window present, Rv room, user on seat 1, then hour, minute
    // and second.
    HornClockInputs other{true, false, 0, 9, 5, 3};
    EXPECT_EQ(U8(clock.FirstLabel(other)), "09:05:03");
    EXPECT_EQ(U8(*clock.Tick(other)), "09:05:03");

    // An Rv room without a counter stands at zero.
    HornClockInputs rv{true, true, 0, 9, 5, 3};
    EXPECT_EQ(U8(clock.FirstLabel(rv)), U8(u"麦时 00:00:00"));
    // An empty result means the label need not change: the counter already stands at zero.
    EXPECT_FALSE(clock.Tick(rv).has_value());

    // With a speaker on seat 1 it counts.
    clock.SetMicTime(59, 5);
    // The same id as given to SetMicTime, so the tick goes on from 59 to 60.
    rv.micUserId = 5;
    EXPECT_EQ(U8(*clock.Tick(rv)), U8(u"麦时 00:01:00"));
    EXPECT_EQ(clock.Counter(), 60);
    // The seat empties: the counter starts again.
    rv.micUserId = 0;
    // The tick that finds the seat empty still returns a text, to bring the label back to zero;
    // the one after it returns nothing.
    EXPECT_EQ(U8(*clock.Tick(rv)), U8(u"麦时 00:00:00"));
    EXPECT_EQ(clock.Counter(), 0);
    EXPECT_FALSE(clock.Tick(rv).has_value());

    // Without a room window the clock reads zero.
    EXPECT_EQ(U8(clock.ClockText({false, false, 0, 9, 5, 3})), "00:00:00");
    EXPECT_EQ(CHornBarClock::RoomClockTime(false, 1000, 500, 7), 1000);
    // With true the result is 500 + 7 and the 1000 is left out; with false the 1000 comes back
    // unchanged.
    EXPECT_EQ(CHornBarClock::RoomClockTime(true, 1000, 500, 7), 507);
}

} // namespace
