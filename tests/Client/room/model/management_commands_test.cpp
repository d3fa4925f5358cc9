/*
 * Runs user menu commands against a RecordingRoom, which keeps the questions asked and the
 * requests sent so that the tests can compare them. RunManagementCommand gets the menu context,
 * the target's record and the room; its result tells whether the id is one of its commands, not
 * whether something was sent. What happened is therefore read from the room: first the question,
 * then the list of calls, then the records behind them. BuildKickCommand, which makes the kick
 * record without asking or sending, is also tested alone.
 */
#include "management_commands.h"
#include "recording_room.h"
#include "user_menu_ids.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace UserMenuId;

namespace {

// The viewer's ranks reach a command twice, through this context and through room.viewer, so a
// test that sets both has to pass the same ranks to each.
UserMenuContext Context(const char* viewerRanks)
{
    UserMenuContext c;
    c.viewer = Viewer(viewerRanks);
    c.roomKind = 1;
    return c;
}

RoomUserRecord Named(const char* ranks, const char16_t* name, DWORD id = kOtherId, LONG wordB = 0)
{
    RoomUserRecord r = Target(ranks, id, 0, wordB);
    // copy writes at most 31 characters and no terminating zero, so the end of the name depends on
    // what Target left in the field behind it.
    CString(name).str().copy(r.name, 31);
    return r;
}

// Stops at the first zero, so whatever the field holds after the terminator is not compared.
std::u16string Text(const WCHAR* field) { return std::u16string(field); }

TEST(ManagementCommands, KicksAndMutesAskThenSendTheirRecord)
{
    struct Case {
        const char* name;
        UINT id;
        const char* viewer;
        const char16_t* question;
        const char16_t* text;
        LONG mode;
        const char* sent;
    };
    // The manager's id is in the text while the manager is visible and is left out when invisible:
    // 管理员(20000001) against 管理员 alone. The mute by a visible owner also differs in form, with
    // full-width brackets round the target's id and no space after them.
    const Case cases[] = {
        {"owner puts out of the room", KickRoom, "owner", u"您确定要把小明（30000001）请出房间",
         u"(30000001) 被管理员(20000001)请出房间！", kKickFromRoom, "kick"},
        {"system manager, visible", KickClient, "sys", u"您确定要把小明（30000001）踢出客户端",
         u"(30000001) 被管理员(20000001)踢出客户端！", kKickFromClient, "kick"},
        {"system manager, invisible: no id", KickClient, "sys invisible", u"您确定要把小明（30000001）踢出客户端",
         u"(30000001) 被管理员踢出客户端！", kKickFromClient, "kick"},
        {"patrol, invisible, bans the address", KickClientBanIp, "patrol invisible",
         u"您确定要把小明（30000001）踢出客户端并封IP", u"(30000001) 被管理员踢出客户端并封IP！",
         kKickFromClientBanIp, "kick"},
        {"invisible patrol out of the room", KickRoom, "patrol invisible", u"您确定要把小明（30000001）请出房间",
         u"(30000001) 被管理员请出房间！", kKickFromRoom, "kick"},
        {"mute, named form opens with full-width brackets", Mute, "owner", u"您确定要把小明（30000001）禁言",
         u"（30000001）被管理员(20000001)禁言30分钟！", 0, "mute"},
        {"mute by an invisible system manager", Mute, "sys invisible", u"您确定要把小明（30000001）禁言",
         u"(30000001) 被管理员禁言30分钟！", 0, "mute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoom room;
        room.viewer = Viewer(c.viewer);
        UserMenuContext context = Context(c.viewer);
        ASSERT_TRUE(RunManagementCommand(c.id, context, Named("", u"小明"), room));
        ASSERT_EQ(room.questions.size(), 1u);
        EXPECT_EQ(room.questions[0].str(), c.question);
        // This has to hold before the record is fetched, because sent also chooses the list in
        // which the record is looked up.
        ASSERT_EQ(room.calls, std::vector<std::string>{c.sent});
        // Kicks and mutes use the same record type, so one set of checks serves both; a mute
        // leaves kickMode at 0.
        const UserCommandRecord& r = std::string(c.sent) == "kick" ? room.kicks.at(0) : room.mutes.at(0);
        EXPECT_EQ(r.actorId, static_cast<LONG>(kViewerId));
        EXPECT_EQ(r.roomId, 0); // the room connection writes it
        EXPECT_EQ(r.targetId, static_cast<LONG>(kOtherId));
        EXPECT_EQ(r.kickMode, c.mode);
        EXPECT_EQ(r.reserved, 0);
        EXPECT_EQ(Text(r.text), c.text);
    }
}

TEST(ManagementCommands, UnmuteNamesBothUsersInItsLongerRecord)
{
    RecordingRoom room;
    room.viewer = Viewer("owner");
    ASSERT_TRUE(RunManagementCommand(Unmute, Context("owner"), Named("", u"小明", kOtherId, 0x1), room));
    EXPECT_EQ(room.questions.at(0).str(), u"您确定要帮小明（30000001）解除禁言");
    ASSERT_EQ(room.unmutes.size(), 1u);
    const UnmuteCommandRecord& r = room.unmutes[0];
    // Here the command fills in the room itself, unlike in the kick and mute records, where it
    // stays 0 until the connection writes it.
    EXPECT_EQ(r.roomId, 10001);
    EXPECT_EQ(r.actorId, static_cast<LONG>(kViewerId));
    EXPECT_EQ(r.targetId, static_cast<LONG>(kOtherId));
    EXPECT_EQ(Text(r.text), u"小明（30000001）被管理员tester(20000001)解除禁言了！");

    // Long names: the text is cut to 63 characters and terminated.
    room.nick = CString(u'n', 32);
    // The name's 31 characters, 10 for the bracketed id and 4 for 被管理员 make 45, so the cut at 63
    // falls inside the nickname, after 18 of its 32 letters.
    RoomUserRecord longName = Named("", std::u16string(31, u'm').c_str(), kOtherId, 0x1);
    ASSERT_TRUE(RunManagementCommand(Unmute, Context("owner"), longName, room));
    // Index 1, since the room still holds the record of the first unmute.
    const std::u16string cut = Text(room.unmutes.at(1).text);
    EXPECT_EQ(cut.size(), 63u);
    EXPECT_EQ(cut.substr(0, 31), std::u16string(31, u'm'));

    // An invisible manager unmutes anonymously.
    RecordingRoom hidden;
    hidden.viewer = Viewer("patrol invisible");
    ASSERT_TRUE(RunManagementCommand(Unmute, Context("patrol invisible"), Named("", u"小明", kOtherId, 0x1), hidden));
    ASSERT_EQ(hidden.unmutes.size(), 1u);
    // The target keeps its name and id; the manager's nickname and id are both gone, and the
    // brackets are the half-width ones.
    EXPECT_EQ(Text(hidden.unmutes[0].text), u"小明(30000001) 被管理员解除禁言了！");
}

TEST(ManagementCommands, KickTextOfTheNamedFormIsCutToItsField)
{
    RoomViewer viewer = Viewer("owner");
    viewer.hallUserId = 0x7FFFFFFF;
    // The lowest LONG is written as a subtraction because 2147483648 does not fit an int before
    // the minus applies. With the highest id as the actor, both numbers are as long as they can
    // get, and the text still has just 40 characters, below the limit of 59.
    auto command = BuildKickCommand(KickClientBanIp, viewer, u"", 0, -2147483647 - 1, u"x");
    ASSERT_TRUE(command);
    const std::u16string text = Text(command->record.text);
    EXPECT_EQ(text, u"(-2147483648) 被管理员(2147483647)踢出客户端并封IP！");
    EXPECT_LE(text.size(), 59u);
    // An id that is no kick gives an empty result instead of a record, so a caller has to test it
    // before use.
    EXPECT_FALSE(BuildKickCommand(CopyId, viewer, u"", 0, 1, u"x"));

    // An invisible VIP7 hides its id from the room's lines, not from the
    // client-wide ones.
    const RoomViewer vip7 = Viewer("vip7 invisible");
    EXPECT_EQ(Text(BuildKickCommand(KickRoom, vip7, u"", 0, 5, u"x")->record.text), u"(5) 被管理员请出房间！");
    // Rank and command decide together: in the first test an invisible system manager leaves its
    // id out of this same client-wide text.
    EXPECT_EQ(Text(BuildKickCommand(KickClient, vip7, u"", 0, 5, u"x")->record.text), u"(5) 被管理员(20000001)踢出客户端！");
}

TEST(ManagementCommands, NothingIsSentWhenCancelledRefusedOrWithoutTarget)
{
    {
        RecordingRoom room;
        room.viewer = Viewer("owner");
        room.answer = false;
        // The result is true although nothing is sent, because the command was recognized. The
        // single question shows that the answer stopped it and not a check of rights, which would
        // have ended it before asking.
        EXPECT_TRUE(RunManagementCommand(KickRoom, Context("owner"), Named("", u"小明"), room));
        EXPECT_EQ(room.questions.size(), 1u);
        EXPECT_TRUE(room.calls.empty());
    }
    struct Case {
        const char* name;
        UINT id;
        const char* viewer;
        RoomUserRecord target;
    };
    // None of these may even ask, so rights and target are checked before the question and do not
    // depend on the menu having hidden the entry. The guest has the id 1000000005 but no ranks,
    // just like the user whom a deputy makes temporary manager in the next test.
    const Case refused[] = {
        {"a plain user's forged kick", KickRoom, "", Named("", u"小明")},
        {"a plain user's forged ban", KickClientBanIp, "vip3", Named("", u"小明")},
        {"an owner may not kick a system manager", KickRoom, "owner", Named("sys", u"管理")},
        {"a room manager may not promote", AddRoomManager, "roommgr", Named("vip3", u"小明")},
        {"target id 0", KickRoom, "owner", Named("", u"", 0)},
        {"blacklisting the owner", AddToBlacklist, "sys", Named("owner", u"房主")},
        {"a guest made temporary manager", AddTempManager, "owner", Named("", u"游客", 1000000005)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        RecordingRoom room;
        room.viewer = Viewer(c.viewer);
        EXPECT_TRUE(RunManagementCommand(c.id, Context(c.viewer), c.target, room));
        EXPECT_TRUE(room.questions.empty());
        EXPECT_TRUE(room.calls.empty());
    }
    RecordingRoom room;
    // False tells the caller that the id belongs to someone else, while a refused command still
    // counts as handled.
    EXPECT_FALSE(RunManagementCommand(PrivateChat, Context("owner"), Named("", u"小明"), room));
}

TEST(ManagementCommands, OtherCommandsSendTheirRequest)
{
    struct Case {
        const char* name;
        UINT id;
        const char* viewer;
        RoomUserRecord target;
        std::vector<std::string> calls;
    };
    const LONG other = static_cast<LONG>(kOtherId);
    const std::string o = std::to_string(other), v = std::to_string(kViewerId);
    // Manager and deputy commands share one request and differ in its last number: 1 and 2 add and
    // remove a manager, 3 and 4 a deputy. Temporary managers have their own request, with 0 to add
    // and 1 to remove. Invisible is a toggle: it sends 1 while the viewer is visible and 0 once
    // invisible.
    const Case cases[] = {
        {"copy id", CopyId, "", Named("", u"小明"), {"copy " + o}},
        {"copy name", CopyName, "", Named("", u"小明"), {"copy 小明"}},
        {"view IP", ViewIp, "sys", Named("", u"小明"), {"ip " + o}},
        {"blacklist", AddToBlacklist, "owner", Named("", u"小明"), {"blacklist " + o + " 1"}},
        {"add deputy", AddDeputyOwner, "owner", Named("vip3", u"小明"), {"manager " + o + " 3"}},
        {"remove deputy", RemoveDeputyOwner, "owner", Named("deputy", u"小明"), {"manager " + o + " 4"}},
        {"add manager", AddRoomManager, "owner", Named("vip3", u"小明"), {"manager " + o + " 1"}},
        {"remove manager", RemoveRoomManager, "owner", Named("roommgr", u"小明"), {"manager " + o + " 2"}},
        {"add temporary manager", AddTempManager, "deputy", Named("", u"小明"), {"temp 0 " + o}},
        {"remove temporary manager", RemoveTempManager, "sys", Named("", u"小明", kOtherId, 0x2), {"temp 1 " + o}},
        {"seat on a free mic", InviteMic1, "owner", Named("", u"小明"), {"mic " + v + " 2 1 " + o}},
        {"hide", Invisible, "sys", Named("sys", u"我", kViewerId), {"invisible 1"}},
        {"show again", Invisible, "sys invisible", Named("sys invisible", u"我", kViewerId), {"invisible 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoom room;
        room.viewer = Viewer(c.viewer);
        EXPECT_TRUE(RunManagementCommand(c.id, Context(c.viewer), c.target, room));
        // The whole list is compared, so an extra request fails the case as well as a missing one.
        EXPECT_EQ(room.calls, c.calls);
    }
}

TEST(ManagementCommands, SeatingOnATakenSeatTakesTheOccupantOffFirst)
{
    const std::string o = std::to_string(kOtherId), v = std::to_string(kViewerId);
    struct Case {
        UINT id;
        int seat;
    };
    for (const Case c : {Case{InviteMic2, 2}, Case{InviteMic3, 3}}) {
        RecordingRoom room;
        room.viewer = Viewer("owner");
        room.micUsers[c.seat] = 30000009;
        EXPECT_TRUE(RunManagementCommand(c.id, Context("owner"), Named("", u"小明"), room));
        // The order matters, as the seat has to be free before it is given away. For seat 2 the
        // room first gets operation 3 with seat 0 for the occupant 30000009, then operation 2 with
        // seat 2 for the target.
        EXPECT_EQ(room.calls, (std::vector<std::string>{"mic " + v + " 3 0 30000009",
                                                         "mic " + v + " 2 " + std::to_string(c.seat) + " " + o}));
    }
}

} // namespace
