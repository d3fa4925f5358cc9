/*
 * Tests the path of a typed line from the chat input to the room, with the recording room in place
 * of a connection. A table runs single sends through the checks for target, guests, invisibility,
 * pace and privilege, and compares what left with what the viewer was told. Separate tests follow
 * the state that lasts between sends: the tick counter, the text format, the word filter and the
 * chat or notice mode. The sender needs its room, viewer and chat settings before ticks are
 * counted and lines are sent.
 */
#include "chat_input_fixture.h"

#include <gtest/gtest.h>

namespace {

// Bob is entered in the room's user map by the tests, so 600 is present, while the 700 used for
// carl is not.
constexpr DWORD kOwnId = 500, kBobId = 600;

// The defaults describe a registered plain user who has waited long enough and says hello to
// everyone, so a case names only what differs. Null result texts mean that nothing of that sort
// may appear. Designated initialisers must follow the order of the fields.
struct SendCase {
    const char* name;
    ChatInputStyle style = ChatInputStyle::Standard;
    DWORD userId = kOwnId;
    DWORD role = kPlain;
    DWORD hallRole = kPlain;
    bool rv = false;
    DWORD roomFlags = 0xFF; // chat settings: 0x01 interval, 0x10 guests, 0x20 invisible
    int intervalSeconds = 0;
    int ticks = 20;
    const char16_t* text = u"hello";
    int kind = kChatInputKindAuto;
    const char16_t* targetName = u"";
    DWORD targetId = 0;
    bool whisper = false;
    DWORD bobRole = kPlain;
    // What leaves, or what the viewer is told.
    int sentKind = 0;
    const char16_t* sentText = nullptr;
    DWORD sentTarget = 0;
    DWORD sentTarget2 = 0;
    const char16_t* message = nullptr;
    int messageKind = 0;
    const char16_t* localLine = nullptr;
};

class ChatInputSendTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(ChatInputSendTest, SendsOrRefusesOnce)
{
    const SendCase& c = GetParam();
    const CCatalogueFiles catalogue = SmallFaceCatalogue();
    RecordingInputRoom room;
    room.roomFlags = c.roomFlags;
    room.users[kBobId] = c.bobRole;
    CChatInputSender sender(c.style, catalogue);
    sender.SetRoom(&room);
    sender.SetViewer({c.userId, c.role, 0, c.hallRole, u"me"});
    sender.SetPartnerRoomRv(c.rv);
    sender.ApplyRoomChatSettings(c.roomFlags, c.intervalSeconds);
    // Time passes only through these calls, which makes the pace checks independent of the real
    // clock.
    for (int i = 0; i < c.ticks; ++i)
        sender.Tick();

    ChatTarget target{c.targetName, c.targetId, c.whisper};
    const ChatInputOutcome outcome = sender.SendChat(c.text, c.kind, target);

    if (c.sentText) {
        // Stops the test here if nothing was sent, as the lines below index the first record.
        ASSERT_EQ(room.sent.size(), 1u);
        EXPECT_TRUE(outcome.sent && outcome.emptyEntry);
        EXPECT_EQ(room.sent[0].kind, c.sentKind);
        EXPECT_EQ(room.sent[0].text, CString(c.sentText));
        // The length counts 100 bytes of header and two for each UTF-16 unit: "me 说： hello" has 11
        // units, so 122.
        EXPECT_EQ(room.sent[0].length, 100 + room.sent[0].text.GetLength() * 2);
        EXPECT_EQ(room.sent[0].target, c.sentTarget);
        EXPECT_EQ(room.sent[0].target2, c.sentTarget2);
    } else {
        EXPECT_TRUE(room.sent.empty());
        // A refused line stays in the entry, so the user does not lose what was typed.
        EXPECT_FALSE(outcome.emptyEntry);
    }
    if (c.message) {
        ASSERT_EQ(room.system.size(), 1u);
        EXPECT_EQ(room.system[0].text, CString(c.message));
        EXPECT_EQ(room.system[0].kind, c.messageKind);
    } else {
        EXPECT_TRUE(room.system.empty());
    }
    if (c.localLine) {
        ASSERT_EQ(room.local.size(), 1u);
        EXPECT_EQ(room.local[0].text, CString(c.localLine));
        EXPECT_EQ(room.local[0].kind, 12);
    } else {
        EXPECT_TRUE(room.local.empty());
    }
}

const SendCase kSendCases[] = {
    {.name = "PublicToEveryone", .sentKind = 257, .sentText = u"me 说： hello"},
    {.name = "PublicToNamedTarget", .targetName = u"bob", .targetId = kBobId, .sentKind = 257,
     .sentText = u"me 对： bob 说： hello", .sentTarget = kBobId},
    {.name = "Whisper", .targetName = u"bob", .targetId = kBobId, .whisper = true, .sentKind = 256,
     .sentText = u"me 对： bob 悄悄地说： hello", .sentTarget = kBobId, .sentTarget2 = kBobId},
    {.name = "TargetGone", .targetName = u"carl", .targetId = 700,
     .message = u"对不起，您聊天的对象已经不在本房间！", .messageKind = -1},
    {.name = "WhisperTargetGone", .targetName = u"carl", .targetId = 700, .whisper = true,
     .message = u"对不起，您私聊的对象已经不在本房间！", .messageKind = -1},
    {.name = "InvisibleSysManagerTarget", .role = kSysManager, .targetName = u"bob", .targetId = kBobId,
     .bobRole = kSysManager | kInvisible, .message = u"对不起，您私聊的对象已经不在本房间！", .messageKind = -1},
    {.name = "RvGuestEvenEmpty", .userId = kGuestId, .rv = true, .text = u"",
     .localLine = u"注册用户才能发言"},
    {.name = "RvMemberSpeaks", .rv = true, .sentKind = 257, .sentText = u"me 说： hello"},
    {.name = "NewBarInvisibleWhereNotAllowed", .style = ChatInputStyle::New, .hallRole = kVip7 | kInvisible,
     .roomFlags = 0xDF, .localLine = u"该房间不允许神秘人发言"},
    {.name = "StandardBarLetsInvisibleSpeak", .hallRole = kVip7 | kInvisible, .roomFlags = 0xDF,
     .sentKind = 257, .sentText = u"me 说： hello"},
    {.name = "EmptyText", .text = u""},
    {.name = "RegisteredOnly", .userId = kGuestId, .roomFlags = 0xEF,
     .message = u"对不起本房间被设置为只有注册用户以上才能发言，请登录或注册！", .messageKind = 10},
    {.name = "VipOnlyPlain", .roomFlags = 0xFE, .message = u"对不起只有VIP会员和管理员才能发言，立即成为vip！",
     .messageKind = 505},
    {.name = "VipOnlyVip1", .role = kVip1, .roomFlags = 0xFE, .sentKind = 257, .sentText = u"me 说： hello"},
    {.name = "PaceFifteenTicksAfterFive", .intervalSeconds = 3, .ticks = 5,
     .message = u"对不起，您说话节奏太快了~~~~离下次发言还有3秒", .messageKind = -1},
    {.name = "PaceIntervalZeroSameTick", .ticks = 0,
     .message = u"对不起，您说话节奏太快了~~~~离下次发言还有1秒", .messageKind = -1},
    {.name = "PaceExempt", .role = kVip3, .intervalSeconds = 3, .ticks = 0, .sentKind = 257,
     .sentText = u"me 说： hello"},
    {.name = "LinkPrefixesAnyCase", .text = u"see WWW.x Http://y rtsp://z FILE://w", .sentKind = 257,
     .sentText = u"me 说： see  .x  y  z  w"},
    {.name = "MarkupBlankedAmpersandKept", .text = u"<b>\"a&b\"</b>", .sentKind = 257,
     .sentText = u"me 说：  b  a&b  /b "},
    {.name = "NewBarBlanksAmpersand", .style = ChatInputStyle::New, .text = u"a&b", .sentKind = 257,
     .sentText = u"me 说： a b"},
    {.name = "ColourBarKeepsMarks", .text = u"<number>3<number>", .kind = kChatInputColourBar, .sentKind = 261,
     .sentText = u"me 说： <number>3<number>"},
    {.name = "NoticeSignedWithNick", .role = kRoomOwner, .text = u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7",
     .kind = kChatInputTempNotice, .sentKind = 266,
     .sentText = u"1  2  3  4  5    －－【me】(500)发布", .sentTarget = kOwnId},
    {.name = "NoticeHiddenInRoom", .role = kVip7 | kInvisible, .text = u"hi", .kind = kChatInputTempNotice,
     .sentKind = 266, .sentText = u"hi    －－(500)发布", .sentTarget = kOwnId},
    {.name = "NoticeIgnoresPaceAndVipOnly", .role = kVip4, .roomFlags = 0xFE, .intervalSeconds = 3, .ticks = 0,
     .text = u"hi", .kind = kChatInputTempNotice, .sentKind = 266, .sentText = u"hi    －－【me】(500)发布",
     .sentTarget = kOwnId},
    {.name = "NoticeWithoutPrivilegeDropped", .role = kVip3, .text = u"hi", .kind = kChatInputTempNotice},
};

// Uses the case's name as the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ChatInputSendTest, ::testing::ValuesIn(kSendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sender sees later changes to the catalogue, as the word filter test relies on, so the
// catalogue is declared first and outlives it.
struct Bar {
    CCatalogueFiles catalogue = SmallFaceCatalogue();
    RecordingInputRoom room;
    CChatInputSender sender{ChatInputStyle::Standard, catalogue};

    explicit Bar(DWORD role)
    {
        room.users[kBobId] = kPlain;
        sender.SetRoom(&room);
        sender.SetViewer({kOwnId, role, 0, kPlain, u"me"});
        // One second makes five ticks, and a plain user's line goes out only once more than that
        // have passed; the tests wait 8 or 10.
        sender.ApplyRoomChatSettings(0xFF, 1); // 5 ticks
    }
    void Wait(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            sender.Tick();
    }
};

TEST(ChatInputPace, OnlyALineThatLeftRestartsTheInterval)
{
    Bar bar(kPlain);
    bar.Wait(8);
    // Refused after the pace check: the addressee is gone.
    bar.sender.SendChat(u"a", 0, {u"carl", 700, false});
    // The counter keeps its 8 ticks, so the user can correct the target and send again at once. It
    // falls to zero only after the third attempt, which the room accepts.
    EXPECT_EQ(bar.sender.Ticks(), 8u);
    // The room connection did not take it.
    bar.room.accept = false;
    bar.sender.SendChat(u"a", 0, {});
    EXPECT_EQ(bar.sender.Ticks(), 8u);
    bar.room.accept = true;
    EXPECT_TRUE(bar.sender.SendChat(u"a", 0, {}).sent);
    EXPECT_EQ(bar.sender.Ticks(), 0u);
}

TEST(ChatInputPace, PrivilegedLinesNeverTouchTheCounter)
{
    Bar bar(kVip3);
    // Two ticks are too few for a plain user, so the send succeeds by rank alone, and the counter
    // still reads 2 afterwards.
    bar.Wait(2);
    EXPECT_TRUE(bar.sender.SendChat(u"a", 0, {}).sent);
    EXPECT_EQ(bar.sender.Ticks(), 2u);
}

TEST(ChatInputPace, CounterStopsAtTenThousand)
{
    Bar bar(kPlain);
    // Five ticks more than the cap, to show that the counter stays there instead of running on.
    bar.Wait(10005);
    EXPECT_EQ(bar.sender.Ticks(), 10000u);
}

TEST(ChatInputSend, LinesCarryTheChatFormat)
{
    Bar bar(kPlain);
    TextFormat format{};
    format.color = 0x1414FF;
    format.font.lfHeight = 14;
    format.font.lfFaceName[0] = u'A';
    bar.sender.SetTextFormat(&format);
    bar.Wait(10);
    bar.sender.SendChat(u"a", 0, {});
    ASSERT_EQ(bar.room.sent.size(), 1u);
    // Compares the whole structure byte by byte, which works because the format was
    // zero-initialised before three of its fields were set.
    EXPECT_EQ(std::memcmp(&bar.room.sent[0].format, &format, sizeof(format)), 0);
}

TEST(ChatInputSend, WithoutARoomNothingIsSentNorShown)
{
    const CCatalogueFiles catalogue = SmallFaceCatalogue();
    CChatInputSender sender(ChatInputStyle::New, catalogue);
    // With a room, this guest would get the local refusal line. Without one, both ways of sending
    // must return quietly before the room is used.
    sender.SetViewer({kGuestId, kPlain, 0, kPlain, u"me"});
    sender.SetPartnerRoomRv(true);
    EXPECT_FALSE(sender.SendChat(u"a", 0, {}).sent);
    EXPECT_FALSE(sender.SendText(u"a", 0, 0, 257).sent);
}

TEST(ChatInputSend, WordFilterStarsWordsInListOrder)
{
    Bar bar(kPlain);
    // "bad" is replaced first, giving "***", and then "ba" turns "bat" into "***t". In the
    // opposite order "bad" would end as "***d". A hit becomes three stars whatever its length, and
    // the empty entry has to be skipped, since it would match everywhere.
    bar.catalogue.WordFilter = {u"bad", u"", u"ba"};
    bar.Wait(10);
    bar.sender.SendChat(u"bad bat", 0, {});
    ASSERT_EQ(bar.room.sent.size(), 1u);
    EXPECT_EQ(bar.room.sent[0].text, CString(u"me 说： *** ***t"));
}

TEST(ChatInputSend, OnSendFiltersFacesAndRemembersInChatMode)
{
    Bar bar(kPlain);
    bar.Wait(10);
    // OnSend applies the face filter that SendChat leaves out: 0A01 is free, 0C01 is above a plain
    // user's rank and becomes a tilde, and 0Z01 is not in the catalogue and stays.
    bar.sender.OnSend(u":0A01:0C01:0Z01", {});
    ASSERT_EQ(bar.room.sent.size(), 1u);
    EXPECT_EQ(bar.room.sent[0].text, CString(u"me 说： :0A01～:0Z01"));
}

// A null notice means that reaching the limit is not commented on, as for the VIP with 150
// characters.
struct LimitCase {
    DWORD userId;
    DWORD role;
    int limit;
    const char16_t* notice;
    int kind;
};

TEST(ChatInputLimit, LimitAndNoticeByRank)
{
    const LimitCase cases[] = {
        {kGuestId, kPlain, 10, u"内容过长，非注册用户只能发送10个文字，请登录或注册！", -1},
        {kOwnId, kPlain, 20, u"内容过长,非vip用户只能发送20个文字，立即成为vip！", 505},
        {kOwnId, kVip1, 150, nullptr, 0},
    };
    for (const LimitCase& c : cases) {
        Bar bar(c.role);
        // Replaces the viewer set by the constructor, because the limit depends on the user id as
        // well as on the role: the guest and the plain user share a role but get 10 and 20.
        bar.sender.SetViewer({c.userId, c.role, 0, kPlain, u"me"});
        EXPECT_EQ(bar.sender.InputLimit(), c.limit);
        bar.sender.OnLengthLimitReached(bar.sender.InputLimit());
        if (c.notice) {
            ASSERT_EQ(bar.room.system.size(), 1u);
            EXPECT_EQ(bar.room.system[0].text, CString(c.notice));
            EXPECT_EQ(bar.room.system[0].kind, c.kind);
        } else {
            EXPECT_TRUE(bar.room.system.empty());
        }
    }
}

TEST(ChatInputMode, NoticeModeNeedsThePrivilegeAndInvisibleViewersChat)
{
    Bar plain(kPlain);
    plain.sender.OnAltEnter();
    EXPECT_EQ(plain.sender.Mode(), ChatInputMode::Chat);
    EXPECT_FALSE(plain.sender.MayOpenNoticeDialog());
    // Both attempts together produce exactly one system line.
    EXPECT_EQ(plain.room.system.size(), 1u);

    Bar owner(kRoomOwner);
    EXPECT_TRUE(owner.sender.MayOpenNoticeDialog());
    owner.sender.OnAltEnter();
    EXPECT_EQ(owner.sender.Mode(), ChatInputMode::Notice);
    // Returns false because notice mode is already on; the second Alt+Enter then leads back to
    // chat.
    EXPECT_FALSE(owner.sender.SetNoticeMode());
    owner.sender.OnAltEnter();
    EXPECT_EQ(owner.sender.Mode(), ChatInputMode::Chat);

    owner.sender.SetNoticeMode();
    // The viewer becomes invisible in the hall role while notice mode is on. The mode is corrected
    // on the next Enter, although the room role still holds the owner's privilege.
    owner.sender.SetViewer({kOwnId, kRoomOwner, 0, kVip7 | kInvisible, u"me"});
    owner.sender.OnEnter();
    EXPECT_EQ(owner.sender.Mode(), ChatInputMode::Chat);
}

} // namespace
