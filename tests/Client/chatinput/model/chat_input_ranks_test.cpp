/*
 * Checks the rank rules behind the chat input as plain functions, without a room or a sender. One
 * table covers which face codes a role or badge may send, another which invisible users a sender
 * can address. The last test pins down where the sets of privileges differ from one another.
 */
#include "chat_input_fixture.h"
#include "chat_input_ranks.h"
#include "face_code_filter.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatInputFaceFilter, CodesOutsideTheRankBecomeATilde)
{
    struct Case {
        DWORD role;
        DWORD badge;
        const char16_t* typed;
        const char16_t* sent;
    };
    // Role and badge are alternatives: either one can open the member faces. A refused code is
    // replaced whole by a single tilde, so "::0C01:" keeps its outer colons and becomes ":～:".
    const Case cases[] = {
        {kPlain, 0, u"a:0A01b", u"a:0A01b"},         // letter A always passes
        {kPlain, 0, u":0C01:0D01", u"～～"},
        {kPlain, 0, u":0C99:0c01", u":0C99:0c01"},   // unknown codes stay
        {kPlain, 0, u"::0C01:", u":～:"},
        {kPlain, 0, u"x:0C0", u"x:0C0"},             // too short
        {kVip1, 0, u":0C01:0D01", u":0C01～"},       // member, not crown
        {kRoomManager, 0, u":0C01", u"～"},           // may whisper, not these faces
        {kPlain, 0x8, u":0C01:0D01", u":0C01:0D01"}, // an event badge
        {kVip3, 0, u":0C01:0D01", u":0C01:0D01"},
    };
    // Only three codes exist here, and the lookup respects case, so 0C99 and 0c01 are unknown and
    // stay as typed.
    const CCatalogueFiles catalogue = SmallFaceCatalogue();
    for (const Case& c : cases)
        EXPECT_EQ(FilterFaceCodesForRank(c.typed, c.role, c.badge, catalogue), CString(c.sent))
            << WideToUtf8(c.typed) << " role " << c.role;
}

TEST(ChatInputTargetVisibility, InvisibleTargetsBySenderRank)
{
    struct Case {
        DWORD target;
        DWORD sender;
        bool visible;
    };
    // The patrol role 0x44 contains the system manager's bit 0x4, so a check of that bit alone
    // would take one for the other.
    const DWORD hiddenSys = kSysManager | kInvisible, hiddenPatrol = kPatrol | kInvisible,
                hiddenVip7 = kVip7 | kInvisible, hiddenVip6 = 0x1000 | kInvisible;
    // The invisible flag has no effect on a plain user. Hidden ranks are concealed from their
    // equals as well, and only a higher one sees them: a patrol sees a hidden kVip7, a system
    // manager sees a hidden patrol.
    const Case cases[] = {
        {kPlain, kPlain, true},       {kSysManager, kPlain, true},  {kPlain | kInvisible, kPlain, true},
        {hiddenSys, kPlain, false},   {hiddenSys, kSysManager, false},
        {hiddenPatrol, kPlain, false}, {hiddenPatrol, kPatrol, false}, {hiddenPatrol, kSysManager, true},
        {hiddenVip7, kVip7, false},   {hiddenVip7, kPatrol, true},  {hiddenVip7, kSysManager, true},
        {hiddenVip6, kPlain, false},  {hiddenVip6, kPatrol, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTargetVisibleTo(c.target, c.sender), c.visible) << std::hex << c.target << " by " << c.sender;
}

TEST(ChatInputRanks, WhisperAndMemberSetsDifferByTheSeller)
{
    // Neither set contains the other: the seller is a member who may not whisper, and the room
    // manager may whisper but lacks the member emoticons.
    EXPECT_FALSE(HasWhisperRights(kSeller, 0));
    EXPECT_TRUE(HasMemberPrivilege(kSeller, 0));
    EXPECT_TRUE(HasWhisperRights(kRoomManager, 0));
    EXPECT_FALSE(HasMemberEmoticons(kRoomManager, 0));
    EXPECT_FALSE(HasWhisperRights(kPlain, 0));
    EXPECT_TRUE(HasWhisperRights(kPlain, 0x4));
}

} // namespace
