/*
 * Checks how the chat pane queues its text and turns it into script steps for a fake web view.
 * Appends, writes, clears and page calls are collected and go out as one batch when the queue is
 * pumped, but not before the start document has loaded. While a batch is under way, later steps
 * wait for it. The fake view applies the steps to its own body text, so a test can check both the
 * steps and the page they leave. The last two tests cover the phrase masking by itself.
 */
#include "fake_web_view.h"
#include "html_display_wnd.h"
#include "html_messages.h"
#include "recording_window.h"
#include "settings_files.h"
#include "temp_folder.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using web::PaneStep;
using Kind = web::PaneStep::Kind;

class HtmlPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, 77);
        view = engine.last();
        ASSERT_NE(view, nullptr);
    }
    // The pane's start document has loaded and what it sent so far is seen.
    void Load()
    {
        view->FinishLoad();
        uitest::Pump();
    }
    // Picks out the emptying reports, so other messages to the owner do not disturb the counts.
    std::vector<RecordedMessage> Cleared() const
    {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : owner.got)
            if (m.message == WM_HTML_PANE_CLEARED)
                out.push_back(m);
        return out;
    }

    FakeWebEngine engine;
    RecordingWindow owner;
    CHtmlDisplayWnd pane;
    FakeWebView* view = nullptr;
};

TEST_F(HtmlPaneTest, StartsOnAnEmptyDocumentInTheProgramFolder)
{
    ASSERT_EQ(view->navigations.size(), 1u);
    EXPECT_EQ(view->navigations[0], web::ProgramFolderUrl());
    EXPECT_EQ(view->navigations[0].substr(0, 8), u"file:///");
    EXPECT_EQ(view->navigations[0].back(), u'/');
}

TEST_F(HtmlPaneTest, TextWrittenBeforeTheDocumentLoadedArrivesInOneWrite)
{
    // Before the load all three calls end in one write in the order they were made, whatever their
    // mode, and the pane does not yet count as ready.
    pane.AppendHtml(u"<p>一</p>", 0);
    pane.WriteHtml(u"<p>二</p>");
    pane.AppendHtml(u"<p>三</p>", 2);
    uitest::Pump();
    EXPECT_TRUE(view->batches.empty());
    EXPECT_FALSE(pane.IsReady());

    Load();
    ASSERT_EQ(view->batches.size(), 1u);
    ASSERT_EQ(view->batches[0].size(), 1u);
    EXPECT_EQ(view->batches[0][0].kind, Kind::Write);
    EXPECT_EQ(view->body, u"<p>一</p><p>二</p><p>三</p>");
}

TEST_F(HtmlPaneTest, TextWrittenBeforeCreationIsLost)
{
    CHtmlDisplayWnd unborn;
    unborn.AppendHtml(u"<p>lost</p>", 0);
    unborn.WriteHtml(u"<p>lost</p>");
    unborn.ClearContent(FALSE);
    uitest::Pump();
    // Without a created window there is no view to write to. The calls must simply return.
    EXPECT_EQ(unborn.GetView(), nullptr);
}

TEST_F(HtmlPaneTest, ModesBecomeTheirSteps)
{
    Load();
    pane.m_nSizeLimit = 5000;
    pane.AppendHtml(u"<p>a</p>", 0);
    // The scroll setting is taken over when a line is added. The step for a, queued earlier, still
    // scrolls, and the one for b does not.
    pane.SetAutoScroll(0);
    pane.AppendHtml(u"<p>b</p>", 0);
    // Mode 1 and mode 2 both become writes, each with its own step. Modes 3 and -1 add no step at
    // all, so six appends leave four.
    pane.AppendHtml(u"<html><body>", 1);
    pane.AppendHtml(u"<p>c</p>", 2);
    pane.AppendHtml(u"<p>d</p>", 3);
    pane.AppendHtml(u"<p>e</p>", -1);
    uitest::Pump();

    ASSERT_EQ(view->batches.size(), 1u) << "the steps of one turn go as one script";
    const std::vector<PaneStep>& s = view->batches[0];
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kind, Kind::Append);
    EXPECT_EQ(s[0].limit, 5000);
    EXPECT_TRUE(s[0].scroll);
    EXPECT_EQ(s[1].kind, Kind::Append);
    EXPECT_FALSE(s[1].scroll);
    EXPECT_EQ(s[2].kind, Kind::Write);
    EXPECT_EQ(s[2].text, u"<html><body>");
    EXPECT_EQ(s[3].kind, Kind::Write);
    EXPECT_EQ(s[3].text, u"<p>c</p>");
}

TEST_F(HtmlPaneTest, WholeDocumentDiscardsWhatWasPending)
{
    pane.WriteHtml(u"<p>old</p>");
    // Mode 1 starts a whole new document: it throws away the pending text and makes the pane ready
    // at once, though the view has not loaded. The steps still wait for the load.
    pane.AppendHtml(u"<html><body>", 1);
    EXPECT_TRUE(pane.IsReady());
    pane.AppendHtml(u"<p>new</p>", 0);
    uitest::Pump();
    EXPECT_TRUE(view->body.empty()) << "nothing runs before the document has loaded";
    Load();
    EXPECT_EQ(view->body, u"<html><body><p>new</p>");
}

TEST_F(HtmlPaneTest, AFullPaneEmptiesBeforeTheNewLineAndTellsItsOwner)
{
    Load();
    pane.m_nSizeLimit = 5000;
    struct Case {
        int height;
        bool clears;
    };
    // The height must exceed the limit before the pane is emptied: 5000 keeps the old line and
    // 5001 removes it. The check comes before the new line is added, so that line survives.
    for (Case c : {Case{5000, false}, Case{5001, true}, Case{0, false}}) {
        owner.got.clear();
        view->body = u"<p>old</p>";
        view->height = c.height;
        pane.AppendHtml(u"<p>new</p>", 0);
        uitest::Pump();
        EXPECT_EQ(view->body, c.clears ? u"<p>new</p>" : u"<p>old</p><p>new</p>") << c.height;
        const std::vector<RecordedMessage> expected =
            c.clears ? std::vector<RecordedMessage>{{WM_HTML_PANE_CLEARED, 0, reinterpret_cast<LPARAM>(&pane)}}
                     : std::vector<RecordedMessage>{};
        EXPECT_EQ(Cleared(), expected) << c.height;
    }
}

TEST_F(HtmlPaneTest, ClearsOfOneBatchAreReportedInOrder)
{
    Load();
    pane.m_nSizeLimit = 30;
    view->lineHeight = 20;
    // With 20 pixels a line and a limit of 30, the third and fifth lines find a height of 40 and
    // empty the pane first. Just the fifth remains. Both reports come from a single batch.
    for (int i = 0; i < 5; ++i)
        pane.AppendHtml(u"<p>x</p>", 0);
    uitest::Pump();
    ASSERT_EQ(view->batches.size(), 1u);
    // Heights seen: 0, 20, 40 (clears), 20, 40 (clears).
    EXPECT_EQ(Cleared().size(), 2u);
    EXPECT_EQ(view->body, u"<p>x</p>");
}

// A page that falls behind: the lines wait while a batch is under way.
TEST_F(HtmlPaneTest, LinesWaitingForASlowPageAreBoundedAndTheNewestShown)
{
    pane.m_nSizeLimit = 1000; // keeps 1000 lines, the least it keeps
    pane.AppendHtml(u"<html><body>", 1);
    uitest::Pump(); // the document's write is under way until the page loads
    auto line = [](int n) {
        const std::string digits = std::to_string(n);
        return u"<p>" + std::u16string(digits.begin(), digits.end()) + u"</p>";
    };
    constexpr int kLines = 3000;
    for (int n = 1; n <= kLines; ++n) {
        pane.AppendHtml(line(n).c_str(), 0);
        // A page call placed among lines that are later dropped must not be lost with them.
        if (n == 500)
            pane.CallScript(u"ChangeState", u"1");
    }
    Load();
    // The first batch is the document's own write, and everything that waited for it goes out in
    // the second.
    ASSERT_EQ(view->batches.size(), 2u);
    const std::vector<PaneStep>& waited = view->batches[1];
    EXPECT_LE(waited.size(), 2002u) << "at most twice the kept lines, a call and one emptying";
    std::vector<Kind> head;
    for (size_t i = 0; i < 2 && i < waited.size(); ++i)
        head.push_back(waited[i].kind);
    EXPECT_EQ(head, (std::vector<Kind>{Kind::Call, Kind::Clear})) << "the call stays, the oldest lines become one emptying";
    ASSERT_GT(waited.size(), 2u);
    EXPECT_EQ(waited[2].text, line(1002));
    EXPECT_EQ(waited.back().text, line(kLines));
    EXPECT_EQ(view->functionCalls, std::vector<std::u16string>{u"ChangeState(1)"});
    EXPECT_NE(view->body.find(line(kLines)), std::u16string::npos);
    EXPECT_FALSE(Cleared().empty()) << "the owner hears of the emptying";

    // A page that keeps up loses nothing.
    const size_t before = view->batches.size();
    for (int n = 1; n <= 3; ++n)
        pane.AppendHtml(line(n).c_str(), 0);
    uitest::Pump();
    ASSERT_EQ(view->batches.size(), before + 1);
    EXPECT_EQ(view->batches.back().size(), 3u);
}

TEST_F(HtmlPaneTest, QuietClearsTellNobodyAndClearsWaitForReady)
{
    pane.ClearContent(FALSE); // not ready: nothing happens
    Load();
    // Old content is set directly in the fake page, so an empty body afterwards can come only from
    // the clear.
    view->body = u"<p>old</p>";
    pane.ClearContent(TRUE);
    uitest::Pump();
    EXPECT_TRUE(view->body.empty());
    EXPECT_TRUE(Cleared().empty());
    // The argument decides about the report: TRUE empties the pane silently, while FALSE also
    // tells the owner.
    pane.ClearContent(FALSE);
    uitest::Pump();
    EXPECT_EQ(Cleared().size(), 1u);
}

TEST_F(HtmlPaneTest, PageFunctionsAreCalledOnlyWhenReadyWithNumbersAsNumbers)
{
    int thens = 0;
    pane.CallScript(u"WatchTest", u"2", [&] { ++thens; });
    EXPECT_EQ(thens, 1) << "before ready nothing is called, and the caller goes on";
    Load();
    // The spaces around 2 are dropped and it is passed as a number, while the other argument stays
    // a string. Both continuations wait for the pump, when the page functions have run, so the
    // count goes from 1 to 3.
    pane.CallScript(u"WatchTest", u" 2 ", [&] { ++thens; });
    pane.CallScript(u"WatchTest", u"spanwatch1", [&] { ++thens; });
    EXPECT_EQ(thens, 1) << "the caller goes on once the page function ran";
    uitest::Pump();
    EXPECT_EQ(thens, 3);
    EXPECT_EQ(view->functionCalls, (std::vector<std::u16string>{u"WatchTest(2)", u"WatchTest(\"spanwatch1\")"}));
}

TEST_F(HtmlPaneTest, ContextMenusOfThePage)
{
    Load();
    struct Case {
        web::ContextKind kind;
        std::vector<std::u16string> items; // empty: no menu
    };
    const Case cases[] = {
        {web::ContextKind::Selection, {u"复制", u"清屏"}},
        {web::ContextKind::Page, {u"全选", u"清屏"}},
        {web::ContextKind::Image, {}},
        {web::ContextKind::Link, {}},
        {web::ContextKind::Editable, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> shown;
        // Replaces the display of the popup menu, which would otherwise wait for a user. It
        // records the item texts and answers 0, meaning that nothing was chosen.
        SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char16_t text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                shown.push_back(text);
            }
            return 0;
        });
        view->sink->OnContextMenu(c.kind);
        uitest::Pump();
        EXPECT_EQ(shown, c.items) << static_cast<int>(c.kind);
    }
    // The runner refers to a local list of the loop above, so it must be removed before another
    // test opens a menu.
    SetPopupMenuRunner({});
}

TEST_F(HtmlPaneTest, MenuCommandsCopySelectAllAndClear)
{
    Load();
    view->body = u"<p>你好</p>";
    view->selection = u"你好";
    // Makes the next menu answer at once with the given command, as if the user had chosen it.
    auto pick = [](UINT id) { SetPopupMenuRunner([id](HMENU, POINT) -> UINT { return id; }); };
    pick(ID_HTML_PANE_COPY);
    pane.SendMessage(WM_HTML_PANE_MENU_SELECTION);
    uitest::Pump();
    EXPECT_EQ(pane.GetCopiedText(), CString(u"你好"));

    pick(ID_HTML_PANE_CLEAR);
    pane.SendMessage(WM_HTML_PANE_MENU_DEFAULT);
    uitest::Pump();
    EXPECT_TRUE(view->body.empty());
    EXPECT_EQ(Cleared().size(), 1u) << "the menu's clear tells the owner";
    SetPopupMenuRunner({});
}

TEST(AdPhraseFilterTest, MasksEachPhraseWholeWithSixStars)
{
    // The order of the list matters: the longer phrases stand before the shorter ones they
    // contain. If the fourth phrase were replaced before the first, the address after it would be
    // left in the text. Each match becomes six stars, however long it was.
    const AdPhraseList shipped = [] {
        AdPhraseList l;
        l[0] = u"乐播秀场lebo.example";
        l[1] = u"星悦直播：xingyue.example";
        l[2] = u"星悦直播xingyue.example";
        l[3] = u"乐播秀场";
        l[4] = u"星悦直播";
        l[5] = u"xingyue.example";
        return l;
    }();
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"来乐播秀场lebo.example玩", u"来******玩"},
        {u"星悦直播：xingyue.example 和 星悦直播", u"****** 和 ******"},
        {u"xingyue.example/xingyue.example", u"******/******"},
        {u"乐播秀场LEBO.EXAMPLE", u"******LEBO.EXAMPLE"}, // case-sensitive
        {u"<b>普通的一行</b>", u"<b>普通的一行</b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskAdPhrases(c.in, shipped), CString(c.out));
}

TEST(AdPhraseFilterTest, TheListIsADeploymentSetting)
{
    TempFolder folder;
    // The path is redirected before the setting is written, so both the write and the load use the
    // temporary folder. It is put back as soon as the list has been loaded.
    SetAppPathOverride(folder.wide());
    CSettingsFiles::SetIniString(u"diy.ini", u"CHATFILTER", u"Phrase2", u"某某网");
    const AdPhraseList list = LoadAdPhrases();
    SetAppPathOverride(CString());
    // The keys count from 1 and the list from 0, so Phrase2 sets entry 1.
    EXPECT_EQ(list[1], CString(u"某某网"));
    EXPECT_EQ(list[0], CString(u"乐播秀场lebo.example")) << "keys left out keep the shipped phrase";
    EXPECT_EQ(MaskAdPhrases(u"去某某网看看", list), CString(u"去******看看"));
}

} // namespace
