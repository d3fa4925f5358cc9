/*
 * Checks gift lines from the received bytes to the finished HTML: reading a notice, the summary
 * line, the mode line, the broadcast lines and the queue that spreads one gift over several ticks.
 * A test sets up users, props and the viewer in a Fixture, asks it for a builder, and compares
 * what lands in a RecordingPane with fragments put together by the small helpers below. Queue
 * tests call Tick by hand and count the timer calls, so they need no running timer.
 */
#include "gift_line_builder.h"

#include "gift_notice_bytes.h"
#include "gift_queue.h"

#include "textconv.h"
#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::string U8(const CString& text)
{
    return WideToUtf8(text.str());
}
#define EXPECT_LINE(a, b) EXPECT_EQ(U8(a), U8(b))

enum User : DWORD { kViewer = 100, kAlice = 200, kBob = 300, kHiddenVip = 400, kAbsent = 900 };

const CString kRose = u"<img src=\"/app/Item\\2001.gif\"/>";

// Builds the expected clickable name, with class name01 for the viewer's own name and name02 for
// others. The id is compared with the fixed kViewer, so a case that moves the viewer to another id
// must pass self. The name goes in as given, so callers pass it already escaped.
CString ViewSpan(DWORD id, const char16_t* name, bool self = false)
{
    const int n = static_cast<int>(id);
    return FormatText(u"<span style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\" "
                      u"oncontextmenu=\"window.external.ShowMenu('%d')\"><a class=\"%s\">",
                      n, n, n, id == kViewer || self ? u"name01" : u"name02") +
           CString(name) + u"</a></span>";
}

CString Id(DWORD id)
{
    return FormatText(u"<span style=\"color:#7e29be\">(%d)</span>", static_cast<int>(id));
}

CString Count(int n, const char16_t* unitAndName)
{
    return FormatText(u"<span> <strong style=\"font-size:14px; padding:0 3px 0 4px; color:#ff007e;\">%d</strong>", n) +
           CString(unitAndName) + u" </span>";
}

CString Total(int n)
{
    return FormatText(u", 共<strong style=\"font-size:14px; color:#ff007e; padding:0 3px 0 3px;\">%d</strong>朵", n);
}

// The member label is expected where the sender's name comes from the room's user table, and is
// absent where the notice itself carries the name.
const CString kMember = u"<span style=\"color:#7e29be\">[普通会员]</span>";
const CString kGives = u"<span> 送给：</span>";
const CString kMystery = u"<span style=\"color:#7e29be\">神秘人</span>";

// Leaves the names empty, so the builder has to take them from the user table. Both count fields
// get the same number; base is the total before this gift, so a base of 5 and a count of 1 show 6.
GiftNotice Gift(DWORD sender, DWORD receiver, LONG prop, LONG count, LONG base = 0)
{
    GiftNotice notice;
    notice.record.senderId = static_cast<LONG>(sender);
    notice.record.receiverId = static_cast<LONG>(receiver);
    notice.record.propId = prop;
    notice.record.directCount = count;
    notice.record.count = count;
    notice.record.totalBase = base;
    return notice;
}

struct Fixture {
    Fixture()
    {
        // The angle brackets in Bob's name and the tags in prop 2002 would turn into markup if a
        // line took them unescaped. The unit of 2002 is already an escaped ampersand and is
        // expected to come out unchanged.
        chat.users.users = {{kViewer, {u"我自己", 0, 0}},
                            {kAlice, {u"爱丽丝", 0x1, 0}}, // plain member with a role word
                            {kBob, {u"<鲍勃>", 0, 0}},
                            {kHiddenVip, {u"隐", 0x400080, 0}}};
        chat.props.props = {{2001, {u"玫瑰", u"Item\\2001.gif", u"朵"}}, {2082, {u"红包", u"Item\\2082.gif", u"个"}},
                            {2002, {u"<i>花</i>", u"Item\\2002.gif", u"&amp;"}}};
    }
    CGiftLineBuilder Builder(const ChatProfile& profile = ChatViewProfile())
    {
        return CGiftLineBuilder(profile, chat.context, chat.state);
    }
    FakeChat chat;
};

// One good notice is read back first; then each case damages a copy of its bytes. Strings are read
// in order, and the first that does not fit stays empty together with those after it, while the
// read still succeeds.
TEST(GiftNoticeReader, StringsAreClampedAndStopAtTheFirstThatDoesNotFit)
{
    GiftNotice in = Gift(1, 2, 2001, 3);
    in.sender = u"甲";
    in.receiver = u"乙乙";
    in.note = u"note";
    const std::basic_string<uint8_t> bytes = WriteGiftNotice(in);

    GiftNotice out;
    ASSERT_TRUE(ReadGiftNotice(bytes.data(), bytes.size(), out));
    EXPECT_EQ(out.record.propId, 2001);
    EXPECT_EQ(out.sender, CString(u"甲"));
    EXPECT_EQ(out.receiver, CString(u"乙乙"));
    EXPECT_EQ(out.note, CString(u"note"));

    struct Case {
        const char* name;
        size_t cut;          // bytes of the buffer kept
        // A data length of 4+2+4+2 covers the sender's length field and its one character, the
        // receiver's length field and only one of its two characters, so the receiver comes out
        // empty.
        int dataLength;      // the length at 2; -1 keeps it
        int secondLength;    // the second string's length field; -1 keeps it
        const char16_t* receiver;
        const char16_t* note;
        bool ok;
    } cases[] = {
        {"short fixed part", 67, -1, -1, u"", u"", false},
        {"note cut by the buffer", bytes.size() - 1, -1, -1, u"乙乙", u"", true},
        {"data length below 4", bytes.size(), 3, -1, u"", u"", true},
        {"data length ends inside the receiver", bytes.size(), 4 + 2 + 4 + 2, -1, u"", u"", true},
        {"negative length counts as empty", bytes.size(), -1, -5, u"", u"", true},
        {"length above 512 is 512 and does not fit", bytes.size(), -1, 100000, u"", u"", true},
    };
    for (const Case& c : cases) {
        std::basic_string<uint8_t> copy = bytes.substr(0, c.cut);
        if (c.dataLength >= 0 && copy.size() >= 4) {
            copy[2] = static_cast<uint8_t>(c.dataLength);
            copy[3] = static_cast<uint8_t>(c.dataLength >> 8);
        }
        if (c.secondLength != -1) {
            const uint32_t v = static_cast<uint32_t>(c.secondLength);
            // Offset 74 is the receiver's length field: 68 bytes of fixed part, 4 for the sender's
            // length and 2 for its single UTF-16 character.
            for (int i = 0; i < 4; ++i)
                copy[68 + 4 + 2 + i] = static_cast<uint8_t>(v >> (8 * i));
        }
        GiftNotice read;
        EXPECT_EQ(ReadGiftNotice(copy.data(), copy.size(), read), c.ok) << c.name;
        EXPECT_EQ(read.receiver, CString(c.receiver)) << c.name;
        EXPECT_EQ(read.note, CString(c.note)) << c.name;
    }
}

// The hidden flag replaces the sender by 神秘人 for a third party, while the sender still sees his
// own name and id. Names sent in the notice win over the table, so 甲 is expected and not 爱丽丝.
TEST(GiftLine, SummaryLinesOfHiddenAndNamedSenders)
{
    Fixture f;
    const CString open = u"<div class=\"say\"><strong class=\"strong01\">【提示】：</strong>";
    const CString rose = Count(2, u"朵玫瑰") + kRose + Total(2);
    struct Case {
        const char* name;
        DWORD viewer;
        BYTE senderHidden;
        CString expected;
    } cases[] = {
        {"named sender to a third party", kViewer, 0,
         open + ViewSpan(kAlice, u"甲") + Id(kAlice) + kGives + ViewSpan(kBob, u"乙") + rose + u"</div>"},
        {"hidden sender to a third party", kViewer, 1, open + kMystery + kGives + ViewSpan(kBob, u"乙") + rose + u"</div>"},
        {"hidden sender sees himself", kAlice, 1,
         open + ViewSpan(kAlice, u"甲", true) + Id(kAlice) + kGives + ViewSpan(kBob, u"乙") + rose + u"</div>"},
    };
    for (const Case& c : cases) {
        f.chat.viewer.id = c.viewer;
        GiftNotice gift = Gift(kAlice, kBob, 2001, 2);
        gift.sender = u"甲";
        gift.receiver = u"乙";
        gift.record.senderHidden = c.senderHidden;
        RecordingPane pane(kPublicPaneId);
        f.Builder().AddGiftLine(pane, gift);
        ASSERT_EQ(pane.lines.size(), 1u) << c.name;
        EXPECT_LINE(pane.lines[0], c.expected) << c.name;
    }
}

TEST(GiftLine, SummaryFromTheRoomTableWithBadgesLabelsAndEscapedNames)
{
    Fixture f;
    RecordingPane pane(kPublicPaneId);
    // Base 5 plus count 1 gives the total of 6, which is followed by the prop's own unit and not
    // by 朵.
    f.Builder().AddGiftLine(pane, Gift(kAlice, kBob, 2002, 1, 5));
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_LINE(pane.lines[0], u"<div class=\"say\"><strong class=\"strong01\">【提示】：</strong>"
                             u"<span style=\"color:#7e29be\">[普通会员]</span>" +
                                 ViewSpan(kAlice, u"爱丽丝") + Id(kAlice) + kGives + ViewSpan(kBob, u"&lt;鲍勃&gt;") +
                                 Count(1, u"&amp;&lt;i&gt;花&lt;/i&gt;") + u"<img src=\"/app/Item\\2002.gif\"/>" +
                                 u", 共<strong style=\"font-size:14px; color:#ff007e; padding:0 3px 0 3px;\">6</strong>&amp;</div>");

    // An unknown prop drops the line.
    f.Builder().AddGiftLine(pane, Gift(kAlice, kBob, 7777, 1));
    EXPECT_EQ(pane.lines.size(), 1u);
}

// In mode 0 a hidden sender shows differently by viewer: the receiver gets the name beside the
// mark but no id, a third party the mark alone, and hall role 0x4 the name and id without the
// mark.
TEST(GiftLine, ModeLineHiddenSenderByViewer)
{
    struct Case {
        const char* name;
        DWORD viewer;
        DWORD hallRole;
        CString expected;
    } cases[] = {
        {"receiver sees the name and the mark", kBob, 0,
         ViewSpan(kAlice, u"甲") + kMystery + kGives + ViewSpan(kBob, u"&lt;鲍勃&gt;", true)},
        {"third party sees the mark alone", kViewer, 0, kMystery + kGives + ViewSpan(kBob, u"&lt;鲍勃&gt;")},
        {"a system manager sees the name and id", kViewer, 0x4, ViewSpan(kAlice, u"甲") + Id(kAlice) + kGives + ViewSpan(kBob, u"&lt;鲍勃&gt;")},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.id = c.viewer;
        f.chat.viewer.hallRole = c.hallRole;
        GiftNotice gift = Gift(kAlice, kBob, 2001, 1, 3);
        gift.sender = u"甲";
        gift.receiver = u"乙";
        gift.record.senderHidden = 1;
        RecordingPane pane(kPublicPaneId);
        f.Builder().AddGiftLineEx(pane, 0, gift, nullptr);
        ASSERT_EQ(pane.lines.size(), 1u) << c.name;
        EXPECT_LINE(pane.lines[0], u"<div class=\"say\">" + c.expected + Count(1, u"朵玫瑰") + kRose + Total(4) + u"</div>")
            << c.name;
    }
}

TEST(GiftLine, MoneyPropAndBlockedPropMessages)
{
    Fixture f;
    GiftNotice gift = Gift(kViewer, kBob, 2082, 1);
    // The amount appears in whole units of 10000, rounded down: 129999 gives 12万, and 9999 further
    // down gives 0万.
    gift.record.money = 129999;
    RecordingPane pane(kPublicPaneId);
    f.Builder().AddGiftLineEx(pane, 0, gift, nullptr);
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_GE(pane.lines[0].Find(u"<span> 一个12万红包 </span><img src=\"/app/Item\\2082.gif\"/>(11.28 09:05)</div>"), 0);
    gift.record.money = 9999;
    // Unlike the summary line, the money line is still written when its prop is unknown; unit,
    // name and picture path are then empty.
    f.chat.props.props.erase(2082);
    f.Builder().AddGiftLineEx(pane, 0, gift, nullptr);
    ASSERT_EQ(pane.lines.size(), 2u);
    EXPECT_GE(pane.lines[1].Find(u"<span> 一0万 </span><img src=\"\"/>"), 0);

    f.chat.options.blockProps = true;
    f.Builder().AddGiftLineEx(pane, 0, gift, nullptr);
    EXPECT_EQ(pane.lines.size(), 2u);
}

class FakeGiftTimer : public IGiftQueueTimer {
public:
    void StartGiftTimer() override { ++starts; }
    void KillGiftTimer() override { ++kills; }
    int starts = 0;
    int kills = 0;
};

// Two waiting gifts alternate, one unit per tick. The first has 3 units on a base of 10 and shows
// totals 11, 12, 13; the second has 2 units on a base of 0 and shows 1, 2. Taken in turn that is
// 11, 1, 12, 2, 13.
TEST(GiftQueue, UnitsTakeTurnsOneLinePerTick)
{
    Fixture f;
    FakeGiftTimer timer;
    CGiftQueue queue(timer);
    CGiftLineBuilder lines = f.Builder();
    RecordingPane pane(kPublicPaneId);

    queue.QueueGiftLines(lines, &pane, Gift(kAlice, kBob, 2001, 3, 10), 0);
    queue.QueueGiftLines(lines, &pane, Gift(kBob, kAlice, 2001, 2, 0), 0);
    EXPECT_EQ(timer.starts, 1);
    EXPECT_TRUE(pane.lines.empty());

    std::vector<int> totals;
    for (int tick = 0; tick < 5; ++tick) {
        queue.Tick(lines, &pane);
        ASSERT_EQ(pane.lines.size(), static_cast<size_t>(tick + 1));
        const CString& line = pane.lines.back();
        // Even ticks show the first gift and odd ticks the second. The line names the gift's full
        // count, 3 or 2; only the total moves on.
        EXPECT_GE(line.Find(Count(tick % 2 == 0 && tick < 5 ? (tick == 4 ? 3 : 3) : 2, u"朵玫瑰")), 0) << tick;
        // A total of 1 is not found inside 11, because the tags around the number are part of the
        // searched text.
        for (int total : {1, 2, 11, 12, 13}) {
            if (line.Find(Total(total)) >= 0)
                totals.push_back(total);
        }
    }
    EXPECT_EQ(totals, (std::vector<int>{11, 1, 12, 2, 13}));
    EXPECT_EQ(timer.kills, 1);
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(GiftQueue, PicturesPerUnitDirectPropsAndHugeCounts)
{
    Fixture f;
    FakeGiftTimer timer;
    CGiftQueue queue(timer);
    CGiftLineBuilder lines = f.Builder();
    RecordingPane pane(kPublicPaneId);

    GiftNotice five = Gift(kAlice, kBob, 2001, 5);
    // Kind 2 puts all five pictures into one line without a running total, so a single tick
    // empties the queue, where the gift of 3 above needed three.
    five.record.pictureKind = 2;
    queue.QueueGiftLines(lines, &pane, five, 0);
    queue.Tick(lines, &pane);
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_LINE(pane.lines[0], u"<div class=\"say\">" + kMember + ViewSpan(kAlice, u"爱丽丝") + Id(kAlice) + kGives +
                                 ViewSpan(kBob, u"&lt;鲍勃&gt;") + Count(5, u"朵玫瑰") + kRose + kRose + kRose + kRose +
                                 kRose + u"</div>");
    EXPECT_EQ(queue.Size(), 0u);

    // The money prop never waits.
    queue.QueueGiftLines(lines, &pane, Gift(kAlice, kBob, 2082, 1), 0);
    EXPECT_EQ(pane.lines.size(), 2u);
    EXPECT_EQ(queue.Size(), 0u);

    // A peer's count of 2^31-1: one line at once, pictures capped, count as sent.
    GiftNotice huge = Gift(kAlice, kBob, 2001, INT_MAX);
    huge.record.pictureKind = 1;
    queue.QueueGiftLines(lines, &pane, huge, 0);
    queue.Tick(lines, &pane);
    ASSERT_EQ(pane.lines.size(), 3u);
    EXPECT_GE(pane.lines[2].Find(Count(INT_MAX, u"朵玫瑰")), 0);
    // Compared with the first line, the five pictures are swapped for the capped number, and the
    // count has ten digits (2147483647) instead of one (5), which adds 9 characters.
    EXPECT_EQ(pane.lines[2].GetLength(), pane.lines[0].GetLength() - 5 * kRose.GetLength() +
                                              kMaxGiftPictures * kRose.GetLength() + 9);
    EXPECT_EQ(queue.Size(), 0u);
}

// The units to show are ten for each step between base and time, at least one and at most the
// gift's count; the running total starts at count minus units plus the gift's base total. For 7
// units on 4, no step gives 1 unit and 7-1+4=10, one step gives all 7 and 4.
TEST(GiftQueue, EntriesFromABase)
{
    struct Case {
        LONG time;
        LONG base;
        DWORD units;
        DWORD running;
    } cases[] = {
        {100, 100, 1, 7 + 4 - 1}, // no time passed: one unit, the total starts near the end
        {100, 99, 7, 4},          // 10 > count
        {100, 100 - 0, 1, 10},
    };
    cases[2] = {1000, 1000, 1, 10};
    for (const Case& c : cases) {
        GiftNotice gift = Gift(kAlice, kBob, 2001, 7, 4);
        gift.record.time = c.time;
        if (&c == &cases[2])
            gift.record.totalBase = 4;
        const GiftQueueEntry entry = MakeGiftQueueEntry(gift, c.base);
        EXPECT_EQ(entry.unitsToShow, c.units) << c.time << " " << c.base;
        if (&c != &cases[2])
            EXPECT_EQ(entry.runningTotal, c.running) << c.time << " " << c.base;
    }
    GiftNotice many = Gift(kAlice, kBob, 2001, INT_MAX);
    EXPECT_EQ(MakeGiftQueueEntry(many, 0).unitsToShow, kMaxGiftUnitLines);
    GiftNotice partial = Gift(kAlice, kBob, 2001, 50, 4);
    // Three steps at ten units each give 30 of the 50, and the total starts at 50-30+4=24.
    partial.record.time = 103;
    const GiftQueueEntry entry = MakeGiftQueueEntry(partial, 100);
    EXPECT_EQ(entry.unitsToShow, 30u);
    EXPECT_EQ(entry.runningTotal, 50u - 30u + 4u);
}

// The private pane gets the text with a relay link, the public pane the same head with the
// picture. The viewer is the receiver at first, so the line says 您 and has no notme wrapper.
TEST(GiftBroadcast, RelayForPrivilegedReceiversAndPicturesOfOtherRooms)
{
    Fixture f;
    f.chat.viewer.role = 0x8;
    f.chat.lists.servers = {{2, u"电信一区"}};
    GiftNotice gift = Gift(kAlice, kViewer, 2001, 3);
    // The name mixes an escaped apostrophe with raw brackets. In the visible text the entity is
    // kept and the brackets are escaped; in the link's onclick its ampersand is escaped too, so
    // decoding the attribute gives back the entity and not a quote that would end the script
    // string.
    gift.sender = u"A&#39;<b>";
    gift.receiver = u"我";
    gift.record.dataLength = 20;
    gift.record.time = 3600 * 10 + 60 * 7;
    gift.record.serverNumber = 2;
    gift.record.roomId = 9999;
    RecordingPane privatePane, publicPane(kPublicPaneId);
    f.Builder().AddBroadcastLine(privatePane, &publicPane, gift);
    ASSERT_EQ(privatePane.lines.size(), 1u);
    const CString strong = u"<strong style=\" font-family:宋体; font-size:12px; color:#FF6464;\">";
    const CString time = u"<font style=\" font-family:宋体; font-size:12px; color:#000\">(03.07 10:07)</font>";
    const CString head = u"<div><strong class=\"strong01\">【提示】：</strong>" + strong + u"电信一区 </strong>"
                         u"<strong style=\"color:#ff007e\"><font style=\"font-size:16px; color:#7e29be\">A&#39;&lt;b&gt;(200)"
                         u"</font></strong>" +
                         strong + u" 送给：</strong><strong style=\"color:#ff007e\"><font style=\"font-size:14px; "
                                  u"color:#ff0000\">您</font></strong>" +
                         strong + u" 3朵玫瑰</strong>";
    EXPECT_LINE(privatePane.lines[0],
              head + time +
                  u" <span style=\"CURSOR: hand; color: #008200; text-decoration:underline;\" onclick=\"window.external."
                  u"ShowTempHornDlg('A&amp;#39;&lt;b&gt;(200) 送给: 我(100) 3朵玫瑰')\">转播</span></div>");
    ASSERT_EQ(publicPane.lines.size(), 1u);
    EXPECT_LINE(publicPane.lines[0], head + kRose + time + u"</div>");

    // A plain member gets no link; a gift between others is wrapped; the
    // current room or a room kind 6 writes no picture line.
    f.chat.viewer.role = 0;
    // Bob is neither sender nor receiver of this gift, so his private line gets the notme wrapper.
    f.chat.viewer.id = kBob;
    f.chat.room.kind = 6;
    f.Builder().AddBroadcastLine(privatePane, &publicPane, gift);
    ASSERT_EQ(privatePane.lines.size(), 2u);
    EXPECT_EQ(privatePane.lines[1].Find(u"转播"), -1);
    EXPECT_EQ(privatePane.lines[1].Find(u"<div name=\"notme\">"), 0);
    EXPECT_EQ(publicPane.lines.size(), 1u);

    // The chat bar: which 1 writes the picture line whatever the room kind.
    RecordingPane bar;
    f.Builder(ChatBarProfile()).AddBroadcastGiftLine(bar, gift, 1);
    ASSERT_EQ(bar.lines.size(), 1u);
    EXPECT_GE(bar.lines[0].Find(u"color:#c807d9\">A&#39;&lt;b&gt;(200)"), 0);
}

} // namespace
