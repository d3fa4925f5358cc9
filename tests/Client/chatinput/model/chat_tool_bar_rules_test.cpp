/*
 * Checks the rules behind the chat tool bar as plain functions: values go in and menu items, text
 * lines, rectangles or changed switches come out, with no window needed. Menus and commands share
 * id ranges, so the tests build a menu from some state and feed ids of the same range to the
 * function that handles the choice.
 */
#include "chat_tool_bar_rules.h"
#include "cstring_print.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatToolBarFont, HeightHeldBetweenTwelveAndSixteen)
{
    // The sign is dropped before the limits apply: -14 gives 14, -20 gives 20 and then 16, and 0
    // rises to 12.
    const std::pair<LONG, LONG> cases[] = {{20, 16}, {16, 16}, {15, 15}, {13, 13}, {12, 12}, {9, 12},
                                           {-14, 14}, {-20, 16}, {0, 12}};
    for (const auto& [chosen, kept] : cases)
        EXPECT_EQ(ClampChatFontHeight(chosen), kept) << chosen;

    LOGFONTW font{};
    font.lfHeight = -20;
    font.lfWeight = 700;
    const TextFormat format = ChosenChatFormat(font, RGB(1, 2, 3));
    EXPECT_EQ(format.color, RGB(1, 2, 3));
    // Only the height is adjusted, here from -20 to 16; the weight passes through.
    EXPECT_EQ(format.font.lfHeight, 16);
    EXPECT_EQ(format.font.lfWeight, 700);
}

TEST(ChatToolBarColourBar, LineForTheChoice)
{
    struct Case {
        int index;
        int bars;
        ChatToolBarStyle style;
        const char16_t* line; // null: nothing is sent
    };
    // The injected random source returns 7, which makes the random rows repeatable. Index 9 of 4
    // bars goes out unchanged in the Standard style but becomes 3 in the New style. With no bars
    // nothing is sent, whatever the index or style.
    const Case cases[] = {
        {-1, 4, ChatToolBarStyle::Standard, u"<number>3<number>"}, // random: 7 % 4
        {2, 4, ChatToolBarStyle::Standard, u"<number>2<number>"},
        {9, 4, ChatToolBarStyle::Standard, u"<number>9<number>"},
        {9, 4, ChatToolBarStyle::New, u"<number>3<number>"},
        {-1, 0, ChatToolBarStyle::Standard, nullptr},
        {1, 0, ChatToolBarStyle::New, nullptr},
    };
    for (const Case& c : cases) {
        const auto line = ColourBarText(c.index, c.bars, c.style, [] { return 7; });
        if (c.line)
            EXPECT_EQ(line, std::optional<CString>(c.line));
        else
            EXPECT_FALSE(line.has_value());
    }
}

TEST(ChatToolBarColourBar, ChoosingTheChosenBarAgainIsRandom)
{
    // The value -1 stands for the random choice.
    int choice = -1;
    choice = ChooseColourBar(choice, 2);
    EXPECT_EQ(choice, 2);
    const auto menu = ColourBarMenu({u"a", u"b", u"c"}, choice);
    ASSERT_EQ(menu.size(), 3u);
    // Item ids are 10500 plus the bar index, so index 2 gives 10502.
    EXPECT_EQ(menu[2].id, 10502u);
    EXPECT_TRUE(menu[2].checked);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_EQ(ChooseColourBar(choice, 2), -1);
}

TEST(ChatToolBarBlocking, ItemsFlipTheirSwitches)
{
    const std::vector<CString> labels = {u"屏蔽公聊信息", u"屏蔽私聊信息", u"屏蔽邀请消息", u"屏蔽用户退出房间信息",
                                         u"屏蔽道具信息", u"屏蔽彩条信息", u"屏蔽FLASH道具", u"屏蔽公屏的充值信息"};
    CUserSettings settings;
    // Blocking of props lives in this separate variable, not in the settings object.
    int blockProps = 0;
    auto checks = [&] {
        std::vector<bool> checked;
        for (const ChatMenuItem& item : BlockMenu(settings, blockProps, labels))
            checked.push_back(item.checked);
        return checked;
    };
    // This switch is set so that all eight items start unchecked.
    settings.VipInOutMsg2 = 1;
    settings.NoStageMsg2 = 1; // the stored switch does not hide prop lines
    EXPECT_EQ(checks(), std::vector<bool>(8, false));

    // Ids 11000 to 11007 follow the order of the eight labels.
    for (UINT id = 11000; id < 11008; ++id)
        EXPECT_TRUE(FlipBlockSetting(id, settings, blockProps));
    EXPECT_EQ(checks(), std::vector<bool>(8, true));
    // The switches differ in sense: a blocked item leaves PublishChatMsg at 0 but NoChargeMsg at
    // 1.
    EXPECT_EQ(settings.PublishChatMsg, 0);
    EXPECT_EQ(settings.NoChargeMsg, 1);
    EXPECT_EQ(blockProps, 1);
    EXPECT_EQ(settings.NoStageMsg2, 1);

    EXPECT_TRUE(FlipBlockSetting(11004, settings, blockProps));
    EXPECT_EQ(blockProps, 0);
    EXPECT_FALSE(FlipBlockSetting(11008, settings, blockProps));
    EXPECT_FALSE(FlipBlockSetting(10999, settings, blockProps));
}

TEST(ChatToolBarQuickPhrases, MenuSkipsEmptyPhrasesAndMembersMayEdit)
{
    const std::vector<CString> phrases = {u"hi", u"", u"bye"};
    const auto member = QuickPhraseMenu(phrases, false);
    // Four items: the two phrases that have text, a separator with id 0 and the customise item. An
    // id is 10000 plus the position in the full list, so the empty phrase still uses up 10001 and
    // "bye" gets 10002.
    ASSERT_EQ(member.size(), 4u);
    EXPECT_EQ(member[0].id, 10000u);
    EXPECT_EQ(member[1].id, 10002u);
    EXPECT_EQ(member[2].id, 0u);
    EXPECT_EQ(member[3].id, kQuickPhraseCustom);
    // With true as the second argument the separator and the customise item are left out.
    EXPECT_EQ(QuickPhraseMenu(phrases, true).size(), 2u);

    EXPECT_EQ(QuickPhraseForCommand(10002, phrases), std::optional<CString>(u"bye"));
    EXPECT_FALSE(QuickPhraseForCommand(10001, phrases).has_value());
    EXPECT_FALSE(QuickPhraseForCommand(10003, phrases).has_value());
    EXPECT_FALSE(QuickPhraseForCommand(kQuickPhraseCustom, std::vector<CString>(30, u"x")).has_value());
}

TEST(ChatToolBarGames, PopupSitsAboveTheBarTwoGamesARow)
{
    const RECT bar{100, 500, 700, 526};
    // The height is 25 plus 100 for each started row of two: 5 games need 3 rows, so 325. The left
    // edge is 700 - 280 + 1 = 421, and the popup ends at the bar's top.
    const std::pair<int, LONG> cases[] = {{0, 25}, {1, 125}, {2, 125}, {5, 325}};
    for (const auto& [games, height] : cases) {
        const RECT popup = GamesPopupRect(bar, games);
        EXPECT_EQ(popup.left, 421);
        EXPECT_EQ(popup.right - popup.left, 280);
        EXPECT_EQ(popup.bottom, 500);
        EXPECT_EQ(popup.bottom - popup.top, height);
    }
}

} // namespace
