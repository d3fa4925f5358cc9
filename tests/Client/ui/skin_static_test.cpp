// The drawing surface: fill, picture columns and the parent's picture, the
// icon beside a moving text, the link's hover and click; the bulletin line:
// notices cycling on its timer, their pause, shortening and the hall's
// bulletin message.
#include "adv_static.h"
#include "test_parent.h"
#include "test_pictures.h"
#include "test_skin.h"
#include "fake_timers.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr UINT kStaticId = 400;
// Lies in the WM_APP range, so it cannot collide with a message of the system or of a standard
// control.
constexpr UINT WM_TEST_LINK = WM_APP + 1;

COLORREF Pixel(CWnd& w, int x, int y) { return uitest::BackingPixel(&w, x, y); }

bool Shows(CWnd& w, COLORREF c, int x, int y)
{
    return uitest::PumpUntil([&] { return Pixel(w, x, y) == c; }, 2000);
}

// A link that tells its parent of each click.
class LinkStatic : public CZWStatic {
public:
    LinkStatic() { m_bLinkMode = 1; }
    // The message is posted, so the parent sees the click only after the test has pumped.
    void OnLinkClicked() override { GetParent()->PostMessage(WM_TEST_LINK); }
};

AdvNoticeRecord Notice(int id, const char16_t* text, int seconds)
{
    // Zeroing the record first leaves the fields not set here at 0.
    AdvNoticeRecord r{};
    r.id = id;
    WideCopy(r.text.wide, 130, text);
    r.seconds = seconds;
    return r;
}

AdvNoticeRecord NarrowNotice(int id, const char* utf8, int seconds)
{
    AdvNoticeRecord r{};
    r.id = id;
    // Copies at most the size of the field; a text that fills it gets no terminator, which the
    // reader has to cope with.
    std::strncpy(r.text.narrow, utf8, sizeof r.text.narrow);
    r.seconds = seconds;
    return r;
}

} // namespace

TEST(ZWStatic, FillOrMiddleColumnOfItsPicture)
{
    TestParent parent;
    CZWStatic s;
    ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, kStaticId));
    s.SetBkColor(RGB(3, 4, 5));
    s.Invalidate();
    EXPECT_TRUE(Shows(s, RGB(3, 4, 5), 50, 10));

    HBITMAP columns = MakeColumns(10, 20, {RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250)});
    s.SetBackground(columns, 3, FALSE, 0);
    DeleteObject(columns); // the static keeps its own share
    s.Invalidate();
    EXPECT_TRUE(Shows(s, RGB(0, 250, 0), 0, 5));
    // Both sides of the picture's first 10-pixel seam, a point further in and the last column: the
    // middle column has to repeat across all 100 pixels without a cap of another colour.
    for (int x : {9, 10, 55, 99})
        EXPECT_EQ(Pixel(s, x, 5), RGB(0, 250, 0)) << x;

    // From the parent: the picture is anchored at the parent's bottom-right.
    HBITMAP lines = CreateBitmap(300, 200, 1, 32, nullptr);
    // The red part is the line number. The static's top is at 10 in the parent, so its first pixel
    // must be red 10; a picture drawn from the static's own corner would give red 0.
    for (int y = 0; y < 200; ++y)
        FillPicture(lines, {0, y, 300, y + 1}, RGB(y, 7, 7));
    s.SetBackground(lines, 0, TRUE, 0);
    DeleteObject(lines);
    s.Invalidate();
    EXPECT_TRUE(Shows(s, RGB(10, 7, 7), 0, 0)) << "the parent's line 10";
}

TEST(ZWStatic, LinkHoversAndPostsItsClickOnlyOverTheText)
{
    TestParent parent;
    LinkStatic link;
    // SS_NOTIFY is needed: a static without it lets the mouse through to its parent and would
    // neither hover nor click.
    ASSERT_TRUE(link.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 210, 40), &parent, kStaticId));
    link.SetText(nullptr); // ignored
    link.SetText(u"进入房间");
    // Pending messages are handled before the text rectangle is read, since every mouse point
    // below is built from it.
    uitest::Pump();
    CRect text = link.m_rcText;
    ASSERT_GT(text.Width(), 0);
    EXPECT_EQ(text.left, 5) << "left-aligned after the 5-pixel margin";
    EXPECT_EQ(text.top, (30 - text.Height()) / 2);

    uitest::MouseMove(&link, CPoint(text.left + 2, text.top + 2));
    EXPECT_EQ(link.m_bHovering, 1);
    // The capture keeps mouse moves coming after the pointer has left, which is how the link
    // learns that the hover is over.
    EXPECT_EQ(CWnd::GetCapture(), &link);
    uitest::Click(&link, CPoint(text.left + 2, text.top + 2));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !parent.Of(WM_TEST_LINK).empty(); }));

    uitest::MouseMove(&link, CPoint(text.right + 20, text.top + 2));
    EXPECT_EQ(link.m_bHovering, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The first click is already recorded and has to go, or the check for no click would find it.
    parent.Clear();
    uitest::Click(&link, CPoint(text.right + 20, text.top + 2));
    uitest::Pump();
    EXPECT_TRUE(parent.Of(WM_TEST_LINK).empty()) << "beside the text: no click";
}

TEST(ZWStatic, IconOfAMarqueeShowsOnlyInsideTheBox)
{
    constexpr COLORREF kIcon = RGB(1, 250, 1), kBack = RGB(40, 40, 40);
    TestParent parent;
    CZWStatic s;
    s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, kStaticId);
    s.SetBkColor(kBack);
    s.m_strText = u"x";
    s.SetIcon(MakeColumns(8, 8, {kIcon}));
    s.m_nScrollMode = 1;
    // A timer id other than 0 makes the marquee count as running although no timer exists, so
    // nothing moves the text between the checks. It goes back to 0 at the end for the same reason.
    s.m_nScrollTimer = 77; // driven by hand below
    s.m_rcScroll.SetRect(1, 1, 199, 19);
    struct Case {
        int textLeft;
        bool shown;
    };
    // The icon is 8 wide and the box runs from 1 to 199. From 190 it ends at 198 and shows; from
    // 192 it would end at 200 and does not. A start right on the edge at 1 is left out too.
    const Case cases[] = {{50, true}, {1, false}, {192, false}, {190, true}};
    for (const Case& c : cases) {
        s.m_rcText.SetRect(c.textLeft, 4, c.textLeft + 20, 16);
        s.Redraw();
        uitest::Pump();
        EXPECT_EQ(Pixel(s, c.textLeft + 1, 10) == kIcon, c.shown) << c.textLeft;
    }
    CRect before = s.m_rcText;
    s.Redraw();
    s.Redraw();
    EXPECT_EQ(s.m_rcText, before) << "repaints of a moving text leave it where it is";
    s.m_nScrollTimer = 0;
}

TEST(AdvStatic, NoticesCycleOnTheTimer)
{
    uitest::FakeTimers timers;
    TestParent parent;
    CAdvStatic adv;
    // Created without WS_VISIBLE, so being visible after SetItems shows that the notices brought
    // the line up.
    adv.Create(u"", WS_CHILD, CRect(10, 10, 310, 30), &parent, kStaticId);
    adv.SetScrollMode(1);
    const AdvNoticeRecord notices[] = {Notice(11, u"第一条公告", 0), Notice(12, u"第二条公告", 2)};
    adv.SetItems(notices, 2);
    EXPECT_TRUE(adv.IsWindowVisible());
    EXPECT_EQ(adv.m_nScrollTimer, CAdvStatic::kScrollTimer);
    EXPECT_EQ(adv.m_strText, u"第一条公告");
    EXPECT_EQ(adv.m_nCurrentId, 11);
    EXPECT_EQ(adv.m_nPause, 20) << "seconds 0: 20 ticks";
    EXPECT_EQ(adv.m_rcText.left, adv.m_rcScroll.right) << "enters from the right";

    // Enter, pause in the middle, leave: count the ticks of the first notice.
    int ticks = 0, paused = 0;
    // Ticks are sent by hand so that they can be counted; the limit of 1000 ends the loop if the
    // notice never changes.
    while (adv.m_nCurrentId == 11 && ticks < 1000) {
        int left = adv.m_rcText.left;
        adv.SendMessage(WM_TIMER, CAdvStatic::kScrollTimer);
        // A tick that leaves the text where it was belongs to the pause, and these must add up to
        // the 20 set when the notice started.
        paused += adv.m_rcText.left == left;
        ++ticks;
    }
    EXPECT_EQ(adv.m_strText, u"第二条公告");
    EXPECT_EQ(paused, 20);
    EXPECT_EQ(adv.m_nPause, 60);

    // On its 200 ms timer the line goes on by itself and wraps to the first.
    int steps = 0;
    // Each step of 200 is one timer period, so the second notice now moves through the real timer
    // path and the list wraps to id 11.
    for (; adv.m_nCurrentId != 11 && steps < 1000; ++steps)
        timers.Advance(200);
    EXPECT_EQ(adv.m_nCurrentId, 11);
    timers.Advance(199);
    EXPECT_EQ(adv.m_nCurrentId, 11);
}

TEST(AdvStatic, TickOfEachScrollMode)
{
    TestParent parent;
    struct Case {
        int mode;
        CPoint move; // of the text rectangle on the first tick
    };
    // Mode 1 goes 3 pixels left on each tick, mode 3 goes 1 pixel up, and mode 0 stands still and
    // only counts.
    const Case cases[] = {{1, {-3, 0}}, {3, {0, -1}}, {0, {0, 0}}};
    for (const Case& c : cases) {
        CAdvStatic adv;
        adv.Create(u"", WS_CHILD, CRect(10, 10, 310, 60), &parent, kStaticId);
        adv.SetScrollMode(c.mode);
        // With a single notice the next one is the same again, so a finished round shows as the
        // text back at its start.
        const AdvNoticeRecord one = Notice(1, u"公告", 0);
        adv.SetItems(&one, 1);
        CRect start = adv.m_rcText;
        if (c.mode == 3) {
            EXPECT_EQ(start.top, adv.m_rcScroll.bottom) << "enters from below";
        }
        if (c.mode == 0) {
            EXPECT_EQ(start.right, adv.m_rcScroll.right);
            EXPECT_EQ(adv.m_nStillCountdown, adv.m_rcScroll.bottom + start.Height());
        }
        adv.SendMessage(WM_TIMER, CAdvStatic::kScrollTimer);
        EXPECT_EQ(adv.m_rcText.TopLeft(), start.TopLeft() + c.move) << c.mode;
        if (c.mode == 0) {
            // Stands through its pause, then counts down to the box's top.
            const int ticks = 20 + adv.m_nStillCountdown - adv.m_rcScroll.top + 5;
            for (int i = 0; i < ticks; ++i)
                adv.SendMessage(WM_TIMER, CAdvStatic::kScrollTimer);
            EXPECT_EQ(adv.m_rcText.TopLeft(), start.TopLeft()) << "the same notice again";
            EXPECT_EQ(adv.m_bScrollStarted, 0);
        }
    }
}

TEST(AdvStatic, LongTextsAreShortenedToTheBox)
{
    TestParent parent;
    struct Case {
        int width;
        const char16_t* text;
        bool shortened;
    };
    const Case cases[] = {
        {300, u"今日公告", false},
        {12, u"很长的公告", false}, // five characters are never cut
        {80, u"今天晚上八点整有精彩的演唱会请大家准时收看", true},
    };
    for (const Case& c : cases) {
        CAdvStatic adv;
        adv.Create(u"", WS_CHILD, CRect(0, 0, c.width, 20), &parent, kStaticId);
        const AdvNoticeRecord one = Notice(1, c.text, 1);
        adv.SetItems(&one, 1);
        if (!c.shortened) {
            EXPECT_EQ(adv.m_strText, c.text);
            continue;
        }
        // Where the cut falls depends on the font's widths, so only the dots and the fit are
        // checked, not the exact text.
        EXPECT_EQ(adv.m_strText.Right(3), u"...");
        EXPECT_LE(adv.m_rcText.Width(), adv.m_rcScroll.Width());
    }
}

TEST(AdvStatic, HallBulletinsStartAndStopTheLine)
{
    TestParent parent;
    CAdvStatic adv;
    adv.Create(u"", WS_CHILD, CRect(10, 10, 310, 30), &parent, kStaticId);
    adv.SetScrollMode(1);
    const AdvNoticeRecord bulletins[] = {NarrowNotice(7, "欢迎来到大厅", 1), NarrowNotice(8, "新活动上线", 1),
                                         NarrowNotice(9, "周末狂欢", 1)};
    // The message carries the number of records in wParam and their address in lParam. It is sent,
    // not posted, so its effect can be checked right away.
    EXPECT_EQ(adv.SendMessage(WM_HALL_BULLETIN, 3, reinterpret_cast<LPARAM>(bulletins)), 0);
    EXPECT_TRUE(adv.IsWindowVisible());
    EXPECT_EQ(adv.m_strText, u"欢迎来到大厅");
    EXPECT_EQ(adv.m_bNarrowItems, 1);
    // Each call moves on by one notice without waiting for the text to run through: from 7 to 8,
    // then to 9, the third place.
    adv.OnScrollCycle();
    adv.OnScrollCycle();
    EXPECT_EQ(adv.m_nCurrentId, 9);

    // A shorter list than the place reached starts again at its first item.
    EXPECT_EQ(adv.SendMessage(WM_HALL_BULLETIN, 1, reinterpret_cast<LPARAM>(bulletins + 1)), 0);
    adv.OnScrollCycle();
    EXPECT_EQ(adv.m_nCurrentId, 8);

    // A field without its terminator ends at the field.
    AdvNoticeRecord full = NarrowNotice(10, "", 1);
    // Every byte of the field is filled, so no zero ends the text and only the field's size can
    // stop the reading.
    std::memset(full.text.narrow, 'a', sizeof full.text.narrow);
    adv.SendMessage(WM_HALL_BULLETIN, 1, reinterpret_cast<LPARAM>(&full));
    adv.OnScrollCycle();
    EXPECT_LE(adv.m_strText.GetLength(), 259);

    // A count of 0 undoes everything a list set up: the window is hidden, the timer stopped and
    // the text cleared.
    adv.SendMessage(WM_HALL_BULLETIN, 0, 0);
    EXPECT_FALSE(adv.IsWindowVisible());
    EXPECT_EQ(adv.m_nScrollTimer, 0u);
    EXPECT_TRUE(adv.m_strText.IsEmpty());
    // The count alone must not be believed: with a null address the list stays empty instead of
    // holding 2 unreadable records.
    adv.SendMessage(WM_HALL_BULLETIN, 2, 0); // a count without records
    EXPECT_EQ(adv.m_nCount, 0);
}
