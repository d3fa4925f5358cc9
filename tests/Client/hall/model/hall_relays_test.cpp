// The pages' script calls relayed to the room window, through a double of
// it that records what it was asked.
#include "hall_relays.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The start of the private window messages (WM_USER). The page calls are numbered from it, so
// offset 5002 arrives as message 6026.
constexpr UINT kUser = 0x400;
constexpr LONG kOwnId = 20000001;

// Stands in for both the room window and the card game host, so that calls from either side land
// in the same logs in the order they were made. What it answers is steered by users, allowed,
// needsWatchRequest and gameOpen; what it was asked to do ends up in calls, texts and commands.
class RoomDouble : public IRoomRelayTarget, public ICardGameHost {
public:
    std::map<LONG, RoomUserRecord> users;
    std::vector<std::string> calls;
    std::vector<CString> texts;
    std::vector<std::pair<int, RelayCommand>> commands;
    bool needsWatchRequest = true, gameOpen = false;
    GameInfo openedGame{};

    // Puts a user in the room; adding the same id again replaces the record. The default role is
    // an ordinary member.
    void Add(LONG id, const char16_t* name, DWORD role = 0x1)
    {
        RoomUserRecord r{};
        r.userId = id;
        WideCopy(r.name, 32, name);
        r.roleWord = role;
        users[id] = r;
    }
    // Copies the record out only when the user is there; otherwise the caller's record is left as
    // it was and the result is false.
    bool GetUser(LONG id, RoomUserRecord& record) override
    {
        auto it = users.find(id);
        if (it == users.end())
            return false;
        record = it->second;
        return true;
    }
    void SelectChatTarget(const CString&, LONG) override { calls.push_back("select"); }
    void RefreshUserList(LONG) override { calls.push_back("refresh"); }
    void ShowUserMenu(const RoomUserRecord&) override { calls.push_back("menu"); }
    // The kind and the command are kept, the receiver's id is not, so these tests do not check
    // whom a command was sent to.
    void SendUserCommand(int kind, LONG, const RelayCommand& c) override { commands.push_back({kind, c}); }
    void SendInviteCommand(int kind, LONG, const RelayCommand& c) override { commands.push_back({kind, c}); }
    void ShowSystemText(const CString& t) override { texts.push_back(t); }
    // The prefix keeps a message apart from a plain system text in the shared log; the horn text
    // gets one too.
    void ShowSystemMessage(const CString& t) override { texts.push_back(u"message:" + t); }
    bool IsAllowed(LONG id) override { return allowed.count(id) != 0; }
    void AddAllowed(LONG id) override { allowed[id] = 1; }
    void RemoveAllowed(LONG id) override { allowed.erase(id); }
    void SendToChatInput(LONG) override { calls.push_back("input"); }
    bool NeedsWatchRequest(LONG) override { return needsWatchRequest; }
    void Watch(LONG) override { calls.push_back("watch"); }
    void OnFansMicLeft(int kind, const RoomUserRecord&) override { calls.push_back("fans" + std::to_string(kind)); }
    void BlockAutoReply(LONG) override { calls.push_back("block"); }
    void ShowHornDialogText(const CString& t) override { texts.push_back(u"horn:" + t); }
    bool HasGameDialog() override { return gameOpen; }
    void InvokeInvite(LONG) override { calls.push_back("invite"); }
    void OpenGameDialog(const GameInfo& game) override
    {
        openedGame = game;
        calls.push_back("game");
    }
    // Only the presence of an id matters; the value 1 is never read.
    std::map<LONG, int> allowed;
};

RelayViewer Viewer()
{
    // The viewer who makes the calls: their own id goes into the commands, and the game address is
    // what an accepted invitation opens.
    RelayViewer v;
    v.ownId = kOwnId;
    WideCopy(v.cardGame.url, std::size(v.cardGame.url), u"http://g/ddz.html");
    return v;
}

// Sends one page call by its offset, with the same double in both roles.
bool Relay(RoomDouble& room, UINT offset, WPARAM id, LPARAM lParam = 0, const CString& text = u"")
{
    return RelayPageCall(kUser + offset, id, lParam, text, Viewer(), &room, &room);
}

TEST(HallRelays, PrivateMicCallsSendTheirCommandAndSayWhatWasDone)
{
    // lParam tells an answer to an application (0) from an answer to an invitation (1). It changes
    // the second field of the command from 1 to 4 and the wording of the text; the third field is
    // 1 for agreeing and 0 for refusing.
    struct Case {
        UINT offset;
        LPARAM lParam;
        RelayCommand command;
        const char16_t* text;
    } cases[] = {
        {5002, 0, {kOwnId, 0, 0}, u"您已经申请观看小明(7)的私麦，请等待对方回应"},
        {5003, 0, {kOwnId, 1, 1}, u"您已经同意了小明(7)的私麦申请"},
        {5003, 1, {kOwnId, 4, 1}, u"您已经同意了小明(7)的私麦邀请"},
        {5004, 0, {kOwnId, 1, 0}, u"您已经拒绝了小明(7)的私麦申请"},
        {5004, 1, {kOwnId, 4, 0}, u"您已经拒绝了小明(7)的私麦邀请"},
        {5010, 0, {kOwnId, 1, 1}, u"您已经拒绝了小明(7)的一起斗地主的邀请"},
    };
    for (const Case& c : cases) {
        // A new room for each case, so that exactly one command and one text can be expected.
        RoomDouble room;
        room.Add(7, u"小明");
        EXPECT_TRUE(Relay(room, c.offset, 7, c.lParam));
        ASSERT_EQ(room.commands.size(), 1u) << c.offset;
        // Game invitations travel as kind 273, private mic commands as 268.
        EXPECT_EQ(room.commands[0].first, c.offset == 5010 ? 273 : 268);
        EXPECT_EQ(room.commands[0].second, c.command) << c.offset << "/" << c.lParam;
        ASSERT_EQ(room.texts.size(), 1u);
        EXPECT_EQ(room.texts[0], c.text);
    }
}

TEST(HallRelays, AllowKeepsAndRefuseDropsTheApplicant)
{
    RoomDouble room;
    room.Add(7, u"小明");
    Relay(room, 5003, 7);
    Relay(room, 5003, 7);
    EXPECT_EQ(room.allowed.size(), 1u);
    Relay(room, 5004, 7);
    EXPECT_TRUE(room.allowed.empty());
    // Allowing twice and refusing once leaves a single call to the chat input, so repeating an
    // answer does not repeat its effect there.
    EXPECT_EQ(room.calls, std::vector<std::string>{"input"});
}

TEST(HallRelays, AbsentUsersGetNothingButApplyReportsThem)
{
    RoomDouble room;
    for (UINT offset : {5000u, 5001u, 5003u, 5004u})
        Relay(room, offset, 9);
    EXPECT_TRUE(room.commands.empty());
    EXPECT_EQ(room.calls, std::vector<std::string>{"refresh"});
    // User 8 is in the room, but as an invisible manager. The answer is the same as for the absent
    // user 9, so it does not give away that the manager is there.
    room.Add(8, u"隐身", 0x4 | 0x80);
    Relay(room, 5002, 9);
    Relay(room, 5002, 8);
    EXPECT_EQ(room.texts, (std::vector<CString>{u"message:用户已经不在房间或者已经不在私麦上",
                                                 u"message:用户已经不在房间或者已经不在私麦上"}));
    EXPECT_TRUE(room.commands.empty());
}

TEST(HallRelays, WithoutARoomWindowNothingHappens)
{
    // The result says whether the number belongs to a relay, not whether something was done: 5002
    // counts as handled even with no room, while 5018 and 4999 are left for others. Both pointers
    // may be null.
    EXPECT_TRUE(RelayPageCall(kUser + 5002, 7, 0, u"", Viewer(), nullptr, nullptr));
    EXPECT_FALSE(RelayPageCall(kUser + 5018, 7, 0, u"", Viewer(), nullptr, nullptr)) << "room entry is not a relay";
    EXPECT_FALSE(RelayPageCall(kUser + 4999, 7, 0, u"", Viewer(), nullptr, nullptr));
}

TEST(HallRelays, UserMenuHidesInvisibleManagersFromLowerViewers)
{
    // The patrol value contains the system manager's bit (0x44 is 0x40 and 0x4), so testing for
    // 0x4 alone matches patrols too; the higher bit has to be looked at as well.
    constexpr DWORD kInvisible = 0x80, kSys = 0x4, kPatrol = 0x44, kVip7 = 0x400000, kMember = 0x1;
    // A visible user's menu is shown whoever asks. An invisible one is shown only to a viewer of
    // higher rank, never to an equal: a system manager sees a patrol but not another system
    // manager. The 0x400 bit in wordB lets even a member see an invisible VIP 7.
    struct Case {
        DWORD target, viewer;
        LONG wordB;
        bool shown;
    } cases[] = {
        {kMember, kMember, 0, true},
        {kSys, kMember, 0, true},
        {kSys | kInvisible, kSys, 0, false},
        {kPatrol | kInvisible, kSys, 0, true},
        {kPatrol | kInvisible, kPatrol, 0, false},
        {kVip7 | kInvisible, kPatrol, 0, true},
        {kVip7 | kInvisible, kMember, 0x400, true},
        {kVip7 | kInvisible, kMember, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayShowUserMenu(c.target, c.viewer, c.wordB), c.shown) << std::hex << c.target << " " << c.viewer;
}

TEST(HallRelays, WatchAndTheRestGoToTheirRoomCalls)
{
    RoomDouble room;
    room.Add(7, u"小明");
    Relay(room, 5000, 7);
    Relay(room, 5005, 7, 0);
    // Of the values 0, 3 and 1 sent with 5005, only 3 reaches OnFansMicLeft; the log below has no
    // fans0 or fans1.
    Relay(room, 5005, 7, 3);
    Relay(room, 5005, 7, 1);
    Relay(room, 5006, 7);
    // The horn text needs no user, so the id is 0.
    Relay(room, 5007, 0, 0, u"喇叭");
    // From here no watch request is needed, and refusing an invitation sends no command. With the
    // flag on, the same call sends one.
    room.needsWatchRequest = false;
    Relay(room, 5004, 7, 1);
    EXPECT_EQ(room.calls, (std::vector<std::string>{"select", "refresh", "watch", "fans3", "block"}));
    EXPECT_EQ(room.texts, std::vector<CString>{u"horn:喇叭"});
    EXPECT_TRUE(room.commands.empty());
}

TEST(HallRelays, CardGameInvitationOpensTheGameWithTheInviter)
{
    RoomDouble room;
    room.Add(7, u"小明");
    Relay(room, 5009, 7);
    EXPECT_EQ(room.calls, std::vector<std::string>{"game"});
    EXPECT_EQ(CString(room.openedGame.url), u"http://g/ddz.html?inviter=7");
    ASSERT_EQ(room.commands.size(), 1u);
    EXPECT_EQ(room.commands[0].first, 273);
    // The third field runs the other way round from the private mic commands: 0 accepts a game
    // invitation, while the refusal through 5010 sends 1.
    EXPECT_EQ(room.commands[0].second, (RelayCommand{kOwnId, 1, 0}));
    EXPECT_EQ(room.texts.back(), u"您已经同意了小明(7)的一起斗地主的邀请");

    // With a game already open and user 7 not in the room, the two calls together leave one
    // InvokeInvite and one text, open no second dialog and send no command.
    RoomDouble playing;
    playing.gameOpen = true;
    Relay(playing, 5009, 7);
    Relay(playing, 5010, 7);
    EXPECT_EQ(playing.calls, std::vector<std::string>{"invite"});
    EXPECT_EQ(playing.texts, std::vector<CString>{u"您已经在斗地主！"});
    EXPECT_TRUE(playing.commands.empty());
}

} // namespace
