// The rules of the trees, slider, digit filter and tab bar, without a window.
#include "digits_filter.h"
#include "group_tree_metrics.h"
#include "slider_model.h"
#include "tab_bar_layout.h"
#include "tree_item_records.h"

#include <gtest/gtest.h>

TEST(TreeItemRecords, DataZeroHasNoRecordAndTagsCount)
{
    TreeItemRecords r;
    r.SetStyle(0, RGB(1, 2, 3), nullptr);
    r.SetNote(0, u"note");
    // Data 0 can hold nothing: the two setters above leave no record, and SetTag reports the
    // refusal.
    EXPECT_FALSE(r.SetTag(0, 5));
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_EQ(r.Find(0), nullptr);

    r.SetNote(7, u"hello");
    EXPECT_EQ(r.GetNote(7), CString(u"hello"));
    EXPECT_FALSE(r.HasTag(7)); // a record without a tag shows no count
    // Tag 0 is a real count. HasTag must tell "set to 0" from "never set", so it cannot test the
    // number itself.
    EXPECT_TRUE(r.SetTag(7, 0));
    EXPECT_TRUE(r.HasTag(7));
    EXPECT_EQ(GroupCountText(r.Find(7)->m_nTag), CString(u"(0人)"));
    EXPECT_EQ(r.GetNote(8), CString());
    r.Clear();
    EXPECT_FALSE(r.HasTag(7));
}

TEST(GroupTreeMetrics, ScrollRanges)
{
    RECT client{0, 0, 200, 100};
    struct Case {
        const char* name;
        TreeScrollBar h, v;
        GroupTreeMetrics want;
    };
    // Content width is max - min + 1, so 0..299 gives 300, and position 40 moves the origin to
    // -40. Vertical positions count items: position 3 with items 30 high gives -90. Content never
    // gets smaller than the client, 200 by 100, which the narrow and short rows check.
    const Case cases[] = {
        {"no bars", {}, {}, {0, 200, 0, 100}},
        {"horizontal scrolled", {true, 0, 299, 40}, {}, {-40, 300, 0, 100}},
        {"horizontal narrower than the client", {true, 0, 50, 0}, {}, {0, 200, 0, 100}},
        {"vertical 0..100 counts as nothing", {}, {true, 0, 100, 0}, {0, 200, 0, 100}},
        {"vertical taller than the client", {}, {true, 0, 10, 3}, {0, 200, -90, 31 * 12}},
        {"vertical shorter than the client", {}, {true, 0, 1, 0}, {0, 200, 0, 100}},
    };
    for (const Case& c : cases) {
        GroupTreeMetrics m = RecalcGroupTreeMetrics(client, c.h, c.v, 30);
        EXPECT_EQ(m.originX, c.want.originX) << c.name;
        EXPECT_EQ(m.contentWidth, c.want.contentWidth) << c.name;
        EXPECT_EQ(m.originY, c.want.originY) << c.name;
        EXPECT_EQ(m.contentHeight, c.want.contentHeight) << c.name;
    }
    int selected = 4;
    EXPECT_EQ(HoverItem(4, selected), 0); // never the selection
    EXPECT_EQ(HoverItem(3, selected), 3);
}

TEST(SliderModel, PositionsClampAndMarkThePlayedPart)
{
    SliderModel s;
    s.SetRange(0, 10, 1);
    // Both ends are positions, so 0..10 needs 11 marks.
    ASSERT_EQ(s.m_marks.size(), 11u);
    EXPECT_EQ(s.SetPos(99, false, false), 0);
    EXPECT_EQ(s.m_nPos, 10);
    // A run is a pair of first and last marked positions, both included.
    EXPECT_EQ(s.PlayedRuns(), (std::vector<std::pair<int, int>>{{0, 10}})); // a run reaching the end
    s.SetPos(-5, false, false);
    EXPECT_EQ(s.m_nPos, 0);
    EXPECT_EQ(s.PlayedRuns(), (std::vector<std::pair<int, int>>{{0, 0}})); // only the first
    // The last argument says that a drag is under way. An update without the second argument is
    // then ignored, while the call with both set below goes through.
    EXPECT_EQ(s.SetPos(5, false, true), 0);                                // refused while dragging
    EXPECT_EQ(s.m_nPos, 0);
    s.SetPos(5, true, true);
    EXPECT_EQ(s.m_nPos, 5);
}

TEST(SliderModel, RefusedRangeNeverWritesMarks)
{
    SliderModel s;
    s.SetPos(30, false, false);
    // An empty range leaves the bounds at 0..100, but the third argument is stored all the same.
    s.SetRange(5, 5, 1); // only the track flag changes
    EXPECT_EQ(s.m_bTrackPlayed, 1);
    EXPECT_EQ(s.m_nMin, 0);
    EXPECT_EQ(s.m_nMax, 100);
    EXPECT_TRUE(s.m_marks.empty());
    // The mark list is still empty, so marking up to position 100 would write past its end.
    s.SetPos(100, false, false); // no marks sized for the range: none written
    EXPECT_TRUE(s.m_marks.empty());
    EXPECT_EQ(s.m_nPos, 100);
}

TEST(SliderModel, PointerMapping)
{
    SliderModel s; // 0..100
    struct Case {
        int x, width, thumb, position, tip;
    };
    // The tip scales x over the free travel, width minus thumb: 50 of 100 gives 50, and 5 of 2 is
    // held at 100. A thumb as wide as the track or wider leaves no travel and gives 0, with no
    // division by zero. The two mappings are not interchangeable: at x = 50 the position is 51 but
    // the tip 50.
    const Case cases[] = {
        {0, 114, 12, 0, 0},       {50, 112, 12, 51, 50},   {100, 112, 12, 100, 100}, {200, 112, 12, 100, 100},
        {-30, 112, 12, 0, 0},     {5, 14, 12, 0, 100},    {5, 10, 12, 0, 0},        {5, 12, 12, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.PositionFromX(c.x, c.width, c.thumb), c.position) << c.x << " in " << c.width;
        EXPECT_EQ(s.TipValueFromX(c.x, c.width, c.thumb), c.tip) << c.x << " in " << c.width;
    }
}

TEST(SliderModel, TipTexts)
{
    SliderModel s;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours appear by the time shown, not by the
    // total, so the start of the same track reads 00:00. A total of 0 gives the volume text, and a
    // negative one an empty string.
    EXPECT_EQ(s.TipText(100, 3725), CString(u"01:02:05"));
    EXPECT_EQ(s.TipText(0, 3725), CString(u"00:00"));
    EXPECT_EQ(s.TipText(50, 120), CString(u"01:00"));
    EXPECT_EQ(s.TipText(30, 0), CString(u"调节扬声器音量 30/100"));
    EXPECT_EQ(s.TipText(30, -1), CString());
}

TEST(DigitsFilter, BackspacePassesAndTheMaximumHolds)
{
    struct Case {
        UINT ch;
        int length, maximum;
        bool passes;
    };
    // Character 8 is backspace and must pass at full length, or a full field could not be
    // corrected. A maximum of 0 means no limit, so '9' passes at length 40. The full-width digit
    // is refused for what it is, as no limit applies there.
    const Case cases[] = {
        {'5', 3, 4, true}, {'5', 4, 4, false}, {8, 4, 4, true}, {'a', 0, 4, false},
        {'9', 40, 0, true}, {u'５', 0, 0, false}, {' ', 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitPasses(c.ch, c.length, c.maximum), c.passes) << c.ch << " at " << c.length;
}

TEST(TabBarLayout, ButtonsAndReleases)
{
    TabBarLayout t;
    t.buttonWidth = 40, t.barHeight = 50, t.cellWidth = 20, t.cellHeight = 20, t.count = 3;
    RECT client{0, 0, t.TotalWidth(), t.TotalHeight()};
    // Each button takes 50: its width of 40 and the default gap of 10. The default border adds 2
    // on each side.
    EXPECT_EQ(t.TotalWidth(), 3 * 50 + 4);
    EXPECT_EQ(t.TotalHeight(), 54);
    RECT b1 = t.ButtonBox(client, 1);
    EXPECT_EQ(b1.left, 2 + 50);
    EXPECT_EQ(b1.right, 2 + 50 + 40);
    RECT cell = t.CellRect(client, 1);
    // The cell is centred in its button: (40 - 20) / 2 = 10 across and (50 - 20) / 2 = 15 down.
    EXPECT_EQ(cell.left, b1.left + 10);
    EXPECT_EQ(cell.top, 2 + 15);
    // Less the border, 60 becomes 58, inside button 1 at 50 to 90; 45 becomes 43, past button 0,
    // which ends at 40.
    EXPECT_EQ(t.ItemFromPoint(client, {60, 10}), 1);
    EXPECT_EQ(t.ItemFromPoint(client, {45, 10}), -1); // the gap
    EXPECT_EQ(t.ItemFromPoint(client, {1, 10}), -1);  // the border
    t.border = 0;
    EXPECT_EQ(t.ItemFromPoint(client, {0, 10}), 0);

    std::vector<UINT> ids{0x10065, 0x20000, 300};
    // A command needs press and release on the same button, and only the low word of its id is
    // sent: 0x10065 gives 0x65. A result of 0 means no command.
    EXPECT_EQ(TabBarReleaseCommand(ids, 0, 0), 0x65);
    EXPECT_EQ(TabBarReleaseCommand(ids, 0, 2), 0);  // released over another button
    EXPECT_EQ(TabBarReleaseCommand(ids, 1, 1), 0);  // low word 0
    EXPECT_EQ(TabBarReleaseCommand(ids, -1, 2), 0); // nothing pressed
    EXPECT_EQ(TabBarReleaseCommand(ids, 5, 5), 0);  // past the buttons
}
