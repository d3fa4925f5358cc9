// The fake room server as a client sees it: Quillet sessions against a
// furnished room (its info, welcome, residents and roles), two clients
// seeing each other come and go, the chat relay, the chat generator's rate,
// the chat settings and the management requests judged by the server.
#include "fake_room_fixture.h"
#include "record_text.h"

namespace {

using namespace fake_test;

// Builds the record that both kicks and mutes are sent with. The room is fixed to kRoom, while the
// target and the mode are packed as two neighbouring 4-byte values at the start of rest, which is
// why they are copied in rather than assigned.
RoomUserCommand Command(LONG actor, LONG target, LONG mode)
{
    // Zeroed first, so whatever is not set below goes out as zero.
    RoomUserCommand record{};
    record.value0 = actor;
    record.roomId = kRoom;
    std::memcpy(record.rest, &target, 4);
    std::memcpy(record.rest + 4, &mode, 4);
    return record;
}

// Reads the user ids out of the OnUserEnter calls in the order they came, so a test can compare
// the order as well as the members. A call without a record is skipped because it has no id to
// read.
std::vector<LONG> ListedIds(const RecordingRoomSink& sink)
{
    std::vector<LONG> out;
    for (const SinkCall& c : sink.CallsOf("OnUserEnter"))
        if (!c.null)
            out.push_back(c.As<RoomUserRecord>().userId);
    return out;
}

} // namespace

TEST_F(FakeRoomServerTest, AnEntryBringsTheRoomInfoTheWelcomeAndTheResidentsWithTheServersRoles)
{
    // The client's id is the owner's, so its own entry should come back with the owner's role.
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    // The checks below read the sink without waiting. They count on the list and the room info
    // being there once the welcome has come.
    ASSERT_TRUE(tester.sink.WaitFor("OnBroadcast", 1));

    // The order is part of the check: the residents come first and the one who enters is last in
    // his own list.
    EXPECT_EQ(ListedIds(tester.sink), (std::vector<LONG>{kPlain, kManager, kOwner}));
    for (const SinkCall& c : tester.sink.CallsOf("OnUserEnter")) {
        if (c.null)
            continue;
        RoomUserRecord user = c.As<RoomUserRecord>();
        // Owner and manager each have their role word, and anyone else must have 0, with no stray
        // bits set.
        DWORD expected = user.userId == kOwner ? fake::kRoleRoomOwner : user.userId == kManager ? fake::kRoleRoomManager : 0;
        EXPECT_EQ(user.roleWord, expected) << user.userId;
        if (user.userId == kPlain) {
            EXPECT_EQ(Text(user.name), u"小明");
        }
    }

    const std::string info = tester.sink.CallsOf("OnRoomInfo").at(0).bytes;
    // An assertion that stops the test, since the fixed offsets below reach up to byte 178 of
    // these 180.
    ASSERT_EQ(info.size(), 180u);
    EXPECT_EQ(fake::Get32(info, 8), kRoom);
    EXPECT_EQ(Utf16At(info, 12, 32), u"测试房间一");
    EXPECT_EQ(fake::Get32(info, 80), kManager);
    // Get32 gives a signed value, so it is cast before it is compared with the unsigned address.
    EXPECT_EQ(static_cast<uint32_t>(fake::Get32(info, 96)), server.address());
    EXPECT_EQ(fake::Get16(info, 176), 17600);
    EXPECT_EQ(fake::Get32(info, 112), 0) << "an open room has no password";

    const std::string welcome = tester.sink.CallsOf("OnBroadcast").at(0).bytes;
    EXPECT_EQ(fake::Get32(welcome, 4), 4) << "a kind-4 broadcast";
    // The name takes 32 two-byte units from 16, so it ends at 80, just where the text begins.
    EXPECT_EQ(Utf16At(welcome, 16, 32), u"系统");
    EXPECT_EQ(Utf16At(welcome, 80, 512), u"欢迎来到测试房间一！");
}

TEST_F(FakeRoomServerTest, TwoClientsSeeEachOtherArriveByNameAndLeave)
{
    RoomClient tester2(kGuest, u"tester2"), tester(kOwner, u"tester");
    // The guest enters first, so that he is already in the room to hear of the owner's arrival.
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    ASSERT_TRUE(tester.Enter(server, kRoom));
    // Waiting for a count would not do here: the guest's own entry also brings OnUserEnter calls,
    // for the residents and himself. Only the owner's id marks the arrival.
    ASSERT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
        return c.slot == "OnUserEnter" && !c.null && c.As<RoomUserRecord>().userId == kOwner;
    }));
    // Nobody enters after the owner, so his arrival is the last call.
    SinkCall arrival = tester2.sink.CallsOf("OnUserEnter").back();
    EXPECT_EQ(Text(arrival.As<RoomUserRecord>().name), u"tester");
    EXPECT_EQ(arrival.As<RoomUserRecord>().roleWord, static_cast<DWORD>(fake::kRoleRoomOwner));

    ASSERT_EQ(tester.quillet.LeaveRoom(kRoom, 0), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnUserLeave", 1));
    // The leave call carries just the id of the one who left, not a user record.
    EXPECT_EQ(tester2.sink.CallsOf("OnUserLeave")[0].values, (std::vector<LONG>{kOwner}));
    // The others hear of the leave on the first command; the second may still be on its way.
    ASSERT_TRUE(server.WaitFor(fake::kRoomLeave, 1));
    // Keep-alives may come between them.
    std::vector<int32_t> leaving;
    for (int32_t id : server.CommandsOf(kOwner))
        if (id == fake::kRoomQuit || id == fake::kRoomLeave)
            leaving.push_back(id);
    // One LeaveRoom call makes two commands, and their order matters: the quit goes before the
    // leave.
    EXPECT_EQ(leaving, (std::vector<int32_t>{fake::kRoomQuit, fake::kRoomLeave}));
}

// A client that writes its frames itself, so it can put anything at the
// sender's place of a chat line.
TEST_F(FakeRoomServerTest, TheChatRelayKeepsTheAddresseeAndNamesTheSenderItself)
{
    // An ordinary client is the addressee and shows what the server makes of the handmade line.
    RoomClient tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester2.Enter(server, kRoom));

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // The address is used as it is, already in network byte order, while the port on the next line
    // still has to be converted.
    to.sin_addr.s_addr = server.address();
    to.sin_port = htons(server.port());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    fake::WireUser me = Resident(kOwner, "tester");
    // The chat body stays zero but for the two ids, so the line has no text. Only the addressing
    // is under test.
    std::string chat(540, '\0');
    fake::Put32(chat, 4, kGuest);  // the addressee
    fake::Put32(chat, 12, kPlain); // someone else's id where the sender goes
    // Join, login and chat go out in one buffer without waiting for answers. TCP keeps their
    // order, so the server reads the chat after the login that puts the sender in the room.
    std::string frames = fake::WriteRoomFrame(fake::kRoomJoin, fake::WriteWireUser(me) + std::string(64, '\0')) +
                         fake::WriteRoomFrame(fake::kRoomLogin, std::string(136, '\0'), {{4, kRoom}}) +
                         fake::WriteRoomFrame(fake::kRoomChat, chat, {{4, kRoom}});
    // With MSG_NOSIGNAL a connection closed by the server makes send fail, and so the assertion,
    // instead of ending the whole test program with SIGPIPE.
    ASSERT_EQ(::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frames.size()));

    ASSERT_TRUE(tester2.sink.WaitFor("OnChatMessage", 1));
    RoomChatRecord line = tester2.sink.CallsOf("OnChatMessage")[0].As<RoomChatRecord>();
    EXPECT_EQ(line.target, kGuest);
    // The frame said kPlain, yet the line arrives from kOwner: the server goes by who joined on
    // this connection, not by what the line claims.
    EXPECT_EQ(line.sessionId, kOwner);
    ::close(fd);
}

// A chat record as a client sends it: kind, length and the text from 100.
std::string ChatSendRecord(uint16_t kind, const std::u16string& text)
{
    // The text begins at 100, which leaves 412 bytes, or 206 units. The copy below does not check
    // this, so a test's text must not be longer.
    std::string record(512, '\0');
    fake::Put16(record, 0, kind);
    // The length counts the 100 bytes before the text as well, so the two characters of 请求 give
    // 104.
    fake::Put16(record, 2, static_cast<uint16_t>(100 + 2 * text.size()));
    std::memcpy(record.data() + 100, text.data(), 2 * text.size());
    return record;
}

// The chat texts the member has received so far.
std::vector<std::u16string> ChatTexts(const RecordingRoomSink& sink)
{
    // A received record has 28 bytes more in front than a sent one: the kind moves from 0 to 28,
    // the length from 2 to 30 and the text from 100 to 128. The 206 units then end at byte 540.
    std::vector<std::u16string> out;
    for (const SinkCall& c : sink.CallsOf("OnChatMessage"))
        out.push_back(Utf16At(c.bytes, 128, 206));
    return out;
}

TEST_F(FakeRoomServerTest, ALineWithASecondTargetGoesToThatMemberAloneAndResidentsAnswerWhispers)
{
    constexpr LONG kThird = 20000003;
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2"), third(kThird, u"tester3");
    for (RoomClient* member : {&tester2, &third, &tester})
        ASSERT_TRUE(member->Enter(server, kRoom));
    // The lines may go out only when the server counts all three as members. One still on his way
    // in could miss a line he is expected to get.
    ASSERT_TRUE(server.WaitMembers(kRoom, 3));

    struct Case {
        const char* what;
        uint16_t kind;
        LONG target, secondTarget;
        std::u16string text;
    };
    // The second target decides who hears a line. Where it is set, that member alone gets it; in
    // the last row it is 0, so everyone else in the room does, even though the line is addressed
    // to the guest. The texts differ so that each line can be told apart on arrival.
    const Case sent[] = {
        {"a whisper to a member", 256, kGuest, kGuest, u"tester 对： tester2 悄悄地说： 只给你"},
        {"a whisper to a resident", 256, kPlain, kPlain, u"tester 对： 小明 悄悄地说： 你好"},
        {"a mic request to a resident", 268, kPlain, kPlain, u"请求"},
        {"a whisper to nobody there", 256, 555, 555, u"tester 对： 谁 悄悄地说： 在吗"},
        {"a public line to a member", 257, kGuest, 0, u"tester 对： tester2 说： 大家好"},
    };
    for (const Case& c : sent) {
        const std::string record = ChatSendRecord(c.kind, c.text);
        // The call returns 1 even for the whisper to an absent user, so it tells only that the
        // line was sent, not that anyone got it.
        ASSERT_EQ(tester.quillet.SendChat(record.data(), 512, kRoom, c.target, c.secondTarget), 1) << c.what;
    }
    // The public line is the last: once both others have it, everything before it has come.
    ASSERT_TRUE(tester2.sink.WaitFor("OnChatMessage", 2));
    // The third member is in none of the targets, so his one line is the public one.
    ASSERT_TRUE(third.sink.WaitFor("OnChatMessage", 1));
    // The sender's single line is the resident's answer to the whisper. His own public line does
    // not come back to him, and the mic request draws no chat reply.
    ASSERT_TRUE(tester.sink.WaitFor("OnChatMessage", 1));
    // Every line sent gets its result, the one to nobody included, which makes five.
    ASSERT_TRUE(tester.sink.WaitFor("OnChatResult", std::size(sent)));

    EXPECT_EQ(ChatTexts(tester2.sink), (std::vector<std::u16string>{sent[0].text, sent[4].text}));
    EXPECT_EQ(ChatTexts(third.sink), (std::vector<std::u16string>{sent[4].text})) << "nobody else hears a whisper";

    // Only the resident's answer comes back to the sender.
    ASSERT_EQ(ChatTexts(tester.sink), (std::vector<std::u16string>{u"小明 对： tester 悄悄地说： 收到你的悄悄话啦，谢谢！:0A01"}));
    const std::string answer = tester.sink.CallsOf("OnChatMessage")[0].bytes;
    EXPECT_EQ(fake::Get32(answer, 4), kOwner) << "to the one who whispered";
    EXPECT_EQ(fake::Get32(answer, 12), kPlain);
    // The answer also has its second target set to the sender, which makes it a whisper in turn.
    EXPECT_EQ(fake::Get32(answer, 16), kOwner);
    EXPECT_EQ(fake::Get32(answer, 20), kRoom);
    EXPECT_EQ(fake::Get16(answer, 28), 256);
    EXPECT_NE(fake::Get32(answer, 36), 0) << "in a font";
    EXPECT_EQ(Utf16At(answer, 64, 32), u"楷体");
}

TEST_F(FakeRoomServerTest, TheGeneratorTalksAtItsRateForItsSecondsFromTheFirstResident)
{
    constexpr int kRate = 100;
    // Started while the room has no clients, before the guest connects, so that he is there for
    // the first line, which is checked by its number below.
    server.StartChat({kRoom, kRate, 257, 1, 0});
    RoomClient tester2(kGuest, u"tester2");
    // The clock starts before the entry. The time spent on entering can only lengthen the span, so
    // it cannot make the lower bound below fail.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    ASSERT_TRUE(tester2.sink.WaitFor("OnChatMessage", kRate));
    auto took = std::chrono::steady_clock::now() - start;
    // At 100 a second the lines are 10 ms apart, and from the first to the hundredth there are 99
    // gaps: 990 ms, not 1000.
    EXPECT_GE(took, std::chrono::milliseconds(990)) << "a second's lines take a second";

    // Two round trips later the generator has run past its second: nothing more.
    for (int i = 0; i < 2; ++i) {
        // The lookup's result is of no interest. It is a request whose answer shows that the
        // server has gone on working since the last line.
        tester2.quillet.FindUser(kPlain);
        ASSERT_TRUE(tester2.sink.WaitFor("OnFindUserResult", static_cast<size_t>(i + 1)));
    }
    EXPECT_EQ(tester2.sink.CallsOf("OnChatMessage").size(), static_cast<size_t>(kRate));
    // The server's own count must agree, so no line was sent that the client failed to get.
    EXPECT_EQ(server.ChatLinesSent(kRoom), static_cast<size_t>(kRate));

    const std::string first = tester2.sink.CallsOf("OnChatMessage")[0].bytes;
    EXPECT_EQ(fake::Get32(first, 4), 0) << "to everyone";
    EXPECT_EQ(fake::Get32(first, 12), kPlain);
    EXPECT_EQ(fake::Get32(first, 20), kRoom);
    EXPECT_EQ(fake::Get16(first, 28), 257);
    std::u16string text = u"小明 说： 第1句：大家好！";
    // The text has 14 units, so the length is 100 + 28 = 128, counted in the same way as in a sent
    // record.
    EXPECT_EQ(fake::Get16(first, 30), 100 + 2 * text.size());
    EXPECT_EQ(Utf16At(first, 128, 206), text);
}

TEST_F(FakeRoomServerTest, ChatSettingsStartOpenAndOnlyAManagerChangesThemForTheWholeRoom)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // The opening state has to be in before the changes are made, as the states are told apart
    // below by their place in the list.
    ASSERT_TRUE(tester2.sink.WaitFor("OnRoomState", 1));
    const std::string opening = tester2.sink.CallsOf("OnRoomState")[0].bytes;
    EXPECT_EQ(fake::Get32(opening, 8), 0x31);
    EXPECT_EQ(fake::Get32(opening, 12), 0);

    // Builds the 16-byte settings record, which begins with its own size. In this test sub 0
    // switches the setting named by kind to state, and sub 1 sets the interval.
    auto record = [](uint16_t sub, int32_t kind, int32_t interval, uint8_t state) {
        std::string r(16, '\0');
        fake::Put16(r, 0, 16);
        fake::Put16(r, 2, sub);
        fake::Put32(r, 4, kind);
        fake::Put32(r, 8, interval);
        r[12] = static_cast<char>(state);
        return r;
    };
    std::string refused = record(0, 4, 0, 0);
    ASSERT_EQ(tester2.quillet.SetRoomTime(kRoom, refused.data()), 1);
    // The guest's request goes over another connection than the owner's, so their order is not
    // given. Waiting until it has reached the server makes sure that it was judged by his role and
    // not just late.
    ASSERT_TRUE(server.WaitFor(fake::kRoomSetTime, 1));
    std::string onlyVip = record(0, 0, 0, 0), interval = record(1, 0, 5, 0);
    ASSERT_EQ(tester.quillet.SetRoomTime(kRoom, onlyVip.data()), 1);
    ASSERT_EQ(tester.quillet.SetRoomTime(kRoom, interval.data()), 1);
    // Three states are the opening one and one for each of the owner's two changes. The refused
    // change must not bring one, or the index 2 below would not be the last change.
    ASSERT_TRUE(tester2.sink.WaitFor("OnRoomState", 3));
    const std::string now = tester2.sink.CallsOf("OnRoomState")[2].bytes;
    // Switching kind 0 off takes away the lowest bit, so 0x31 becomes 0x30, and the interval
    // change that follows leaves it so.
    EXPECT_EQ(fake::Get32(now, 8), 0x30) << "the plain user's change was refused, the owner's taken";
    EXPECT_EQ(fake::Get32(now, 12), 5);
    EXPECT_EQ(server.ChatSettings(kRoom), (std::pair<uint32_t, int32_t>{0x30, 5}));
}

TEST_F(FakeRoomServerTest, KicksAndMutesAreJudgedByTheServersRolesAndLast)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));

    struct Case {
        const char* what;
        RoomClient& by;
        RoomUserCommand record;
        LONG result;
    };
    // The first two go out from the guest's connection. Putting the owner's id into the record
    // does not help him, as the server goes by who is connected. The third has the right but no
    // target, and so gets another code.
    const Case refused[] = {
        {"a plain user kicks the manager", tester2, Command(kGuest, kManager, 0), fake::kNoRight},
        {"a kick in the owner's name", tester2, Command(kOwner, kPlain, 0), fake::kNoRight},
        {"a kick of somebody not there", tester, Command(kOwner, 123, 0), 1},
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        const Case& c = refused[i];
        // KickUser returns 1 for a refused kick too. The server's verdict comes later, as the
        // first value of OnKickResult.
        ASSERT_EQ(c.by.quillet.KickUser(&c.record), 1) << c.what;
        ASSERT_TRUE(c.by.sink.WaitUntil([&](const SinkCall& call) {
            return call.slot == "OnKickResult" && call.values[0] == c.result;
        })) << c.what;
    }
    // None of the refused kicks may be announced to the room.
    EXPECT_TRUE(tester2.sink.CallsOf("OnUserKicked").empty());

    RoomUserCommand mute = Command(kOwner, kGuest, 0);
    ASSERT_EQ(tester.quillet.MuteUser(&mute), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnUserMuted", 1));
    EXPECT_EQ(fake::Get32(tester2.sink.CallsOf("OnUserMuted")[0].bytes, 8), kGuest);
    // A line of zeros is enough, since only whether it is let through is being tested.
    std::string line(100, '\0');
    ASSERT_EQ(tester2.quillet.SendChat(line.data(), 100, kRoom, 0, 0), 1);
    ASSERT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) { return c.slot == "OnChatResult" && c.values[0] == fake::kRoomMuted; }));
    // Unmuting has a record of its own, without a mode: only the target goes into rest.
    RoomUnmuteCommand unmute{};
    unmute.value0 = kOwner;
    unmute.roomId = kRoom;
    LONG target = kGuest;
    std::memcpy(unmute.rest, &target, 4);
    ASSERT_EQ(tester.quillet.UnmuteUser(&unmute), 1);
    // The guest speaks again only after he has heard of the unmute. The owner's request and the
    // guest's line travel on different connections, so the line could otherwise come first and be
    // refused.
    ASSERT_TRUE(tester2.sink.WaitFor("OnUserUnmuted", 1));
    ASSERT_EQ(tester2.quillet.SendChat(line.data(), 100, kRoom, 0, 0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnChatMessage", 1)) << "speaking again";

    // A resident has no client behind him, yet he is kicked like any member, and the room hears of
    // both the kick and the leave.
    RoomUserCommand kick = Command(kOwner, kPlain, 0);
    ASSERT_EQ(tester.quillet.KickUser(&kick), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnUserKicked", 1));
    EXPECT_EQ(fake::Get32(tester2.sink.CallsOf("OnUserKicked")[0].bytes, 8), kPlain);
    ASSERT_TRUE(tester2.sink.WaitFor("OnUserLeave", 1));
    EXPECT_EQ(tester2.sink.CallsOf("OnUserLeave")[0].values, (std::vector<LONG>{kPlain}));

    // This kick comes last because it ends the guest's stay, and he was needed above to watch the
    // others.
    RoomUserCommand kickGuest = Command(kOwner, kGuest, 0);
    ASSERT_EQ(tester.quillet.KickUser(&kickGuest), 1);
    // The owner's first OnUserLeave was the kicked resident's, so the guest's is the second.
    ASSERT_TRUE(tester.sink.WaitFor("OnUserLeave", 2));
    RoomClient again(kGuest, u"tester2");
    // Enter is true although the entry is refused, so the outcome has to be read from
    // OnEnterResult.
    ASSERT_TRUE(again.Enter(server, kRoom));
    // A new session with the same id is still turned away: the kick is remembered by the user, not
    // by the connection.
    EXPECT_EQ(again.sink.CallsOf("OnEnterResult")[0].values[0], fake::kRoomKickedRecently);
}

TEST_F(FakeRoomServerTest, ManagerChangesAndAddressQueriesAnswerWithTheirCodes)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));

    struct Case {
        RoomClient& by;
        LONG target;
        LONG operation;
        int32_t code;
    };
    // The rows run in order and build on each other: the second and the last meet the state that
    // the row before them left. Operation 1 makes a manager and 2 removes one.
    const Case cases[] = {
        {tester, kPlain, 1, 0},                   // the owner makes 小明 a manager
        {tester, kPlain, 1, 21765},               // who is one already
        {tester2, kManager, 2, fake::kNoRight},   // a plain user may not
        {tester, kManager, 2, 0},                 // the owner removes 小红
        {tester, kManager, 2, 21766},             // who is none any more
    };
    // A success also reaches the others of the room, maybe only after their
    // own next request: each answer is waited for by its contents.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(c.by.quillet.SetManager(kRoom, c.target, c.operation), 1);
        // The size is checked first, because the last field read, the code at 20, ends at byte 24.
        ASSERT_TRUE(c.by.sink.WaitUntil([&c](const SinkCall& call) {
            const std::string& r = call.bytes;
            return call.slot == "OnManagerResult" && r.size() >= 24 && fake::Get16(r, 4) == c.operation &&
                   fake::Get32(r, 8) == c.target && fake::Get32(r, 20) == c.code;
        }));
        for (const SinkCall& call : c.by.sink.CallsOf("OnManagerResult"))
            if (fake::Get32(call.bytes, 20) == c.code && fake::Get32(call.bytes, 8) == c.target) {
                // The word at 6 is 1 only when the change was made. A refusal leaves it 0 and
                // gives its reason in the code at 20.
                EXPECT_EQ(fake::Get16(call.bytes, 6), c.code == 0 ? 1 : 0);
            }
    }
    // The server's own roles must have followed the answers: the two residents have changed
    // places.
    EXPECT_EQ(server.RoleIn(kRoom, kPlain), fake::kRoleRoomManager);
    EXPECT_EQ(server.RoleIn(kRoom, kManager), 0);

    ASSERT_EQ(tester.quillet.QueryUserIp(kRoom, kPlain), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnUserIp", 1));
    const std::string ip = tester.sink.CallsOf("OnUserIp")[0].bytes;
    EXPECT_EQ(fake::Get32(ip, 0), kPlain);
    // inet_addr gives network byte order, so the record must hold the address in that order too.
    EXPECT_EQ(static_cast<uint32_t>(fake::Get32(ip, 4)), inet_addr("61.135.169.121"));
}

// These are plain functions on role words, so no server is started.
TEST(FakeRoomRights, RanksDecideWhoManagesWhom)
{
    struct Case {
        int32_t actor, target;
        bool manage;
    };
    // The actor must stand strictly above the target: a manager may not manage another manager,
    // nor a plain user another. The second row has the system manager's bits with one more set,
    // and that word gives no right even over a plain user, so testing for the role's bits alone is
    // not enough.
    const Case cases[] = {
        {fake::kRoleSysManager, fake::kRoleRoomOwner, true},
        {fake::kRoleSysManager | 0x400000, 0, false}, // a VIP kind sharing the bit
        {fake::kRoleRoomOwner, fake::kRoleDeputyOwner, true},
        {fake::kRoleDeputyOwner, fake::kRoleRoomOwner, false},
        {fake::kRoleRoomManager, 0, true},
        {fake::kRoleRoomManager, fake::kRoleRoomManager, false},
        {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fake::MayManage(c.actor, c.target), c.manage) << std::hex << c.actor << " on " << c.target;
    // The same appointment can be open to one rank and closed to the next: the deputy may make 1
    // but not 3, the owner may make 3, and a manager may not even make 1.
    EXPECT_TRUE(fake::MayAppoint(fake::kRoleDeputyOwner, 1));
    EXPECT_FALSE(fake::MayAppoint(fake::kRoleDeputyOwner, 3));
    EXPECT_TRUE(fake::MayAppoint(fake::kRoleRoomOwner, 3));
    EXPECT_FALSE(fake::MayAppoint(fake::kRoleRoomManager, 1));
}

TEST_F(FakeRoomServerTest, LaterEntriesMeetTheBlacklistAndTheOwnersPassword)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // Tries to enter with a new client and gives back the server's result code. It returns a
    // value, so it has to use EXPECT: the ASSERT macros work only in functions that return
    // nothing.
    auto enterWith = [&](LONG userId, const char* password) {
        RoomClient client(userId, u"again");
        RoomLoginRecord login{};
        login.size = sizeof login;
        login.roomId = kRoom;
        // Only the characters are copied. The record was zeroed, so the rest of the field stays
        // zero, and an empty password leaves it all zero.
        std::memcpy(login.password, password, std::strlen(password));
        EXPECT_EQ(client.quillet.EnterRoom(server.address(), kRoom, server.port(), 0, &login), 1);
        EXPECT_TRUE(client.sink.WaitFor("OnEnterResult", 1));
        LONG result = client.sink.CallsOf("OnEnterResult").at(0).values.at(0);
        // Leaves again, so that one try does not keep a session in the room during the next.
        client.quillet.LeaveRoom(kRoom, 0);
        return result;
    };

    ASSERT_EQ(tester2.quillet.SetRoomPassword("DEAD", 4, kRoom), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnPasswordResult", 1));
    EXPECT_EQ(tester2.sink.CallsOf("OnPasswordResult")[0].values, (std::vector<LONG>{fake::kNoRight}));
    ASSERT_EQ(tester.quillet.SetRoomPassword("BEEF", 4, kRoom), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnPasswordResult", 1));
    EXPECT_EQ(tester.sink.CallsOf("OnPasswordResult")[0].values, (std::vector<LONG>{0}));
    // A missing password and a wrong one get the same code, and only the right one lets the guest
    // in.
    EXPECT_EQ(enterWith(kGuest, ""), fake::kRoomPasswordRequired);
    EXPECT_EQ(enterWith(kGuest, "DEAD"), fake::kRoomPasswordRequired);
    EXPECT_EQ(enterWith(kGuest, "BEEF"), 0);

    ASSERT_EQ(tester2.quillet.AddToBlacklist(kRoom, kOwner, 1), 1);
    ASSERT_EQ(tester.quillet.AddToBlacklist(kRoom, kGuest, 1), 1);
    // The same request is made twice on purpose, to get the answer for a user already listed.
    ASSERT_EQ(tester.quillet.AddToBlacklist(kRoom, kGuest, 1), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnBlacklistResult", 1));
    ASSERT_TRUE(tester.sink.WaitFor("OnBlacklistResult", 2));
    // The guest tried to list the owner. The entry below with another id shows the room still
    // takes people, so the refusals are about the person.
    EXPECT_EQ(fake::Get32(tester2.sink.CallsOf("OnBlacklistResult")[0].bytes, 20), fake::kNoRight);
    std::vector<SinkCall> answers = tester.sink.CallsOf("OnBlacklistResult");
    EXPECT_EQ(fake::Get16(answers[0].bytes, 6), 1) << "added";
    EXPECT_EQ(fake::Get32(answers[1].bytes, 20), 21765) << "already there";
    // The password is right this time, so it is the blacklist alone that turns him away.
    EXPECT_EQ(enterWith(kGuest, "BEEF"), fake::kRoomBlackList);
    EXPECT_EQ(enterWith(kOwner + 100, "BEEF"), 0) << "others still come in";
}
