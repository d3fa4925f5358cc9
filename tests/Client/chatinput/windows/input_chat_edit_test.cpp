/*
 * Drives the chat input bar with window messages and checks which record a typed line becomes, or
 * which refusal it gets. The fixture hangs one bar under a parent window and gives it a recording
 * owner; text goes into the entry, a command sends it, and the outcome lands in owner.sent,
 * owner.system or owner.local. SendMessage returns only after the bar has handled the message, so
 * the checks can follow at once. Who is speaking sits in g_GlobalData, outside the fixture, so
 * tests set it before they send. Timer messages are sent by hand, which makes the pace between
 * lines exact.
 */
#include "chat_input_windows.h"

#include "chat_input_fixture.h"
#include "chat_input_messages.h"

using namespace chatinput_test;

namespace {

constexpr DWORD kBobId = 30000001, kHiddenSysId = 30000002, kHiddenPatrolId = 30000003, kHiddenVip7Id = 30000004;

template <class Bar>
class InputBarTest : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        ChatInputWindowTest::SetUp();
        owner.users = {{kOwnId, {u"测试员"}},
                       {kBobId, {u"小明"}},
                       {kHiddenSysId, {u"巡查", kSysManager | kInvisible}},
                       {kHiddenPatrolId, {u"巡管", kPatrol | kInvisible}},
                       {kHiddenVip7Id, {u"至尊", kVip7 | kInvisible}}};
        bar.SetOwner(&owner);
        // Being fatal, this check keeps the test body from running on a bar without a window.
        // Creation comes after SetOwner, so the owner is already known while the window is being
        // made.
        ASSERT_TRUE(bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 90), &parent, 2450));
        // The size is sent by hand as width and height packed in one LPARAM; the rectangles
        // expected of the new bar are worked out from this 500 by 90.
        bar.SendMessage(WM_SIZE, 0, MAKELPARAM(500, 90));
    }
    // Types the text and presses the send button.
    void Send(const CString& text)
    {
        bar.Entry().SetWindowText(text);
        bar.SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
    }
    CString EntryText()
    {
        CString text;
        bar.Entry().GetWindowText(text);
        return text;
    }
    // Sends the timer message directly, so no real time passes and a row can ask for an exact
    // number of ticks.
    void Tick(int times)
    {
        for (int i = 0; i < times; ++i)
            bar.SendMessage(WM_TIMER, 0, 0);
    }

    // Declared before the bar because members are destroyed in reverse order: the child window
    // goes first, then its parent.
    uitest::RecordingWnd parent{CRect(20, 300, 540, 400)};
    Bar bar;
};

using StandardBarTest = InputBarTest<CInputChatEdit>;
using NewBarTest = InputBarTest<CNewInputChatEdit>;

// One row of SendTable. The defaults describe a plain member saying hello to everyone long after
// the last line, so a row names only what differs. A row expects either a record, with kind and
// sent filled in, or a refusal, with kind left at 0.
struct SendCase {
    const char* name;
    DWORD role = kPlain;
    DWORD userId = kOwnId;
    DWORD roomFlags = 0xFF;
    int intervalSeconds = 0;
    // 100 means no recent line. A smaller number makes the test send a line first and then wait
    // that many ticks.
    int ticks = 100;
    bool rv = false;
    DWORD target = 0;
    bool whisper = false;
    CString text = u"hello";
    int kind = 0;          // expected record kind, 0: none sent
    CString sent;          // its text
    CString refusal;       // a system message, or a local line when local is set
    int refusalKind = 0;
    bool local = false;
};

const CString kNoTarget = u"对不起，您私聊的对象已经不在本房间！";

const SendCase kSendCases[] = {
    {.name = "RvGuestFirstEvenEmpty", .userId = kGuestId, .roomFlags = 0xEF, .rv = true, .text = u"",
     .refusal = u"注册用户才能发言", .refusalKind = 12, .local = true},
    {.name = "Public", .kind = 257, .sent = u"测试员 说： hello"},
    {.name = "PublicToBob", .target = kBobId, .kind = 257, .sent = u"测试员 对： 小明 说： hello"},
    {.name = "WhisperToBob", .role = kVip1, .target = kBobId, .whisper = true, .kind = 256,
     .sent = u"测试员 对： 小明 悄悄地说： hello"},
    {.name = "RegisteredOnly", .userId = kGuestId, .roomFlags = 0xEF,
     .refusal = u"对不起本房间被设置为只有注册用户以上才能发言，请登录或注册！", .refusalKind = 10},
    {.name = "VipOnly", .roomFlags = 0xFE, .refusal = u"对不起只有VIP会员和管理员才能发言，立即成为vip！",
     .refusalKind = 505},
    {.name = "Interval15After5", .intervalSeconds = 3, .ticks = 5,
     .refusal = u"对不起，您说话节奏太快了~~~~离下次发言还有3秒", .refusalKind = -1},
    {.name = "IntervalZeroSameTick", .intervalSeconds = 0, .ticks = 0,
     .refusal = u"对不起，您说话节奏太快了~~~~离下次发言还有1秒", .refusalKind = -1},
    {.name = "PrivilegedIgnoresPace", .role = kVip3, .intervalSeconds = 3, .ticks = 0, .kind = 257,
     .sent = u"测试员 说： hello"},
    {.name = "LinkPrefixesAnyCase", .text = u"WWW.a Http://b rtsp://c FILE://d", .kind = 257,
     .sent = u"测试员 说：  .a  b  c  d"},
    {.name = "MarkupBlanked", .text = u"<b>\"x\"</b>&y", .kind = 257, .sent = u"测试员 说：  b  x  /b &y"},
    {.name = "HiddenSysManagerGoneForAll", .role = kSysManager, .target = kHiddenSysId, .refusal = kNoTarget,
     .refusalKind = -1},
    {.name = "HiddenPatrolForSysManager", .role = kSysManager, .target = kHiddenPatrolId, .kind = 257,
     .sent = u"测试员 对： 巡管 说： hello"},
    {.name = "HiddenPatrolNotForVip", .role = kVip4, .target = kHiddenPatrolId, .refusal = kNoTarget,
     .refusalKind = -1},
    {.name = "HiddenVip7ForPatrol", .role = kPatrol, .target = kHiddenVip7Id, .whisper = true, .kind = 256,
     .sent = u"测试员 对： 至尊 悄悄地说： hello"},
    {.name = "HiddenVip7NotForPlain", .role = kVip1, .target = kHiddenVip7Id, .whisper = true, .refusal = kNoTarget,
     .refusalKind = -1},
    {.name = "TargetGone", .target = 44444444, .refusal = u"对不起，您聊天的对象已经不在本房间！", .refusalKind = -1},
};

} // namespace

TEST_F(StandardBarTest, SendTable)
{
    for (const SendCase& c : kSendCases) {
        SCOPED_TRACE(c.name);
        owner.sent.clear();
        owner.system.clear();
        owner.local.clear();
        owner.rv = c.rv;
        owner.roomFlags = c.roomFlags;
        g_GlobalData.CurrentUser.userId = static_cast<LONG>(c.userId);
        SetViewerRole(c.role);
        bar.ApplyRoomChatSettings(c.roomFlags, c.intervalSeconds);
        // Runs out any pace left over from the row before, after the new interval has been
        // applied.
        Tick(100);
        bar.Entry().SetWindowText(u"x");
        if (c.ticks < 100) { // a line just left: the pace starts again
            // All flags are set for the line that restarts the pace, so the room's own rule cannot
            // refuse it; the row's flags come back straight after.
            owner.roomFlags = 0xFF;
            bar.SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
            owner.roomFlags = c.roomFlags;
            // Only the sent list is emptied. A refusal of that first line would stay in
            // owner.system or owner.local and fail the checks below.
            owner.sent.clear();
            Tick(c.ticks);
        }
        // count is asked first because operator[] on the map would add the missing user, and
        // TargetGone needs an absent one.
        const CString name = c.target ? owner.users.count(c.target) ? owner.users[c.target].name : CString(u"走了")
                                      : CString(u"所有人");
        bar.GetToolBar()->SetTarget(name, c.target);
        if (c.whisper)
            bar.GetToolBar()->SetWhisper(true);
        Send(c.text);
        if (c.kind) {
            // Fatal, since the next lines index the first record; a failure here also ends the
            // remaining rows.
            ASSERT_EQ(owner.sent.size(), 1u);
            EXPECT_EQ(owner.sent[0].Kind(), c.kind);
            EXPECT_EQ(owner.sent[0].Text(), c.sent);
            EXPECT_EQ(owner.sent[0].target, c.target);
            // Only a whisper, kind 256, names its target a second time; a public line to Bob has 0
            // here.
            EXPECT_EQ(owner.sent[0].target2, c.kind == 256 ? c.target : 0u);
            EXPECT_TRUE(EntryText().IsEmpty());
        } else {
            EXPECT_TRUE(owner.sent.empty());
            EXPECT_EQ(EntryText(), c.text) << "a refused line stays";
        }
        const auto& lines = c.local ? owner.local : owner.system;
        if (c.refusal.IsEmpty()) {
            EXPECT_TRUE(owner.system.empty() && owner.local.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, c.refusal);
            EXPECT_EQ(lines[0].kind, c.refusalKind);
        }
        bar.GetToolBar()->SetTarget(u"所有人", 0);
    }
}

TEST_F(StandardBarTest, NoticeModeSignsWithTheAccountsNick)
{
    SetViewerRole(kRoomOwner);
    bar.SendMessage(WM_COMMAND, CInputChatEdit::kNoticeModeItem, 0);
    EXPECT_EQ(bar.IsNoticeMode(), 1);
    EXPECT_EQ(bar.SendButton().GetToggle(), 1);
    Tick(1);
    // Seven lines go in and the notice keeps the first five, so 六 and 七 must be missing from the
    // text, which ends with the signature.
    Send(u"一\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七");
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].Kind(), 266);
    EXPECT_EQ(owner.sent[0].target, kOwnId);
    EXPECT_EQ(owner.sent[0].Text(), CString(u"一 二 三 四 五    －－【测试员】(20000001)发布"))
        << "the entry keeps line breaks as LF; five lines stay, each break a space";
    bar.SendMessage(WM_COMMAND, CInputChatEdit::kChatModeItem, 0);
    EXPECT_EQ(bar.SendButton().GetToggle(), 0);

    // Without the notice privilege the mode does not change; the tool bar's
    // notice button tells why.
    SetViewerRole(kVip1);
    bar.SendMessage(WM_COMMAND, CInputChatEdit::kNoticeModeItem, 0);
    EXPECT_EQ(bar.IsNoticeMode(), 0);
    bar.SendMessage(WM_COMMAND, 2173, 0);
    EXPECT_EQ(owner.noticeDialogs, 0);
    // A count of one covers both commands: the refused mode change writes no system line, the
    // button writes the only one.
    ASSERT_EQ(owner.system.size(), 1u);
    EXPECT_EQ(owner.system[0].kind, -1);
    SetViewerRole(kRoomOwner);
    bar.SendMessage(WM_COMMAND, 2173, 0);
    EXPECT_EQ(owner.noticeDialogs, 1);
}

TEST_F(StandardBarTest, ToolBarTextsFormatAndPaneCommands)
{
    // A colour bar keeps its markup; a quick phrase goes as chat.
    const CString bar261 = u"<number>2<number>";
    Tick(1);
    // wParam carries the record kind, and 0 gives ordinary chat, 257. lParam points into a local
    // string, which is enough because SendMessage does not return before the text has been used.
    bar.SendMessage(WM_CHAT_INSERT_TEXT, 261, reinterpret_cast<LPARAM>(bar261.GetString()));
    const CString phrase = u"大家好";
    Tick(1);
    bar.SendMessage(WM_CHAT_INSERT_TEXT, 0, reinterpret_cast<LPARAM>(phrase.GetString()));
    ASSERT_EQ(owner.sent.size(), 2u);
    EXPECT_EQ(owner.sent[0].Kind(), 261);
    EXPECT_EQ(owner.sent[0].Text(), CString(u"测试员 说： <number>2<number>"));
    EXPECT_EQ(owner.sent[1].Kind(), 257);

    // A picked face goes into the entry as its code.
    bar.Entry().SetWindowText(u"看");
    const char16_t* code = u"0A01";
    EXPECT_EQ(bar.SendMessage(WM_FACE_PICKED, 0, reinterpret_cast<LPARAM>(code)), 1);
    // The colon is added by the bar: the message carried only 0A01.
    EXPECT_EQ(EntryText(), CString(u"看:0A01"));
    bar.Entry().SetWindowText(u"");

    // The chosen format travels at bytes 4 to 99 and limits the entry.
    TextFormat chosen{};
    chosen.color = RGB(0x11, 0x22, 0x33);
    chosen.font.lfHeight = 14;
    // sizeof counts the terminating zero as well, so two characters copy six bytes.
    std::memcpy(chosen.font.lfFaceName, u"黑体", sizeof(u"黑体"));
    g_GlobalData.SetChatTextFormat(&chosen);
    // The entry was emptied above, and the count of three records further down shows that this
    // message sends none here. What it changes is the entry's limit.
    bar.SendMessage(WM_CHAT_SEND_NOW);
    EXPECT_EQ(bar.Entry().GetLimitText(), 20) << "an ordinary member";
    Tick(1);
    Send(u"格式");
    ASSERT_EQ(owner.sent.size(), 3u);
    EXPECT_EQ(std::memcmp(owner.sent[2].record.data() + 4, &chosen, sizeof chosen), 0);
    // The limit depends on who is speaking: the same format gives 20 for a member and 10 for a
    // guest once it is applied again.
    g_GlobalData.CurrentUser.userId = kGuestId;
    bar.ReapplyTextFormat();
    EXPECT_EQ(bar.Entry().GetLimitText(), 10);


    bar.SendMessage(WM_COMMAND, 2309, 0);
    bar.SendMessage(WM_COMMAND, 2310, 0);
    EXPECT_EQ(owner.scrollToggles, 1);
    EXPECT_EQ(owner.clears, 1);
}

TEST_F(StandardBarTest, OnlyEnterAndEscapeKeysAreSwallowed)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR}) {
        for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
            MSG msg{bar.Entry().GetSafeHwnd(), message, key, 0};
            EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << message << " " << key;
        }
    }
    for (UINT message : {UINT(WM_COMMAND), UINT(WM_TIMER), UINT(WM_LBUTTONDOWN)}) {
        // 13 is the code of the Enter key, so the bar has to look at the message before the key;
        // otherwise a command or a mouse click with this value would be swallowed.
        MSG msg{bar.GetSafeHwnd(), message, 13, 0};
        EXPECT_FALSE(bar.PreTranslateMessage(&msg)) << message;
    }
    MSG letter{bar.Entry().GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    EXPECT_FALSE(bar.PreTranslateMessage(&letter));
}

TEST_F(NewBarTest, DiffersForInvisibleSpeakersAndAmpersands)
{
    g_GlobalData.CurrentUser.roleWord = kVip7 | kInvisible;
    SetViewerRole(kVip7);
    // 0xFF without the bit 0x20, which bars invisible speakers. The new bar answers with a local
    // line, not a system message.
    owner.roomFlags = 0xDF;
    Send(u"a&b");
    EXPECT_TRUE(owner.sent.empty());
    ASSERT_EQ(owner.local.size(), 1u);
    EXPECT_EQ(owner.local[0].text, CString(u"该房间不允许神秘人发言"));
    owner.roomFlags = 0xFF;
    Tick(1);
    Send(u"a&b");
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].Text(), CString(u"测试员 说： a b"));
    EXPECT_NE(dynamic_cast<CNewChatToolBar*>(bar.GetToolBar()), nullptr);
    CRect entry;
    bar.Entry().GetWindowRect(&entry);
    bar.ScreenToClient(&entry);
    // The client area is 500 by 90, so the entry spans 7,24 to 413,89 and its frame 6,23 to
    // 414,90, one pixel more on each side.
    EXPECT_EQ(entry, CRect(7, 24, 500 - 87, 90 - 1));
    EXPECT_EQ(CRect(bar.EntryFrame()), CRect(6, 23, 500 - 86, 90));
    // The global user outlives this test, so the invisible role is taken off again.
    g_GlobalData.CurrentUser.roleWord = 0;
}
