/*
 * Checks the rules of the auto reply dialog, the send mode menu and the quick phrase list, all
 * without windows. An auto reply selection counts from 1: 0 is none, 1 to 3 are the saved replies
 * here, and 4, one past them, is the custom text. Rows of the phrase list count from 0, and -1
 * means no row.
 */
#include "auto_reply_rules.h"
#include "cstring_print.h"
#include "quick_word_list.h"

#include <gtest/gtest.h>

namespace {

const std::vector<CString> kReplies = {u"外出就餐，稍后联系您", u"工作中", u"我正在开会，一会联系您"};

TEST(AutoAnswerDialog, OkSelectsASavedReplyOrKeepsTheCustomText)
{
    struct Case {
        const char16_t* typed;
        int selection;
        const char16_t* custom;
    };
    // Only a full match picks a saved reply. "我正在开会" merely begins the third one, so it becomes
    // the custom text and the selection goes to 4. Empty input leaves the state as it was.
    const Case cases[] = {
        {u"我正在开会，一会联系您", 3, u"old"},
        {u"我正在开会", 4, u"我正在开会"},
        {u"", 2, u"old"},
    };
    for (const Case& c : cases) {
        AutoReplyState state{2, u"old"};
        AcceptAutoReply(c.typed, kReplies, state);
        EXPECT_EQ(state.selection, c.selection) << WideToUtf8(c.typed);
        EXPECT_EQ(state.custom, CString(c.custom));
    }
}

TEST(AutoAnswerDialog, PresetTextFollowsTheSelection)
{
    EXPECT_EQ(AutoReplyPresetText(kReplies, {2, u"mine"}), kReplies[1]);
    EXPECT_EQ(AutoReplyPresetText(kReplies, {4, u"mine"}), CString(u"mine"));
    EXPECT_TRUE(AutoReplyPresetText(kReplies, {0, u"mine"}).IsEmpty());
    // This menu numbers its items from 11550, so the third reply has 11552.
    EXPECT_EQ(SavedReplyMenu(kReplies).back().id, 11552u);
}

TEST(SendModeMenu, ModesAndRepliesByRank)
{
    const AutoReplyState state{2, u"一二三四五六七八九十十一"};
    const auto plain = SendModeMenu(false, {false, false, false}, kReplies, state);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0].checked);

    const auto hidden = SendModeMenu(false, {true, true, true}, kReplies, state);
    EXPECT_EQ(hidden[1].id, 0u); // no notice item while hidden in the room

    const auto member = SendModeMenu(true, {true, false, true}, kReplies, state);
    // The cancel item is at 4, the saved replies at 6 to 8 and the custom text at 9.
    ASSERT_EQ(member.size(), 10u);
    EXPECT_FALSE(member[0].checked);
    EXPECT_TRUE(member[1].checked);
    EXPECT_EQ(member[4].id, kCancelAutoReplyItem);
    EXPECT_FALSE(member[4].checked);
    // This reply is exactly ten characters long and is shown whole; the custom text has twelve, so
    // ten and three dots remain.
    EXPECT_EQ(member[6].text, CString(u"外出就餐，稍后联系您"));
    EXPECT_TRUE(member[7].checked); // the second reply
    EXPECT_EQ(member[9].id, 11507u);
    EXPECT_EQ(member[9].text, CString(u"一二三四五六七八九十..."));
}

TEST(SendModeMenu, ReplyCommands)
{
    struct Case {
        UINT id;
        AutoReplyState before;
        int selection;
        bool customKept;
    };
    // Command ids are 11504 plus the reply's position. Cancelling, or choosing the active reply
    // again, also clears the custom text; switching to another reply keeps it.
    const Case cases[] = {
        {kCancelAutoReplyItem, {2, u"x"}, 0, false},
        {11505, {2, u"x"}, 0, false}, // the selected reply again
        {11504, {2, u"x"}, 1, true},
        {11507, {0, u"x"}, 4, true}, // the custom text
    };
    for (const Case& c : cases) {
        AutoReplyState state = c.before;
        EXPECT_TRUE(ApplyAutoReplyCommand(c.id, 3, state));
        EXPECT_EQ(state.selection, c.selection) << c.id;
        EXPECT_EQ(state.custom.IsEmpty(), !c.customKept) << c.id;
    }
    AutoReplyState state{1, u"x"};
    // With three replies the custom text has 11507, so 11508 belongs to nothing. The set item is
    // not handled here either, and the state stays untouched.
    EXPECT_FALSE(ApplyAutoReplyCommand(11508, 3, state));
    EXPECT_FALSE(ApplyAutoReplyCommand(kSetAutoReplyItem, 3, state));
    EXPECT_EQ(state.selection, 1);
    EXPECT_TRUE(IsCancelAutoReplyEnabled(state));
    EXPECT_FALSE(IsCancelAutoReplyEnabled({}));
}

std::vector<CString> Numbered(int count)
{
    std::vector<CString> phrases;
    // RowNumber takes a row counted from 0, so the phrases read "1p", "2p" and so on.
    for (int i = 1; i <= count; ++i)
        phrases.push_back(CQuickWordList::RowNumber(i - 1) + u"p");
    return phrases;
}

TEST(QuickWordDialog, AddPicksTheSelectedOrFirstEmptyRow)
{
    const CQuickWordList some(Numbered(4));
    // A selected row is used even if it already holds a phrase, as row 2 does here.
    EXPECT_EQ(some.RowToAdd(2), 2);
    EXPECT_EQ(some.RowToAdd(-1), 4);
    const CQuickWordList full(Numbered(15));
    EXPECT_EQ(full.RowToAdd(-1), -1);
    // Rows end at 14, so 15 is no valid selection, and the full list has no empty row to offer.
    EXPECT_EQ(full.RowToAdd(15), -1);
}

TEST(QuickWordDialog, DeleteMovesRowsUpAndAddsAnEmptyLast)
{
    CQuickWordList list(Numbered(15));
    // Row 4 held "5p"; the later phrases each move up one and the list keeps its 15 rows.
    ASSERT_TRUE(list.Delete(4));
    const auto& phrases = list.Phrases();
    ASSERT_EQ(phrases.size(), 15u);
    EXPECT_EQ(phrases[3], CString(u"4p"));
    EXPECT_EQ(phrases[4], CString(u"6p"));
    EXPECT_EQ(phrases[13], CString(u"15p"));
    EXPECT_TRUE(phrases[14].IsEmpty());
    EXPECT_FALSE(list.Delete(14)); // empty
    EXPECT_FALSE(list.Delete(-1));
}

TEST(QuickWordDialog, InPlaceEditorStoresOnEnterOrClickKeepsOnEscape)
{
    CQuickWordList list(Numbered(3));
    EXPECT_FALSE(list.BeginEdit(38, 1)); // the number column
    // The refused start opened no edit, so there is nothing to end.
    EXPECT_FALSE(list.EndEdit(u"lost"));

    ASSERT_TRUE(list.BeginEdit(39, 1));
    list.CancelEdit();
    EXPECT_EQ(list.Phrases()[1], CString(u"2p"));

    ASSERT_TRUE(list.BeginEdit(100, 1));
    EXPECT_TRUE(list.EndEdit(u"typed"));
    EXPECT_EQ(list.Phrases()[1], CString(u"typed"));
    EXPECT_EQ(list.EditedRow(), -1);

    ASSERT_TRUE(list.BeginEdit(100, 2));
    // The rows have moved up by now, so storing the late text would put it over another phrase.
    list.Delete(0); // deleting ends the edit without storing
    EXPECT_FALSE(list.EndEdit(u"late"));
}

TEST(QuickWordDialog, SaveKeepsTheRowsOrRestoresTheBuiltInPhrases)
{
    const std::vector<CString> builtIn = CUserSettings::BuiltInQuickWords();
    ASSERT_EQ(builtIn.size(), 15u);
    std::vector<CString> stored;
    // With all rows empty the built-in phrases are stored and 0 is returned.
    EXPECT_EQ(StoreQuickWords(std::vector<CString>(15), stored, builtIn), 0);
    EXPECT_EQ(stored, builtIn);

    std::vector<CString> rows(15);
    rows[3] = u"only";
    // One filled row is enough to keep the rows as they are, empty ones included.
    EXPECT_EQ(StoreQuickWords(rows, stored, builtIn), 1);
    EXPECT_EQ(stored, rows);
}

} // namespace
