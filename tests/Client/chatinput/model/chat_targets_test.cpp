/*
 * Drives the chat target list through the calls its edit box and check box would make, against a
 * room stub instead of a live room. A typed name goes in through OnEditChange, OnKillFocus
 * resolves it to a user id, and RememberTarget puts it in the recent list; the tests then read
 * back the entries, target id, shown text and whisper flag. An id of 0 stands for everyone, which
 * is also what the stub returns for an unknown name.
 */
#include "chat_targets.h"
#include "cstring_print.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr DWORD kOwnId = 1;

class FakeTargetRoom : public IChatTargetRoom {
public:
    DWORD FindUserIdByName(const CString& name) const override
    {
        // Whole names are compared, so "abc" gives 10 and never the 11 of "abcd".
        const auto found = users.find(name.str());
        return found == users.end() ? 0 : found->second;
    }
    bool IsOwnId(DWORD userId) const override { return userId == kOwnId; }

    std::map<std::u16string, DWORD> users{{u"me", kOwnId}, {u"abc", 10}, {u"abcd", 11}, {u"u1", 21},
                                          {u"u2", 22}, {u"u3", 23}, {u"u4", 24}, {u"u5", 25}, {u"u6", 26}};
};

struct Targets {
    FakeTargetRoom room;
    CChatTargets targets;
    // The room is declared before targets, so it is built first and destroyed last, and the
    // pointer passed here stays valid as long as targets lives.
    Targets() { targets.SetRoom(&room); }

    void SendTo(const char16_t* name)
    {
        // The order matters: losing focus resolves the typed text, so remembering must come last
        // to see the new target.
        targets.OnEditChange(name);
        targets.OnKillFocus();
        targets.RememberTarget();
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const ChatTargetEntry& entry : targets.Entries())
            names.push_back(entry.name.str());
        return names;
    }
};

TEST(ChatTargets, RecentListKeepsEveryoneAndTheFiveLatest)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> sends;
        std::vector<std::u16string> entries;
    };
    // Entry 0 is everyone and does not count towards the five. With u1 to u6 sent, u1 drops out
    // and u2 to u6 stay, oldest first.
    const Case cases[] = {
        {"SixthPushesOutOldest", {u"u1", u"u2", u"u3", u"u4", u"u5", u"u6"},
         {u"所有人", u"u2", u"u3", u"u4", u"u5", u"u6"}},
        {"RepeatMovesToEnd", {u"u1", u"u2", u"u3", u"u1"}, {u"所有人", u"u2", u"u3", u"u1"}},
        {"PrefixIsAnotherName", {u"abcd", u"abc", u"abcd", u"abc"}, {u"所有人", u"abcd", u"abc"}},
        {"UnknownAndOwnNamesNotKept", {u"u1", u"nobody", u"me"}, {u"所有人", u"u1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Targets t;
        for (const char16_t* name : c.sends)
            t.SendTo(name);
        EXPECT_EQ(t.Names(), c.entries);
    }
}

TEST(ChatTargets, RememberedEntriesCarryTheirIds)
{
    Targets t;
    t.SendTo(u"abc");
    t.SendTo(u"abcd");
    // Index 1 is the oldest remembered name, abc, since everyone holds index 0.
    t.targets.SelectEntry(1);
    EXPECT_EQ(t.targets.TargetId(), 10u);
    EXPECT_EQ(t.targets.EditText(), CString(u"abc"));
    t.targets.SelectEntry(0);
    EXPECT_EQ(t.targets.TargetId(), 0u);
}

TEST(ChatTargets, TypedNameSetsTheUserOrFallsBackToEveryone)
{
    struct Case {
        const char16_t* typed;
        DWORD id;
        const char16_t* shown;
    };
    // The name "me" is found in the room with id 1, yet it falls back like an unknown name because
    // it is the user's own.
    const Case cases[] = {
        {u"abc", 10, u"abc"},
        {u"nobody", 0, u"所有人"},
        {u"me", 0, u"所有人"},
        {u"", 0, u"所有人"},
    };
    for (const Case& c : cases) {
        Targets t;
        t.targets.OnEditChange(c.typed);
        t.targets.OnKillFocus();
        EXPECT_EQ(t.targets.TargetId(), c.id);
        EXPECT_EQ(t.targets.EditText(), CString(c.shown));
    }
    // Without an edit the focus change leaves the target alone.
    Targets t;
    t.targets.SetTarget(u"abc", 10);
    t.targets.OnKillFocus();
    EXPECT_EQ(t.targets.TargetId(), 10u);
}

TEST(ChatTargets, EveryoneIsNoNamedAddressee)
{
    Targets t;
    // The name is empty for everyone, although the edit box shows a label for it.
    EXPECT_TRUE(t.targets.Target().name.IsEmpty());
    t.targets.SetTarget(u"abc", 10);
    EXPECT_EQ(t.targets.Target().name, CString(u"abc"));
}

TEST(ChatTargets, WhisperBoxNeedsATargetAndTheRights)
{
    Targets t;
    // An empty return only means there is no message to show; without a target the box stays off
    // all the same.
    EXPECT_TRUE(t.targets.OnWhisperClick(true).IsEmpty());
    EXPECT_FALSE(t.targets.IsWhisper());

    t.targets.SetTarget(u"abc", 10);
    EXPECT_EQ(t.targets.OnWhisperClick(false), CString(u"对不起，游客和普通用户不能进行私人聊天，立即成为vip！"));
    EXPECT_FALSE(t.targets.IsWhisper());
    EXPECT_TRUE(t.targets.OnWhisperClick(true).IsEmpty());
    EXPECT_TRUE(t.targets.IsWhisper());
    // A second permitted click switches whisper off again.
    EXPECT_TRUE(t.targets.OnWhisperClick(true).IsEmpty());
    EXPECT_FALSE(t.targets.IsWhisper());

    t.targets.SetWhisper(true, false);
    EXPECT_FALSE(t.targets.IsWhisper());
    t.targets.SetWhisper(true, true);
    EXPECT_TRUE(t.targets.IsWhisper());
    // Going back to everyone also drops whisper, as there is no single addressee left.
    t.targets.SelectEntry(0);
    EXPECT_FALSE(t.targets.IsWhisper());
}

TEST(ChatTargets, TargetLeavingFallsBackToEveryone)
{
    Targets t;
    t.targets.SetTarget(u"abc", 10);
    // User 11 is not the target, so this departure changes nothing.
    t.targets.OnUserLeft(11);
    EXPECT_EQ(t.targets.TargetId(), 10u);
    t.targets.OnUserLeft(10);
    EXPECT_EQ(t.targets.TargetId(), 0u);
    EXPECT_EQ(t.targets.EditText(), CString(u"所有人"));
}

} // namespace
