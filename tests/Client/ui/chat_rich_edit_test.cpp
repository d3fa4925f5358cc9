/*
 * Drives a real chat edit inside a parent window that records what the edit reports. Keys and
 * clicks are sent to the edit, the message queue is pumped, and then the text, the tagged ranges
 * and the parent's records are compared. A tagged range is a start and an end one past its last
 * character, and it has to follow each change of the text before it. The fixture gives each test a
 * new window, but cases looped within a test share one and must reset what they depend on.
 */
#include "animated_gif.h"
#include "chat_rich_edit.h"
#include "temp_folder.h"
#include "test_parent.h"
#include "ui_testing.h"
#include "ui_testing_keys.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A parent that records the edit's notifications and messages.
class EditParent : public TestParent {
public:
    // Codes from WM_NOTIFY in order of arrival, so a doubled report shows as a second entry.
    std::vector<UINT> notifications;
    std::vector<UINT> sent;
    // A copy of the last EN_LINK data. Its lParam is still a pointer and must be read while the
    // range it came from exists.
    ENLINK link{};

protected:
    // Notifications are answered here with 0 and do not reach TestParent. The three recorded
    // messages are noted and then passed on like the rest.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            notifications.push_back(hdr->code);
            // NMHDR is the first member of ENLINK, so the same lParam can be read as the larger
            // structure once the code is known. The structure is copied because the sender's data
            // need not outlive the call.
            if (hdr->code == EN_LINK)
                link = *reinterpret_cast<ENLINK*>(lParam);
            return 0;
        }
        if (message == WM_CHAT_INPUT_TEXT || message == WM_USER_MENU_CLOSED || message == WM_USER_CONTEXT_MENU)
            sent.push_back(message);
        return TestParent::WindowProc(message, wParam, lParam);
    }
};

class ChatRichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 80), &parent, 21));
        // The font and the width of 200 decide where lines wrap, which the test of the wrapped
        // link depends on.
        edit.SetFont(&g_SkinManager.NormalFont);
        edit.SetFocus();
        uitest::Pump();
    }
    void SetText(const char16_t* text)
    {
        edit.SetSel(0, -1);
        edit.ReplaceSel(text);
    }
    std::u16string Text()
    {
        // One unit more than the length leaves room for the terminator that WM_GETTEXT writes; the
        // resize below cuts it off again.
        std::u16string t(static_cast<size_t>(edit.GetTextLength()) + 1, u'\0');
        edit.SendMessage(WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()));
        t.resize(static_cast<size_t>(edit.GetTextLength()));
        return t;
    }
    // Gives the ranges in the order the edit keeps them, not sorted by position.
    std::vector<std::pair<int, int>> Ranges() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : edit.GetTaggedRanges())
            out.emplace_back(r->start, r->end);
        return out;
    }

    EditParent parent;
    CChatRichEdit edit;
};

TEST_F(ChatRichEditTest, RangesFollowInsertionsAndDeletions)
{
    SetText(u"0123456789abcdef");
    struct Case {
        int start, end;
        int position, count; // count < 0: inserted, > 0: deleted
        std::vector<std::pair<int, int>> expected;
    };
    // For the range 5-9, text inserted before it or exactly at 5 moves it, while text inserted
    // inside does not widen it. Deleting 3 characters at 4 takes 4, 5 and 6, so the two left over
    // end up at 4-6. A range whose characters are all deleted disappears.
    const Case cases[] = {
        {5, 9, 2, -3, {{8, 12}}}, {5, 9, 6, -3, {{5, 9}}}, {5, 9, 5, -3, {{8, 12}}},
        {5, 9, 3, 2, {{3, 7}}},   {5, 9, 5, 4, {}},        {5, 9, 7, 2, {{5, 7}}},
        {5, 12, 7, 2, {{5, 10}}}, // a deletion inside a range takes only what it deleted
        {5, 9, 9, 3, {{5, 9}}},   {5, 9, 4, 3, {{4, 6}}},  {5, 9, 0, 0, {{5, 9}}},
    };
    for (const Case& c : cases) {
        edit.ClearTaggedRanges();
        // The second argument is a length, not an end.
        edit.AddTaggedRange(c.start, c.end - c.start, RGB(0, 0, 255), 1, 0, 0);
        edit.ShiftTaggedRanges(c.position, c.count);
        EXPECT_EQ(Ranges(), c.expected) << c.start << "-" << c.end << " at " << c.position << " by " << c.count;
    }
}

TEST_F(ChatRichEditTest, ReplaceSelectionKeepsRangesInStepAlsoAtTheStart)
{
    SetText(u"hello world");
    edit.AddTaggedRange(6, 5, RGB(0, 0, 255), 1, 0, 0);
    edit.SetSel(0, 0);
    edit.ReplaceSelection(u"ab", FALSE);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<int, int>>{{8, 13}})) << "an insertion at the caret's start shifts";
    // Takes out "abh", three characters before the range, so 8-13 becomes 5-10 and still covers
    // "world".
    edit.SetSel(0, 3);
    edit.ReplaceSelection(u"", FALSE);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<int, int>>{{5, 10}}));
    EXPECT_EQ(Text(), u"ello world");
}

TEST_F(ChatRichEditTest, RemovingOneRangeOfAPairRemovesBoth)
{
    SetText(u"张三 送给 李四 玫瑰");
    // The fifth argument is the group. The two names share group 7, so removing 6-8 takes 0-2 with
    // it. Group 0 means no group, and the two ranges that have it are independent of each other.
    edit.AddTaggedRange(0, 2, RGB(0, 0, 255), 1, 7, 0);
    edit.AddTaggedRange(6, 2, RGB(0, 0, 255), 2, 7, 0);
    edit.AddTaggedRange(9, 2, RGB(0, 0, 255), 3, 0, 0);
    edit.AddTaggedRange(3, 2, RGB(0, 0, 255), 4, 0, 0);
    edit.RemoveTaggedRange(6, 8);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<int, int>>{{9, 11}, {3, 5}}));
    edit.RemoveTaggedRange(9, 11);
    EXPECT_EQ(Ranges(), (std::vector<std::pair<int, int>>{{3, 5}})) << "group 0 removes only the one";
}

TEST_F(ChatRichEditTest, EnterIsReportedOnceAndCtrlEnterBreaksTheLine)
{
    SetText(u"你好");
    uitest::KeyCombo(&edit, VK_RETURN);
    uitest::Pump();
    EXPECT_EQ(parent.notifications, std::vector<UINT>{NM_RETURN});
    EXPECT_EQ(Text(), u"你好") << "Enter is not typed";

    parent.notifications.clear();
    uitest::KeyCombo(&edit, VK_RETURN, uitest::Ctrl);
    uitest::Pump();
    EXPECT_TRUE(parent.notifications.empty());
    EXPECT_EQ(edit.GetTextLength(), 3) << "a line break is one position";
    EXPECT_EQ(edit.GetLineCount(), 2);
}

TEST_F(ChatRichEditTest, CtrlEnterStaysWithinTheLineAndTextLimits)
{
    struct Case {
        int maxLines;
        long textLimit;
        const char16_t* text;
        bool breaks;
    };
    // A line limit of 3 refuses a break in a text that already has three lines, and -1 sets no
    // limit. A break needs one free position: five characters fit it under a limit of 6 but not of
    // 5. A text limit of 0 in this table selects the default of 32767.
    const Case cases[] = {
        {3, 0, u"a\r\nb\r\nc", false},
        {-1, 0, u"a\r\nb\r\nc", true},
        {4, 0, u"a\r\nb\r\nc", true},
        {-1, 5, u"abcde", false},
        {-1, 6, u"abcde", true},
    };
    for (const Case& c : cases) {
        edit.SetMaxLines(c.maxLines);
        // The edit is shared by the cases, so the limit is set anew before the text goes in; a
        // limit of 5 left over would cut the next text.
        edit.LimitText(c.textLimit > 0 ? c.textLimit : 32767);
        SetText(c.text);
        edit.SetSel(1, 1);
        const long before = edit.GetTextLength();
        uitest::KeyCombo(&edit, VK_RETURN, uitest::Ctrl);
        uitest::Pump();
        EXPECT_EQ(edit.GetTextLength(), before + (c.breaks ? 1 : 0)) << c.maxLines << " " << c.textLimit;
    }
}

TEST_F(ChatRichEditTest, AFullTextIsReportedWhenTheKeyIsReleased)
{
    EXPECT_EQ(edit.GetLimitText(), 32767);
    edit.LimitText(3);
    for (char16_t c : std::u16string(u"abcd"))
        uitest::KeyCombo(&edit, static_cast<UINT>(c - u'a' + 'A'), uitest::NoModifier, c);
    uitest::Pump();
    EXPECT_EQ(Text(), u"abc") << "typing stops at the limit";
    // The releases of a and b report nothing. The text is full once c is typed, so the releases of
    // c and of the refused d report one message each.
    EXPECT_EQ(parent.sent, (std::vector<UINT>{WM_CHAT_INPUT_TEXT, WM_CHAT_INPUT_TEXT}));
}

TEST_F(ChatRichEditTest, AClickOnTheSecondLineOfAWrappedRangeIsALink)
{
    SetText(u"系统：恭喜星光主播夜空中最亮的星快乐的小鱼获得本周人气第一名奖励");
    // Covers 3 to 27. The 99 comes back as the link's wParam and the 5 through its lParam.
    edit.AddTaggedRange(3, 24, RGB(0, 0, 255), 99, 0, 5);
    const TaggedRange& r = *edit.GetTaggedRanges().front();
    ASSERT_NE(edit.LineFromChar(r.start), edit.LineFromChar(r.end)) << "the range must wrap";
    const CPoint start = edit.PosFromChar(r.start), end = edit.PosFromChar(r.end);
    // The click lands 4 pixels left of the range's end, so the end has to lie far enough into the
    // second line for that point to be on the range.
    ASSERT_GT(end.x, 10);
    uitest::Click(&edit, CPoint(end.x - 4, end.y + 3));
    uitest::Pump();
    ASSERT_EQ(parent.notifications, std::vector<UINT>{EN_LINK});
    EXPECT_EQ(parent.link.wParam, 99u);
    EXPECT_EQ(parent.link.chrg.cpMin, 3);
    EXPECT_EQ(parent.link.chrg.cpMax, 27);
    // The lParam is the address of the range's value, not the value itself.
    EXPECT_EQ(*reinterpret_cast<const int*>(parent.link.lParam), 5);

    parent.notifications.clear();
    uitest::Click(&edit, CPoint(2, start.y + 3)); // before the range on its first line
    uitest::Pump();
    EXPECT_TRUE(parent.notifications.empty());
}

TEST_F(ChatRichEditTest, AFaceIsOneAnimatingCharacterThatKeepsItsValue)
{
    TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the edit reads it.
    std::ofstream(folder.file("face.gif"), std::ios::binary) << TwoFrameGif();
    SetText(u"看");
    CImageDataObject::InsertGifObject(edit.GetIRichEditOle(), folder.file("face.gif").c_str(), 42);
    CImageDataObject::InsertGifObject(edit.GetIRichEditOle(), folder.file("missing.gif").c_str(), 43);
    EXPECT_EQ(edit.GetTextLength(), 2);
    // The interface comes with a counted reference, which the Release at the end gives back.
    IRichEditOle* ole = edit.GetIRichEditOle();
    ASSERT_EQ(ole->GetObjectCount(), 1) << "a picture that cannot load is not inserted";
    REOBJECT object;
    ASSERT_EQ(ole->GetObject(0, &object), 0);
    EXPECT_EQ(object.dwUser, 42u);
    EXPECT_EQ(object.cp, 1);
    const int first = object.frame;
    // GetObject fills a copy, so the frame number has to be fetched again on each pass to see the
    // timer's progress.
    EXPECT_TRUE(uitest::PumpUntil([&] {
        ole->GetObject(0, &object);
        return object.frame != first;
    }));
    ole->Release();
}

TEST_F(ChatRichEditTest, TheMenuOffersWhatTheTextAllows)
{
    SetText(u"你好");
    edit.SetClearMenuItem(1);
    // With nothing selected, cut, copy and delete must be greyed.
    edit.SetSel(0, 0);
    std::vector<std::pair<std::u16string, bool>> items;
    // The runner stands in for the modal popup, which would otherwise wait for a user. It notes
    // each item with its enabled state and returns the command to carry out.
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char16_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            // Separators have no text and are left out of the comparison.
            if (*text)
                items.emplace_back(text, (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
        }
        return 1282; // 清屏
    });
    CPoint at(5, 5);
    // WM_CONTEXTMENU carries screen coordinates.
    edit.ClientToScreen(&at);
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(at.x, at.y));
    uitest::Pump();
    // The runner holds references to this test's locals, so it must be removed before they go out
    // of scope.
    SetPopupMenuRunner({});
    // Whether paste is enabled depends on the clipboard, so its state is taken from the menu
    // itself and only its text and place are checked. The size test keeps a short menu from being
    // read past its end.
    const std::vector<std::pair<std::u16string, bool>> expected = {
        {u"撤销(&U)", true}, {u"剪切(&T)", false}, {u"复制(&C)", false}, {u"粘贴(&P)", items.size() > 3 && items[3].second},
        {u"删除(&D)", false}, {u"全选(&A)", true},  {u"清屏(&E)", true}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(edit.GetTextLength(), 0) << "清屏 empties the edit";
}

} // namespace
