// The small skinned windows driven by the mouse and keys: the splitter and
// its feedback, the hue strip, the slider, the edit and combo box filters,
// the tab bar's commands and its masked buttons.
#include "color_static.h"
#include "skin_combo_box.h"
#include "skin_scroll_bar.h"
#include "skin_tab_bar.h"
#include "slider_ex.h"
#include "splitter_bar.h"
#include "test_pictures.h"
#include "test_skin.h"
#include "ui_testing.h"
#include "zw_edit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first three fields are filled for every recorded message. The defaults on the last two let
// the general case be stored with a three-value initialiser.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG distance = 0; // a splitter's record, read during the send
    UINT code = 0;     // a notification's code
};

// A shown window that records what its children tell it.
class Recorder : public CWnd {
public:
    // The fonts are created only when the shared skin manager has none yet, so later recorders in
    // the same process reuse them. The popup is 400 by 200 pixels and has no parent. Its right
    // edge lies at screen x 440, which the splitter test relies on.
    Recorder()
    {
        if (!g_SkinManager.NormalFont.m_hObject)
            g_SkinManager.CreateFonts();
        CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240), nullptr, 0);
    }
    std::vector<Heard> heard;
    // Returns copies in order of arrival, so a result stays valid when later messages make the
    // heard vector grow.
    std::vector<Heard> Of(UINT message) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.message == message)
                out.push_back(h);
        return out;
    }
    size_t Count(UINT message) const
    {
        size_t n = 0;
        for (const Heard& h : heard)
            n += h.message == message;
        return n;
    }

protected:
    // Splitter and notify messages end here with 0, after one value has been read through lParam,
    // which must therefore point to the matching structure. The four other recorded messages store
    // the raw parameters and still go on to CWnd, as does everything that is not recorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SPLITTER_MOVED) {
            auto* n = reinterpret_cast<SplitterNotify*>(lParam);
            heard.push_back({message, wParam, lParam, n->distance, n->code});
            return 0;
        }
        if (message == WM_NOTIFY) {
            heard.push_back({message, wParam, lParam, 0, reinterpret_cast<NMHDR*>(lParam)->code});
            return 0;
        }
        if (message == WM_HUE_PICKED || message == WM_SLIDER_POS_CHANGED || message == WM_COMMAND ||
            message == WM_VSCROLL)
            heard.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Plays a whole gesture: an approach without the button, the press, one move with the third
// argument true, and the release at the target. The final pump delivers whatever the control
// posted, so callers can check the parent straight away. A test that must look at the control in
// mid-drag has to send these steps itself.
void Drag(CWnd* w, CPoint from, CPoint to)
{
    uitest::MouseMove(w, from);
    uitest::MouseDown(w, from);
    uitest::MouseMove(w, to, true);
    uitest::MouseUp(w, to);
    uitest::Pump();
}

} // namespace

TEST(SplitterBar, ReportsTheDragDistanceOnce)
{
    Recorder parent;
    CSplitterBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 106, 200), &parent, 77, CSplitterBar::kVertical));
    uitest::Pump();

    // The pointer goes from x 3 to x 33, so the reported distance is 33 - 3 = 30. Reading heard[0]
    // directly works because nothing else of a recorded kind reaches this parent first.
    Drag(&bar, {3, 50}, {33, 50});
    ASSERT_EQ(parent.Count(WM_SPLITTER_MOVED), 1u);
    EXPECT_EQ(parent.heard[0].wParam, 77u);
    EXPECT_EQ(parent.heard[0].distance, 30);
    EXPECT_EQ(parent.heard[0].code, SPLITTER_MOVED_CODE);
    EXPECT_FALSE(bar.m_feedback.IsShown());

    // Far past the parent's right edge: the feedback stops there, the distance does not.
    CRect parentRect;
    parent.GetWindowRect(&parentRect);
    // These steps are sent one by one because the feedback must be examined while the button is
    // still down. The bar starts at x 100 in a parent 400 wide, so pointer x 603 lies at 703, far
    // outside. The feedback is held at the parent's edge and keeps the bar's width of 106 - 100 =
    // 6, while the distance is still 603 - 3 = 600.
    uitest::MouseMove(&bar, {3, 50});
    uitest::MouseDown(&bar, {3, 50});
    uitest::MouseMove(&bar, {603, 50}, true);
    ASSERT_TRUE(bar.m_feedback.IsShown());
    EXPECT_EQ(bar.m_feedback.Rect().right, parentRect.right);
    EXPECT_EQ(bar.m_feedback.Rect().right - bar.m_feedback.Rect().left, 6);
    uitest::MouseUp(&bar, {603, 50});
    uitest::Pump();
    ASSERT_EQ(parent.Count(WM_SPLITTER_MOVED), 2u);
    EXPECT_EQ(parent.heard[1].distance, 600);

    // A click without moving tells nothing and leaves nothing on screen.
    uitest::Click(&bar, {3, 50});
    uitest::Pump();
    EXPECT_EQ(parent.Count(WM_SPLITTER_MOVED), 2u);
    EXPECT_FALSE(bar.m_feedback.IsShown());
    EXPECT_FALSE(bar.m_bDragging);

    // With dragging disabled the same gesture must leave the count at the two reports from before.
    bar.m_bDragEnabled = FALSE;
    Drag(&bar, {3, 50}, {40, 50});
    EXPECT_EQ(parent.Count(WM_SPLITTER_MOVED), 2u);
}

TEST(ColorStatic, PostsEachNewHueOnce)
{
    Recorder parent;
    CColorStatic strip;
    ASSERT_TRUE(strip.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 265, 30), &parent, 90));
    uitest::Pump();
    // The second click at the same place yields the hue already chosen and must not be posted
    // again, so three clicks give two messages. The strip is 255 pixels wide. It begins at 116,
    // and 116 + 139 = 255 is where the hue is back at 0.
    uitest::Click(&strip, {0, 5});
    uitest::Click(&strip, {0, 5});
    uitest::Click(&strip, {139, 5});
    uitest::Pump();
    auto hues = parent.Of(WM_HUE_PICKED);
    ASSERT_EQ(hues.size(), 2u);
    EXPECT_EQ(hues[0].lParam, 116);
    EXPECT_EQ(hues[1].lParam, 0);
    EXPECT_EQ(strip.GetHue(), 0);
    // The strip starts at hue 116 and wraps through 0.
    EXPECT_EQ(uitest::BackingPixel(&strip, 0, 5), CSkinManager::HslToColor(116, 238, 135));
    EXPECT_EQ(uitest::BackingPixel(&strip, 139, 5), CSkinManager::HslToColor(0, 238, 135));
}

TEST(SliderEx, ReleaseSendsThePositionAndNarrowSlidersSurvive)
{
    Recorder parent;
    CSliderEx slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 124, 30), &parent, 5));
    uitest::Pump();
    uitest::Click(&slider, {51, 10});
    ASSERT_EQ(parent.Count(WM_SLIDER_POS_CHANGED), 1u);
    auto moved = parent.Of(WM_SLIDER_POS_CHANGED);
    EXPECT_EQ(moved[0].wParam, 51u); // 51 / (114 - 2 - 12) of 0..100
    EXPECT_EQ(moved[0].lParam, reinterpret_cast<LPARAM>(&slider));
    EXPECT_EQ(slider.GetPos(), 51);

    // By the sum above, width 14 leaves 14 - 2 - 12 = 0 pixels of travel and width 10 leaves -4. A
    // position found by dividing by the travel has no usable divisor there, so the drag must
    // neither crash nor move the position away from 0.
    for (int width : {14, 10}) {
        CSliderEx narrow;
        ASSERT_TRUE(narrow.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 10 + width, 60), &parent, 6));
        uitest::Pump();
        // The press has to land on the thumb, so its centre is taken from the control's own
        // rectangle instead of being fixed in the test.
        CPoint thumb((narrow.m_rcThumb.left + narrow.m_rcThumb.right) / 2, 10);
        Drag(&narrow, thumb, {thumb.x + 3, 10});
        EXPECT_EQ(narrow.GetPos(), 0) << width;
    }
}

TEST(SliderEx, ReleasePastTheEndsMarksAllOrOnlyTheFirstAsPlayed)
{
    Recorder parent;
    CSliderEx slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 124, 30), &parent, 5));
    slider.SetRange(0, 100, TRUE);
    uitest::Pump();
    using Runs = std::vector<std::pair<int, int>>;
    // The slider is 114 pixels wide, so releases at 400 and -300 lie well outside it. The position
    // is held at 100 and then at 0. The played runs follow: one run 0 to 100 after the first
    // release, and after the second just the run from 0 to 0, with the earlier one gone.
    CPoint thumb((slider.m_rcThumb.left + slider.m_rcThumb.right) / 2, 10);
    Drag(&slider, thumb, {400, 10});
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(slider.m_model.PlayedRuns(), (Runs{{0, 100}}));
    // The first drag moved the thumb to the far end, so its centre must be read again before the
    // next press.
    thumb = CPoint((slider.m_rcThumb.left + slider.m_rcThumb.right) / 2, 10);
    Drag(&slider, thumb, {-300, 10});
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.m_model.PlayedRuns(), (Runs{{0, 0}}));
    EXPECT_EQ(parent.Of(WM_SLIDER_POS_CHANGED).back().wParam, 0u);
}

TEST(SliderEx, TimeTipsAtBothEnds)
{
    Recorder parent;
    CSliderEx slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 124, 30), &parent, 5));
    slider.m_tooltip.Create(&slider);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 01:02:05 at the right end. At the left end
    // the hours are left out and the text is 00:00. No button is pressed: moving over the slider
    // is enough to set the text.
    slider.SetTipMode(3725);
    uitest::Pump();
    CString text;
    uitest::MouseMove(&slider, {113, 10});
    slider.m_tooltip.GetText(text, &slider);
    EXPECT_EQ(text, CString(u"01:02:05"));
    uitest::MouseMove(&slider, {0, 10});
    slider.m_tooltip.GetText(text, &slider);
    EXPECT_EQ(text, CString(u"00:00"));
    EXPECT_TRUE(slider.m_tooltip.IsActive());
}

TEST(ZWEdit, DigitsUpToTheMaximumAndEnterGoesToTheParent)
{
    Recorder parent;
    CZWEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 34), &parent, 31));
    edit.SetNumberOnly(1);
    edit.m_nMaxLength = 4;
    edit.SetFocus();
    uitest::Pump();
    // A digit's character code is also its virtual key code, but that of a lower-case letter is
    // not: 'a' is 0x61, which is VK_NUMPAD1. The letter is therefore sent with the key code 'A',
    // so that it is tested as a letter.
    for (char16_t c : std::u16string(u"12a345"))
        uitest::Key(&edit, c >= u'0' && c <= u'9' ? c : 'A', c);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(u"1234")); // the letter and the fifth digit refused
    // Backspace arrives as character 8, which is no digit, and comes when the text is at its
    // maximum of four. The filter has to let it through, or a full box could not be corrected.
    uitest::Key(&edit, VK_BACK, 8);
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(u"123"));

    // Enter must reach the parent as a notification carrying the control's id, 31, and leave the
    // text unchanged.
    uitest::Key(&edit, VK_RETURN, u'\r');
    uitest::Pump();
    ASSERT_EQ(parent.Count(WM_NOTIFY), 1u);
    EXPECT_EQ(parent.Of(WM_NOTIFY)[0].code, NM_RETURN);
    EXPECT_EQ(parent.Of(WM_NOTIFY)[0].wParam, 31u);
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(u"123"));

    // The tinted one-pixel border over the edit's own face.
    uitest::PumpUntil([&] { return uitest::BackingPixel(&edit, 0, 5) == g_SkinManager.TintColor(0xEEB294); }, 2000);
    EXPECT_EQ(uitest::BackingPixel(&edit, 0, 5), g_SkinManager.TintColor(0xEEB294));
}

TEST(SkinComboBox, DigitsFilterAndTheFullTextTip)
{
    Recorder parent;
    CSkinComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 130, 34), &parent, 32));
    combo.m_bDigitsOnly = 1;
    combo.m_nMaxLength = 4;
    combo.SetFocus();
    uitest::Pump();
    for (char16_t c : std::u16string(u"98765"))
        uitest::Key(&combo, c, c);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(u"9876"));

    // A text exactly as wide as its room already counts as not fitting, so 120 in 120 needs the
    // tip and 100 in 120 does not.
    EXPECT_TRUE(CSkinComboBox::NeedsFullTextTip(120, 120));
    EXPECT_FALSE(CSkinComboBox::NeedsFullTextTip(100, 120));
    CSkinComboBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 130, 74), &parent, 33));
    uitest::Pump();
    // One character fits in the 120-pixel box, so hovering shows no tip. The long text does not
    // fit, and the next move over the list brings the tip up.
    list.SetToolTipText(u"短");
    uitest::MouseMove(&list, {20, 12});
    EXPECT_FALSE(list.m_tooltip.IsActive());
    list.SetToolTipText(u"一段很长很长的房间名字，放不下的时候才显示完整文字");
    uitest::MouseMove(&list, {22, 12});
    EXPECT_TRUE(list.m_tooltip.IsActive());
}

TEST(SkinTabBar, CommandsOnlyForTheReleasedButtonWithAnId)
{
    TestSkin skin;
    // Three cells of 20 pixels side by side, one colour for each of the three buttons.
    WriteBmp(skin.skinDir() + "tabs.bmp", 60, 20, [](int x, int) { return x < 20 ? RGB(200, 0, 0) : x < 40 ? RGB(0, 200, 0) : RGB(0, 0, 200); });
    Recorder parent;
    CSkinTabBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, &parent, 50));
    CString path = CSkinManager::SkinFolder() + u"tabs.bmp";
    bar.LoadButtonBitmap(&path, kSkinKey, 3, 1, FALSE, FALSE);
    EXPECT_EQ(bar.m_nBorder, 0);
    // Buttons 30 pixels wide without a border put x 5 in button 0, x 45 in button 1 and x 85 in
    // button 2. The clicks below use these points.
    bar.SetButtonSize(30, 24);
    bar.SetButtonCount(3);
    // The command carries the low word of the id, so 0x10101 arrives as 0x101.
    bar.SetButtonId(0, 0x10101);
    bar.SetButtonId(1, 0x20000); // low word 0
    bar.SetButtonId(2, 303);
    for (int i = 0; i < 3; ++i)
        bar.SetButtonFlag(i, static_cast<WORD>(i));
    uitest::Pump();

    uitest::Click(&bar, {5, 10});
    uitest::Pump();
    ASSERT_EQ(parent.Count(WM_COMMAND), 1u);
    EXPECT_EQ(parent.Of(WM_COMMAND)[0].wParam, 0x101u);

    Drag(&bar, {5, 10}, {85, 10}); // pressed 0, released over 2
    uitest::Click(&bar, {45, 10}); // id with low word 0
    uitest::Pump();
    EXPECT_EQ(parent.Count(WM_COMMAND), 1u);

    // Shrunk while a button is hot: the old index draws nothing.
    uitest::MouseMove(&bar, {85, 10});
    bar.SetButtonCount(1);
    // Index 2 was hot before the count fell to 1, so it now lies outside the buttons. Drawing it
    // must be harmless, and clearing the hot item must still end at -1.
    bar.DrawItemState(2, 1);
    bar.ClearHotItem();
    EXPECT_EQ(bar.m_nHot, -1);
}

TEST(SkinTabBar, MaskModeShowsTheBackgroundAtKeyPixels)
{
    TestSkin skin;
    // One cell: a key-coloured left half, a red right half.
    WriteBmp(skin.skinDir() + "masked.bmp", 20, 20, [](int x, int) { return x < 10 ? kSkinKey : RGB(200, 0, 0); });
    Recorder parent;
    CSkinTabBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, 0, 0, 100, 40, &parent, 51));
    CString path = CSkinManager::SkinFolder() + u"masked.bmp";
    bar.LoadButtonBitmap(&path, kSkinKey, 1, 1, TRUE, FALSE);
    EXPECT_EQ(bar.m_nBorder, 2);
    bar.SetBkColor(RGB(0, 0, 120));
    bar.SetButtonSize(20, 20);
    bar.SetButtonCount(1);
    // With a border of 2 the 20-pixel cell spans x 2 to 21: the key half is 2 to 11 and the red
    // half 12 to 21. The points read below, 5 and 17, lie in one half each.
    bar.MoveWindow(0, 0, bar.GetTotalWidth(), bar.GetTotalHeight());
    bar.Invalidate();
    // The cell's key half shows the bar's colour, its other half the picture.
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&bar, 17, 12) == RGB(200, 0, 0); }, 2000));
    EXPECT_EQ(uitest::BackingPixel(&bar, 5, 12), RGB(0, 0, 120));
}

TEST(SkinScrollBar, PagesBesideTheThumbAndTracksADrag)
{
    Recorder parent;
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(&parent, 91));
    bar.MoveWindow(100, 0, CSkinScrollBar::kWidth, 100);
    bar.ShowWindow(SW_SHOW);
    // On a 100-pixel track the thumb is 100 * 100 / 400 = 25 high, leaving 75 pixels of travel.
    // The highest position is 400 - 100 = 300, which is where 999 ends up.
    bar.SetRange(400, 100); // the thumb is a quarter of the track
    EXPECT_EQ(bar.ThumbRect().Height(), 25);
    bar.SetPos(999);
    EXPECT_EQ(bar.GetPos(), 300) << "kept in range";
    EXPECT_EQ(bar.ThumbRect().bottom, 100);
    bar.SetPos(0);
    // At position 0 the thumb covers 0 to 25, so y 60 is below it and pages down. At position 100
    // it starts at 100 * 75 / 300 = 25, so y 5 is above it and pages up. Each page message carries
    // the position before the click, and the bar leaves the moving to its owner.
    uitest::Click(&bar, {6, 60});
    bar.SetPos(100);
    uitest::Click(&bar, {6, 5});
    // Both points are computed before the drag starts, so the moving thumb does not shift the
    // target.
    Drag(&bar, {6, bar.ThumbRect().top + 5}, {6, bar.ThumbRect().top + 5 + 25});
    std::vector<std::pair<UINT, UINT>> told; // code, position
    for (const Heard& h : parent.Of(WM_VSCROLL))
        told.push_back({LOWORD(h.wParam), HIWORD(h.wParam)});
    // Only a lower bound is checked, as a drag may send more than one tracking message. The final
    // position is therefore read from the last entry.
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told[0], (std::pair<UINT, UINT>{SB_PAGEDOWN, 0}));
    EXPECT_EQ(told[1], (std::pair<UINT, UINT>{SB_PAGEUP, 100}));
    EXPECT_EQ(told[2].first, static_cast<UINT>(SB_THUMBTRACK));
    EXPECT_EQ(told.back(), (std::pair<UINT, UINT>{SB_THUMBPOSITION, 200})) << "25 of 75 track pixels more: 100 more";
}
