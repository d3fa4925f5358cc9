/*
 * Sends CChatToolBar the WM_COMMAND messages that its buttons and target box would cause and
 * checks the bar's own state, the messages its parent window received, the lines shown through the
 * recording owner and the settings file. Popup menus, the font dialog and the icon legend are
 * replaced by callbacks that answer at once, so nothing waits for a user. The choices live partly
 * in globals shared by all bars, so tests that change the colour bars or the game settings put
 * them back at the end.
 */
#include "chat_input_windows.h"

#include "chat_input_fixture.h"
#include "chat_input_messages.h"
#include "chat_targets.h"
#include "child_window.h"
#include "common_dialogs.h"
#include "wnd_pop_game_bar.h"

#include "textconv.h"

#include <cstdio>
#include <fstream>

using namespace chatinput_test;

namespace {

CSkinComboBox& TargetBox(const CChatToolBar& bar) { return ChildWindow<CSkinComboBox>(bar, CChatToolBar::kTargetBoxId); }

class ToolBarTest : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        ChatInputWindowTest::SetUp();
        // abc is a prefix of abcd, which catches a lookup that compares only part of a name. The
        // viewer is in the list too, so a refusal to address oneself cannot come from the name
        // being unknown.
        owner.users = {{1001, {u"abc"}}, {1002, {u"abcd"}}, {1003, {u"丙"}}, {1004, {u"丁"}}, {1005, {u"戊"}},
                       {1006, {u"己"}}, {kOwnId, {u"测试员"}}};
        Create(bar);
    }
    void TearDown() override
    {
        // The runners set by the font test capture its local variables, so they are removed before
        // the next test.
        SetFontDialogRunner(nullptr);
        ChatInputWindowTest::TearDown();
    }
    // Also used for further bars beside the fixture's own. The room window is set before the bar's
    // window is created, and WM_SIZE is sent by hand so that the bar is laid out at its full
    // width.
    void Create(CChatToolBar& toolBar)
    {
        toolBar.SetRoomWindow(&owner);
        ASSERT_TRUE(toolBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 26), &parent, 2161));
        toolBar.SendMessage(WM_SIZE, 0, MAKELPARAM(560, 26));
    }
    // What the box lists, "所有人" first.
    std::vector<CString> Listed()
    {
        std::vector<CString> names;
        for (int i = 0; i < TargetBox(bar).GetCount(); ++i) {
            CString text;
            TargetBox(bar).GetLBText(i, text);
            names.push_back(text);
        }
        return names;
    }
    // Mimics a sent line: the target is chosen first, and only RememberTarget puts it into the
    // recent list.
    void SendTo(const CString& name, DWORD id)
    {
        bar.SetTarget(name, id);
        bar.RememberTarget();
    }
    // Setting the text from code does not raise CBN_EDITCHANGE, so the notice is sent by hand. The
    // loss of focus that follows is where an unknown name is given up.
    void Type(const CString& text)
    {
        TargetBox(bar).SetWindowText(text);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CChatToolBar::kTargetBoxId, CBN_EDITCHANGE),
                        reinterpret_cast<LPARAM>(TargetBox(bar).GetSafeHwnd()));
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CChatToolBar::kTargetBoxId, CBN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(TargetBox(bar).GetSafeHwnd()));
    }
    std::vector<uitest::Received> Inserted() { return parent.Of(WM_CHAT_INSERT_TEXT); }

    uitest::RecordingWnd parent{CRect(20, 300, 620, 360)};
    CChatToolBar bar;
};

} // namespace

TEST_F(ToolBarTest, RecentTargetsKeepFiveInOrderAndWholeNames)
{
    // The steps build on each other, as the bar is not reset between them, so a row cannot be
    // moved or dropped on its own. The box holds at most six entries: everyone plus five names.
    struct Step {
        const char16_t* name;
        DWORD id;
        std::vector<CString> listed; // after the line was sent
    };
    const Step steps[] = {
        {u"abc", 1001, {u"所有人", u"abc"}},
        {u"abcd", 1002, {u"所有人", u"abc", u"abcd"}}, // a longer name is a name of its own
        {u"abc", 1001, {u"所有人", u"abcd", u"abc"}},  // a repeat moves to the end
        {u"丙", 1003, {u"所有人", u"abcd", u"abc", u"丙"}},
        {u"丁", 1004, {u"所有人", u"abcd", u"abc", u"丙", u"丁"}},
        {u"戊", 1005, {u"所有人", u"abcd", u"abc", u"丙", u"丁", u"戊"}},
        {u"己", 1006, {u"所有人", u"abc", u"丙", u"丁", u"戊", u"己"}}, // the sixth pushes out the oldest
        {u"测试员", kOwnId, {u"所有人", u"abc", u"丙", u"丁", u"戊", u"己"}}, // never oneself
    };
    for (const Step& step : steps) {
        SendTo(step.name, step.id);
        EXPECT_EQ(Listed(), step.listed) << ::testing::PrintToString(CString(step.name));
    }
    // Picking a recent target sets its id.
    TargetBox(bar).SetCurSel(1);
    // SetCurSel raises no notice either, so the end of the selection is reported by hand. Entry 0
    // is everyone, and entry 1 is abc, the oldest name left after the last step.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CChatToolBar::kTargetBoxId, CBN_SELENDOK),
                    reinterpret_cast<LPARAM>(TargetBox(bar).GetSafeHwnd()));
    EXPECT_EQ(bar.GetTargetId(), 1001u);
    EXPECT_EQ(static_cast<DWORD>(TargetBox(bar).GetItemData(1)), 1001u);
}

TEST_F(ToolBarTest, TypedTargetsAndTheUserLeaving)
{
    // The first case leaves 1003 as the target, so the unknown name after it has something to
    // clear: the id falls to 0 and the text goes back to 所有人. One's own name and an empty text end
    // the same way.
    struct Case {
        const char16_t* typed;
        DWORD id;
        const char16_t* shown;
    } cases[] = {
        {u"丙", 1003, u"丙"},
        {u"nobody", 0, u"所有人"},
        {u"测试员", 0, u"所有人"}, // oneself
        {u"", 0, u"所有人"},
    };
    for (const Case& c : cases) {
        Type(c.typed);
        CString shown;
        TargetBox(bar).GetWindowText(shown);
        EXPECT_EQ(bar.GetTargetId(), c.id) << ::testing::PrintToString(CString(c.typed));
        EXPECT_EQ(shown, CString(c.shown)) << ::testing::PrintToString(CString(c.typed));
    }
    bar.SetTarget(u"丁", 1004);
    // 1003 leaves while 1004 is the target: the call returns the id it was given and the target
    // stays.
    EXPECT_EQ(bar.OnUserLeft(1003), 1003u);
    EXPECT_EQ(bar.GetTargetId(), 1004u) << "another user leaving changes nothing";
    bar.OnUserLeft(1004);
    EXPECT_EQ(bar.GetTargetId(), 0u);
    CString name;
    // The target box may read 所有人, but the name handed out for target 0 is empty.
    bar.GetTargetName(name);
    EXPECT_TRUE(name.IsEmpty()) << "everyone is no addressee";
}

TEST_F(ToolBarTest, WhisperBoxFollowsTheRights)
{
    // The high word is 0, which is BN_CLICKED, so this is what a click on the box would send.
    const auto click = [&] { bar.SendMessage(WM_COMMAND, CChatToolBar::kWhisperBoxId, 0); };
    SetViewerRole(kPlain);
    click();
    EXPECT_EQ(bar.IsWhisper(), 0) << "no target: nothing to whisper to";
    // Without a target the click is dropped silently. The refusal for plain users appears only
    // once there is someone to whisper to, as the next block shows.
    EXPECT_TRUE(owner.system.empty());

    bar.SetTarget(u"丙", 1003);
    click();
    EXPECT_EQ(bar.IsWhisper(), 0);
    ASSERT_EQ(owner.system.size(), 1u);
    EXPECT_EQ(owner.system[0].text, CString(u"对不起，游客和普通用户不能进行私人聊天，立即成为vip！"));
    EXPECT_EQ(owner.system[0].kind, 505);

    SetViewerRole(kVip1);
    click();
    EXPECT_EQ(bar.IsWhisper(), 1);
    EXPECT_EQ(ChildWindow<CButton>(bar, CChatToolBar::kWhisperBoxId).GetCheck(), 1);
    click();
    EXPECT_EQ(bar.IsWhisper(), 0) << "a second click unticks";
    // Ticked again from code, so that the change to everyone has something to untick.
    bar.SetWhisper(true);
    bar.SetTarget(u"所有人", 0);
    EXPECT_EQ(bar.IsWhisper(), 0) << "everyone unticks the box";

    // The seller may be ticked by the room window, not by hand.
    SetViewerRole(kSeller);
    // The target has to be set again, since the step before left it at everyone and a click would
    // then fail for that reason alone.
    bar.SetTarget(u"丙", 1003);
    click();
    EXPECT_EQ(bar.IsWhisper(), 0);
    bar.SetWhisper(true);
    EXPECT_EQ(bar.IsWhisper(), 1);
}

TEST_F(ToolBarTest, FontHeightsAreHeldTo12To16AndSaved)
{
    SetViewerRole(kVip1);
    LONG answerHeight = 0;
    LOGFONTW preset{};
    COLORREF presetColour = 0;
    // Plays the user in the font dialog: it notes what the dialog was opened with, writes the
    // answer into the same structure and returns TRUE for OK. answerHeight is captured by
    // reference, so the loop below can change it for each run.
    SetFontDialogRunner([&](CHOOSEFONTW& choice) {
        preset = *choice.lpLogFont;
        presetColour = choice.rgbColors;
        EXPECT_EQ(choice.Flags & (CF_SCREENFONTS | CF_EFFECTS), CF_SCREENFONTS | CF_EFFECTS);
        choice.lpLogFont->lfHeight = answerHeight;
        choice.lpLogFont->lfWeight = 700;
        std::memcpy(choice.lpLogFont->lfFaceName, u"黑体", sizeof(u"黑体"));
        choice.rgbColors = RGB(0x12, 0x34, 0x56);
        return TRUE;
    });
    // The sign is dropped before the height is held to the range: -20 counts as 20 and becomes 16,
    // -14 becomes 14, and 9 is raised to 12. The last two rows are the limits themselves.
    const struct {
        LONG chosen, kept;
    } heights[] = {{20, 16}, {-20, 16}, {9, 12}, {-14, 14}, {13, 13}, {12, 12}, {16, 16}};
    for (const auto& h : heights) {
        answerHeight = h.chosen;
        // Cleared for each run, so the count of one below belongs to this choice alone.
        parent.Clear();
        bar.SendMessage(WM_COMMAND, CChatToolBar::kFontCommand, 0);
        const TextFormat* format = g_GlobalData.GetChatTextFormat();
        EXPECT_EQ(format->font.lfHeight, h.kept) << h.chosen;
        EXPECT_EQ(format->color, RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(CString(format->font.lfFaceName), CString(u"黑体"));
        EXPECT_EQ(parent.Of(WM_CHAT_SEND_NOW).size(), 1u) << "the owner re-applies the format";
        // Saved: the settings file reads back the same.
        EXPECT_EQ(CSettingsFiles::GetIniInt(g_GlobalData.GetSettingsFile(), u"CHATTEXTINFO", u"lfHeight", -1), h.kept);
    }
    // preset is overwritten on each run and now shows how the last one, for 16, was opened: with
    // the 12 kept from the run before.
    EXPECT_EQ(preset.lfHeight, 12) << "the dialog opens with the font kept last time";
    EXPECT_EQ(presetColour, RGB(0x12, 0x34, 0x56));

    // Cancelled: nothing changes.
    SetFontDialogRunner([](CHOOSEFONTW&) { return FALSE; });
    parent.Clear();
    bar.SendMessage(WM_COMMAND, CChatToolBar::kFontCommand, 0);
    EXPECT_TRUE(parent.Of(WM_CHAT_SEND_NOW).empty());

    // A guest never sees the dialog.
    bool asked = false;
    // The assignment is also the return value, so the callback would both note the call and answer
    // OK.
    SetFontDialogRunner([&](CHOOSEFONTW&) { return asked = true; });
    g_GlobalData.CurrentUser.userId = kGuestId;
    bar.SendMessage(WM_COMMAND, CChatToolBar::kFontCommand, 0);
    EXPECT_FALSE(asked);
    ASSERT_FALSE(owner.system.empty());
    EXPECT_EQ(owner.system.back().text, CString(u"对不起游客不能使用字体设置功能，请登录或注册！"));
    EXPECT_EQ(owner.system.back().kind, 505);
}

TEST_F(ToolBarTest, ColourBarsChosenRandomOrNone)
{
    MenuAnswers menus;
    const auto saved = g_GlobalData.ColorBarNames;
    // Three names give the valid indexes 0 to 2, which is why the random choice further down may
    // be any of three texts.
    g_GlobalData.ColorBarNames = {u"红", u"绿", u"蓝"};
    g_ChatInputChoices.colourBar = -1;
    const auto choose = [&](UINT item) {
        menus.answer = item;
        bar.SendMessage(WM_COMMAND, CChatToolBar::kColourBarChoiceId, 0);
        uitest::Pump();
    };
    // Clears the parent first, so the result comes from this click only. "(none)" marks that no
    // text was handed over.
    const auto send = [&] {
        parent.Clear();
        bar.SendMessage(WM_COMMAND, CChatToolBar::kColourBarId, 0);
        const auto inserted = Inserted();
        return inserted.empty() ? CString(u"(none)")
                                : CString(reinterpret_cast<const char16_t*>(inserted[0].lParam));
    };

    // The menu items count up from 10500, so 10501 is the bar with index 1.
    choose(10501);
    EXPECT_EQ(bar.GetColourBarIndex(), 1);
    EXPECT_EQ(send(), CString(u"<number>1<number>"));
    EXPECT_EQ(Inserted()[0].wParam, 261u);
    choose(10501);
    EXPECT_EQ(bar.GetColourBarIndex(), -1) << "the same bar again: random";
    ASSERT_EQ(menus.shown.size(), 2u);
    // The marks are recorded as the menu opens, before its answer is applied. The second menu
    // therefore still shows bar 1 ticked, although choosing it again switches to random.
    EXPECT_EQ(menus.shown[1].checked, (std::vector<bool>{false, true, false}));
    const CString random = send();
    EXPECT_TRUE(random == u"<number>0<number>" || random == u"<number>1<number>" || random == u"<number>2<number>");

    // The choice carries over to a tool bar made later.
    choose(10502);
    CNewChatToolBar later;
    Create(later);
    // The new bar was given no choice of its own, so the index 2 comes from what the first bar
    // left behind.
    EXPECT_EQ(later.GetColourBarIndex(), 2);

    // No bars loaded: nothing is sent (and nothing divides by zero).
    g_GlobalData.ColorBarNames.clear();
    bar.SendMessage(WM_COMMAND, CChatToolBar::kColourBarChoiceId, 0);
    EXPECT_EQ(send(), CString(u"(none)"));
    g_GlobalData.ColorBarNames = saved;
    // Back to -1, random, because this choice would carry over to the bars of later tests.
    g_ChatInputChoices.colourBar = -1;
}

TEST_F(ToolBarTest, BlockingItemsFlipAndAreSavedAtOnce)
{
    MenuAnswers menus;
    g_GlobalData.MessageFilterLabels = {u"屏蔽公聊信息", u"屏蔽私聊信息", u"屏蔽邀请消息", u"屏蔽用户退出房间信息",
                                        u"屏蔽道具信息", u"屏蔽彩条信息", u"屏蔽FLASH道具", u"屏蔽公屏的充值信息"};
    // The two switches have opposite senses: PublishChatMsg is 1 while public chat is shown,
    // NoCaiTiaoMsg is 1 while colour bar lines are blocked. Both start as not blocked, so the
    // first pick of either must tick its item.
    g_GlobalData.PublishChatMsg = 1;
    g_GlobalData.NoCaiTiaoMsg = 0;
    // The item ids are 11000 plus the position of the label, so 11005 is the sixth entry.
    const auto pick = [&](UINT item) {
        menus.answer = item;
        bar.SendMessage(WM_COMMAND, CChatToolBar::kBlockCommand, 0);
        uitest::Pump();
    };
    pick(11000);
    ASSERT_EQ(menus.shown[0].texts.size(), 8u);
    EXPECT_EQ(menus.shown[0].texts[0], CString(u"屏蔽公聊信息"));
    EXPECT_FALSE(menus.shown[0].checked[0]);
    // Ticking the block item turns the switch off, from 1 to 0, and the new value is in the file
    // without a further save.
    EXPECT_EQ(g_GlobalData.PublishChatMsg, 0);
    const CString file = g_GlobalData.GetSettingsFile();
    EXPECT_EQ(CSettingsFiles::GetIniInt(file, u"SETTING", u"PublishChatMsg", -1), 0);
    pick(11005);
    EXPECT_TRUE(menus.shown[1].checked[0]) << "the menu shows the new state";
    EXPECT_EQ(CSettingsFiles::GetIniInt(file, u"SETTING", u"NoCaiTiaoMsg", -1), 1);
    // Prop lines: the in-memory switch, never the stored key.
    const int storedProps = CSettingsFiles::GetIniInt(file, u"SETTING", u"NoStageMsg2", -7);
    pick(11004);
    EXPECT_EQ(g_GlobalData.BlockPropMessages, 1);
    // Compared with the value read before the click. If the key is absent, both reads give -7, so
    // a newly written 0 or 1 would show.
    EXPECT_EQ(CSettingsFiles::GetIniInt(file, u"SETTING", u"NoStageMsg2", -7), storedProps);
    // Opens the menu without choosing anything, just to read the marks of the prop and colour bar
    // entries.
    pick(0);
    EXPECT_TRUE(menus.shown[3].checked[4]);
    EXPECT_TRUE(menus.shown[3].checked[5]);
}

TEST_F(ToolBarTest, QuickPhrasesGoToTheOwnerAsChat)
{
    MenuAnswers menus;
    // An id is 10000 plus the phrase's position in the whole list. Leaving out the empty second
    // phrase does not renumber the third, so 10002 still finds 再见.
    g_GlobalData.QuickWords = {u"大家好", u"", u"再见"};
    menus.answer = 10002;
    bar.SendMessage(WM_COMMAND, CChatToolBar::kQuickPhraseCommand, 0);
    uitest::Pump();
    ASSERT_EQ(menus.shown.size(), 1u);
    // After the phrases come a separator, recorded as 0, and the entry 10020 that lets the user
    // edit them.
    EXPECT_EQ(menus.shown[0].ids, (std::vector<UINT>{10000, 10002, 0, 10020})) << "empty phrases are left out";
    const auto inserted = Inserted();
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].wParam, 0u);
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(inserted[0].lParam)), CString(u"再见"));

    g_GlobalData.CurrentUser.userId = kGuestId;
    menus.answer = 0;
    bar.SendMessage(WM_COMMAND, CChatToolBar::kQuickPhraseCommand, 0);
    // For a guest both the separator and the edit entry are left out.
    EXPECT_EQ(menus.shown[1].ids, (std::vector<UINT>{10000, 10002})) << "guests cannot edit them";
}

TEST_F(ToolBarTest, PaneCommandsGoToTheOwner)
{
    bar.SendMessage(WM_COMMAND, CChatToolBar::kStopScrollId, 0);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, CChatToolBar::kStopScrollId).GetToggle(), 1);
    bar.SendMessage(WM_COMMAND, CChatToolBar::kStopScrollId, 0);
    EXPECT_EQ(ChildWindow<CSkinButtonEx>(bar, CChatToolBar::kStopScrollId).GetToggle(), 0);
    bar.SendMessage(WM_COMMAND, CChatToolBar::kClearCommand, 0);
    bar.SendMessage(WM_COMMAND, CChatToolBar::kNoticeCommand, 0);
    uitest::Pump();
    std::vector<UINT> relayed;
    for (WPARAM command : parent.commands)
        relayed.push_back(LOWORD(command));
    // The stop-scroll button is relayed on each of its two clicks, whether it goes down or up. The
    // order matches the order of the clicks.
    EXPECT_EQ(relayed, (std::vector<UINT>{2309, 2309, 2310, 2173}));
}

TEST_F(ToolBarTest, GamesPopupCountsTheGameListAndNoGameDropsTheButton)
{
    EXPECT_NE(bar.GetDlgItem(CChatToolBar::kGamesId), nullptr);
    // A program folder of its own with a game list of three games.
    const std::string folder = ::testing::TempDir() + "chatinput_games/";
    // mkdir -p makes the parent folder as well and does not mind one left over from an earlier
    // run.
    std::system(("mkdir -p " + folder + "Game").c_str());
    {
        // The list is looked up by partner id, so the name is built from the same value. The
        // surrounding braces close the stream, so the file is written out before ReloadGames reads
        // it.
        std::ofstream list(folder + "Game/Games" + std::to_string(g_GlobalData.GetPartnerId()) + ".ini");
        // GAME_4 is missing. Counting runs up from 1 and stops there, so GAME_5 is not reached and
        // the result is 3.
        list << "[GAME_1]\nNAME=dice\n[GAME_2]\nNAME=rps\n[GAME_3]\nNAME=cards\n[GAME_5]\nNAME=gap\n";
    }
    const CString programFolder = g_GlobalData.AppPath;
    g_GlobalData.AppPath = CString(Utf8ToWide(folder));
    // The bar was created with the usual program folder, so it has to read the list again after
    // the switch.
    bar.ReloadGames();
    ASSERT_TRUE(bar.GetGamesPopup());
    EXPECT_EQ(bar.GetGamesPopup()->GetGameCount(), 3) << "a gap ends the list";
    bar.SendMessage(WM_COMMAND, CChatToolBar::kGamesId, 0);
    CRect popup, toolBar;
    bar.GetGamesPopup()->GetWindowRect(&popup);
    bar.GetWindowRect(&toolBar);
    EXPECT_TRUE(bar.GetGamesPopup()->IsWindowVisible());
    // The popup stands on the upper edge of the bar, 225 high and 280 wide, with its right edge
    // one past the bar's.
    EXPECT_EQ(popup, CRect(toolBar.right - 279, toolBar.top - 225, toolBar.right + 1, toolBar.top));
    g_GlobalData.AppPath = programFolder;

    g_GlobalData.NoGame = 1;
    // A bar of its own is created with NoGame set, because the fixture's bar already has the
    // button.
    CChatToolBar noGames;
    Create(noGames);
    EXPECT_EQ(noGames.GetDlgItem(CChatToolBar::kGamesId), nullptr);
    g_GlobalData.NoGame = 0;
}

TEST_F(ToolBarTest, IconLegendOpensOnceAndClosesOnItsNotice)
{
    int made = 0;
    // Counts its calls, to show that a second click reuses the first window. It must be reset at
    // the end of the test, because it captures a local variable.
    SetIconLegendFactory([&](CWnd* legendOwner) -> CWnd* {
        EXPECT_EQ(legendOwner, &bar);
        ++made;
        auto* legend = new CWnd;
        legend->CreateEx(0, nullptr, u"图标说明", WS_POPUP, CRect(0, 0, 500, 400), nullptr, 0);
        return legend;
    });
    bar.SendMessage(WM_COMMAND, CChatToolBar::kLegendId, 0);
    ASSERT_TRUE(bar.IconLegend());
    EXPECT_TRUE(bar.IconLegend()->IsWindowVisible());
    // Hidden by hand, so that the next click has to show it again and a window that merely stayed
    // open cannot pass.
    bar.IconLegend()->ShowWindow(SW_HIDE);
    bar.SendMessage(WM_COMMAND, CChatToolBar::kLegendId, 0);
    EXPECT_EQ(made, 1) << "later uses show the same one";
    EXPECT_TRUE(bar.IconLegend()->IsWindowVisible());
    // The notice that the legend was closed: the bar then forgets the window, and IconLegend()
    // gives null.
    bar.SendMessage(WM_USER + 529, 0, 0);
    EXPECT_FALSE(bar.IconLegend());
    SetIconLegendFactory(nullptr);
}
