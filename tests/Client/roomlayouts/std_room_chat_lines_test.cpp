// The lines the standard room window writes into its chat panes as the
// room's notices come: gift, package, car, broadcast, tip and notice lines,
// every outside name and word in them escaped; the chat view's own commands.
#include "std_room_fixture.h"

#include "chat_msg_record.h"
#include "chat_send_bytes.h"
#include "fake_timers.h"
#include "gift_catalogue.h"
#include "gift_notice_bytes.h"
#include "hall_relays.h"
#include "horn_line_builder.h"
#include "page_text.h"
#include "room_host.h"
#include "room_prop_state.h"
#include "room_text_records.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"

#include <cstdlib>
#include <filesystem>

namespace {

PropInfo Prop(LONG id, const char16_t* name, const char16_t* unit, const char16_t* swf = u"")
{
    PropInfo p{};
    p.ID = id;
    CopyPropText(p.Name, std::size(p.Name), name);
    CopyPropText(p.UNIT, std::size(p.UNIT), unit);
    CopyPropText(p.SWFPATH, std::size(p.SWFPATH), swf);
    CopyPropText(p.GIFPATH, std::size(p.GIFPATH), FormatText(u"Item\\%d_1.gif", static_cast<int>(id)).c_str());
    return p;
}

// Names and words with markup, as a server or a user might give them.
constexpr const char16_t* kAnnaName = u"<x-a>小明";
constexpr const char16_t* kBobName = u"<x-b>小红";

// The main window as far as the room registers itself for the pages' relays.
class RelayHost : public IRoomHost {
public:
    CWnd* MainWindow() override { return nullptr; }
    void SetRelayTarget(IRoomRelayTarget* room, bool open) override { target = open ? room : nullptr; }
    IRoomRelayTarget* target = nullptr;
};

class StdRoomChatLinesTest : public StdRoomWindowTest {
protected:
    void SetUp() override
    {
        StdRoomWindowTest::SetUp();
        SetRoomHost(&relayHost);
        savedAppPath = g_GlobalData.AppPath;
        g_GlobalData.AppPath = u"" OSTREL_PROGRAM_DIR; // the lines' pictures
        g_GlobalData.NoFlashMsg = 1; // the lines, not the movies
        g_GlobalData.SwfWidth = 830;
        g_GlobalData.SwfHeight = 480;
        g_GlobalData.PublishChatMsg = g_GlobalData.PrivateChatMsg = 1;
        if (fakeTime)
            timers.emplace();
        Open();
        Enter(u"测试房间");
        // After the room's own catalogue, which its window loads.
        CurrentProps() = {Prop(2001, u"<x-p>玫瑰", u"朵"), Prop(2003, u"钻戒", u"<x-u>枚", u"Item\\2003.swf"),
                          Prop(2094, u"<x-s>情书", u"封"), Prop(2067, u"烟花", u"束", u"Item\\2067.swf")};
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kAnna, kAnnaName));
        AddMember(Member(kBob, kBobName));
    }
    void TearDown() override
    {
        CurrentProps().clear();
        g_GlobalData.BlockPropMessages = 0;
        g_GlobalData.NoFlashMsg = 0;
        g_GlobalData.Packages.clear();
        g_GlobalData.AppPath = savedAppPath;
        StdRoomWindowTest::TearDown();
        SetRoomHost(nullptr);
        timers.reset();
    }
    // A page's or a chat line's script call as the main window relays it.
    void Relay(UINT offset, LONG userId, LPARAM lParam)
    {
        RelayViewer viewer;
        viewer.ownId = kViewerId;
        ASSERT_NE(relayHost.target, nullptr);
        RelayPageCall(WM_USER + offset, static_cast<WPARAM>(userId), lParam, u"", viewer, relayHost.target, nullptr);
    }
    void Enter(const char16_t* title)
    {
        std::vector<BYTE> entered(180, 0);
        std::memcpy(&entered[8], &kRoomId, 4);
        std::memcpy(&entered[12], title, std::char_traits<char16_t>::length(title) * 2);
        std::memcpy(&entered[80], &kAnna, 4);
        Notice(1, entered.data(), 180);
    }
    static GiftNotice Gift(LONG propId, LONG count, LONG sender, LONG receiver)
    {
        GiftNotice n;
        n.record.senderId = sender;
        n.record.receiverId = receiver;
        n.record.propId = propId;
        n.record.count = count;
        n.record.roomId = kRoomId;
        auto name = [](LONG id) {
            return CString(id == kViewerId ? u"测试员" : id == kAnna ? kAnnaName : kBobName);
        };
        n.sender = name(sender);
        n.receiver = name(receiver);
        return n;
    }
    void Send(const GiftNotice& n)
    {
        const auto bytes = WriteGiftNotice(n);
        Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
    }
    // A gift without its names: the room takes them from its user table.
    void SendNameless(GiftNotice n)
    {
        n.sender = n.receiver = CString();
        auto bytes = WriteGiftNotice(n);
        const SHORT none = 0;
        std::memcpy(&bytes[2], &none, 2);
        bytes.resize(sizeof(GiftNoticeRecord));
        Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
    }
    // A lucky gift of 9 whose returns hold one 500-fold win of 5000.
    void SendLucky(LONG sender, LONG receiver)
    {
        GiftNotice gift = Gift(2001, 9, sender, receiver);
        gift.record.awardCount = 1;
        auto bytes = WriteGiftNotice(gift);
        std::basic_string<uint8_t> further(68, 0);
        const SHORT length = 8;
        std::memcpy(&further[2], &length, 2);
        uint8_t entry[8] = {};
        const LONG amount = 5000;
        const SHORT multiplier = 500;
        std::memcpy(entry, &amount, 4);
        std::memcpy(entry + 4, &multiplier, 2);
        further.append(entry, 8);
        bytes += further;
        Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
    }
    // A gift of another room as its broadcast chat record carries it.
    void SendBroadcast(GiftNotice n)
    {
        n.record.roomId = kRoomId + 1;
        n.record.serverNumber = 3;
        const auto bytes = WriteGiftNotice(n);
        ChatMsgRecord record = MakeChatMsgRecord(2, 0, CString());
        const WORD mark = 260;
        std::memcpy(record.text, &mark, 2);
        std::memcpy(reinterpret_cast<BYTE*>(record.text) + 4, bytes.data(),
                    std::min(bytes.size(), sizeof record.text - 4));
        Notice(2, &record, sizeof record);
    }
    void SendCar(LONG userId, const char16_t* name)
    {
        RoomCarRecord car{};
        std::memcpy(car.head, &userId, 4);
        const LONG number = 7;
        std::memcpy(car.head + 4, &number, 4);
        std::memcpy(car.name, name, std::min<size_t>(std::char_traits<char16_t>::length(name), 15) * 2);
        RoomNotice* n = room->GetConnection().QueueNotice(31, &car, sizeof car);
        ASSERT_NE(n, nullptr);
        n->extra = 1; // no movie
        room->SendMessage(WM_ROOM_NOTIFY, 31, reinterpret_cast<LPARAM>(n));
    }
    void SendHorn(WORD kind, LONG source, const char16_t* text)
    {
        HornNoticeRecord horn{};
        horn.source = source;
        horn.kind = kind;
        std::memcpy(horn.text, text, std::char_traits<char16_t>::length(text) * 2);
        Notice(23, &horn, sizeof horn);
    }
    // A line as the room server passes it on: addressee at 4, sender at 12,
    // the record as sent at 28.
    void Say(LONG from, LONG to, const char16_t* text)
    {
        const ChatSendBytes sent = MakeChatSendText(257, nullptr, text);
        std::vector<BYTE> record(540, 0);
        std::memcpy(&record[4], &to, 4);
        std::memcpy(&record[12], &from, 4);
        std::memcpy(&record[28], sent.data.data(), std::min<size_t>(sent.length, 512));
        Notice(4, record.data(), static_cast<LONG>(record.size()));
    }
    std::u16string AllHtml() { return PublicHtml() + PrivateHtml() + Html(room->GetHornBar()->Pane()); }

    bool fakeTime = true; // the room's timers advanced by the test
    CString savedAppPath;
    std::optional<uitest::FakeTimers> timers;
    RelayHost relayHost;
};

// Every line that shows a user's name, a prop's name or its unit, with the
// markup they came with shown as text.
TEST_F(StdRoomChatLinesTest, NamesAndPropWordsReachEveryLineKindEscaped)
{
    const std::u16string anna = u"&lt;x-a&gt;小明", bob = u"&lt;x-b&gt;小红";
    struct Case {
        const char* what;
        std::function<void()> deliver;
        std::u16string shown; // in a pane, escaped
    } cases[] = {
        {"a gift with its movie between others",
         [&] { Send(Gift(2003, 2, kAnna, kBob)); },
         anna + u"(30000001)赠送给" + bob + u"(30000002)2&lt;x-u&gt;枚钻戒"},
        {"its names from the user table", [&] { SendNameless(Gift(2003, 1, kBob, kViewerId)); },
         bob + u"(30000002)赠送给您1&lt;x-u&gt;枚钻戒"},
        {"a private gift", [&] { Send(Gift(2094, 1, kAnna, kViewerId)); },
         anna + u"(30000001)赠送给您1封&lt;x-s&gt;情书"},
        {"a plain gift's tip", [&] { Send(Gift(2001, 9, kAnna, kViewerId)); },
         anna + u"(30000001)赠送给您9朵&lt;x-p&gt;玫瑰"},
        {"the viewer's own gift", [&] { Send(Gift(2001, 9, kViewerId, kBob)); },
         u"您赠送给" + bob + u"(30000002)9朵&lt;x-p&gt;玫瑰"},
        {"the queued gift line",
         [&] {
             Send(Gift(2001, 3, kAnna, kBob));
             timers->Advance(1000);
         },
         anna},
        {"another's lucky win", [&] { SendLucky(kBob, kAnna); },
         u"恭喜" + bob + u"(30000002)送出 &lt;x-p&gt;玫瑰,得到 500倍奖金共5000点券"},
        {"a gift of another room", [&] { SendBroadcast(Gift(2001, 9, kAnna, kBob)); }, bob},
        {"a car", [&] { SendCar(kAnna, u"<x-c>车主"); }, u"&lt;x-c&gt;车主"},
        {"a package", [&] {
             PackageResult gift{};
             gift.userid = kAnna;
             gift.touserid = kBob;
             gift.realpackagenum = 2;
             gift.packageid = 1059;
             PackageRecord bear{};
             bear.packageId = 1059;
             std::memcpy(bear.name, u"<x-k>熊", 12);
             g_GlobalData.Packages = {bear};
             room->OnPackageGift(gift, 0);
         },
         u"<span>&lt;x-k&gt;熊</span>"},
        {"a blocked auto-reply", [&] { room->Lines().BlockAutoReply(kAnna); },
         u"您已屏蔽" + anna + u"(30000001)的自动回复消息"},
        {"a public line", [&] { Say(kBob, 0, u"<x-l>大家好"); }, bob},
        {"a line to the viewer", [&] { Say(kAnna, kViewerId, u"晚上好"); }, anna},
        {"a page's private-mic application", [&] { Relay(5002, kAnna, 0); },
         u"您已经申请观看" + anna + u"(30000001)的私麦"},
        {"a chat line's card-game refusal", [&] { Relay(5010, kBob, 0); },
         u"您已经拒绝了" + bob + u"(30000002)的一起斗地主的邀请"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string before[] = {PublicHtml(), PrivateHtml(), Html(room->GetHornBar()->Pane())};
        c.deliver();
        const std::u16string after[] = {PublicHtml(), PrivateHtml(), Html(room->GetHornBar()->Pane())};
        std::u16string added;
        for (size_t i = 0; i < std::size(after); ++i)
            added += after[i].substr(std::min(before[i].size(), after[i].size()));
        EXPECT_NE(added.find(c.shown), std::u16string::npos) << WideToUtf8(added);
        EXPECT_EQ(added.find(u"<x-"), std::u16string::npos) << WideToUtf8(added);
        EXPECT_EQ(added.find(u"&amp;lt;"), std::u16string::npos) << "escaped once";
    }
}

TEST_F(StdRoomChatLinesTest, TheRoomTitleAndServerNoticesAreShownAsText)
{
    Enter(u"<x-t>房间");
    EXPECT_NE(room->GetMsgBar()->Model().CurrentLine().str().find(u"&lt;x-t&gt;房间"), std::u16string::npos);
    EXPECT_EQ(room->GetMsgBar()->Model().CurrentLine().str().find(u"<x-"), std::u16string::npos);

    const ChatMsgRecord notice = MakeChatMsgRecord(4, 0, u"<x-n>今晚八点开播");
    Notice(20, &notice, sizeof notice);
    SendHorn(kSystemBroadcastHorn, 3, u"<x-h>系统维护");
    const std::u16string html = AllHtml();
    EXPECT_NE(html.find(u"&lt;x-n&gt;今晚八点开播"), std::u16string::npos) << WideToUtf8(html);
    // A broadcast's text outside its own HTML island has its signs blanked.
    EXPECT_NE(html.find(u"系统广播: </span> x-h 系统维护"), std::u16string::npos) << WideToUtf8(html);
    EXPECT_EQ(html.find(u"<x-"), std::u16string::npos);
}

// A server's count of a marquee gift is not the room's to trust.
TEST_F(StdRoomChatLinesTest, TheMarqueeShowsAtMostAHundredPictures)
{
    GiftNotice gift = Gift(2001, 2000000000, kAnna, kBob);
    gift.record.pictureKind = 1;
    SendBroadcast(gift);
    const std::u16string line = room->GetMsgBar()->Model().LastText().str();
    size_t pictures = 0;
    for (size_t at = line.find(u"<img"); at != std::u16string::npos; at = line.find(u"<img", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 100u);
    EXPECT_NE(line.find(u"2000000000"), std::u16string::npos) << "the count itself is still told";
}

TEST_F(StdRoomChatLinesTest, TipsOfWinsAndRewardsGoToTheChat)
{
    GiftNotice fireworks = Gift(2067, 1, kAnna, kViewerId);
    auto bytes = WriteGiftNotice(fireworks);
    const LONG value = 88;
    std::memcpy(&bytes[28], &value, 4);
    Notice(5, bytes.data(), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(LinesWith("您在本次散烟花中得到88点券！"), 1u);

    SendLucky(kAnna, kBob);
    EXPECT_EQ(LinesWith("得到 500倍奖金共5000点券,送幸运礼物,得翻倍礼金！"), 1u);
}

// With prop messages blocked the gift leaves one summary line.
TEST_F(StdRoomChatLinesTest, BlockedPropMessagesLeaveTheSummaryLineOnly)
{
    g_GlobalData.BlockPropMessages = 1;
    const size_t before = Lines().size(), tips = LinesWith("【提示】");
    Send(Gift(2001, 3, kAnna, kBob));
    timers->Advance(1000);
    EXPECT_EQ(Lines().size(), before + 1) << "no queued gift lines";
    EXPECT_EQ(LinesWith("【提示】"), tips + 1);
}

TEST_F(StdRoomChatLinesTest, ManagerHornsAndSystemBroadcastsAreChatLinesOtherHornsTheHornBars)
{
    SendHorn(kManagerHorn, 5, u"管理员的话");
    EXPECT_NE(PrivateHtml().find(u"管理员的话"), std::u16string::npos);
    // A gift horn (sub-kind 3, the gift's fixed part at 100): the horn bar
    // hands the gift to the room, whose lines are the chat's.
    GiftNotice gift = Gift(2003, 2, kAnna, kBob);
    gift.sender = gift.receiver = CString(); // the names from the user table
    const auto record = WriteGiftNotice(gift);
    std::vector<BYTE> horn(sizeof(HornNoticeRecord), 0);
    const LONG source = 3;
    const WORD subKind = 3;
    std::memcpy(&horn[4], &source, 4);
    std::memcpy(&horn[80], &subKind, 2);
    std::memcpy(&horn[180], record.data(), sizeof(GiftNoticeRecord));
    Notice(23, horn.data(), static_cast<LONG>(horn.size()));
    EXPECT_NE(AllHtml().find(u"&lt;x-a&gt;小明(30000001)赠送给&lt;x-b&gt;小红(30000002)2&lt;x-u&gt;枚钻戒"),
              std::u16string::npos)
        << WideToUtf8(AllHtml());
}

TEST_F(StdRoomChatLinesTest, TheChatViewsClearCommandEmptiesItsPanes)
{
    Say(kBob, 0, u"大家好");
    ASSERT_EQ(LinesWith("大家好"), 1u);
    room->GetChatView()->SendMessage(WM_COMMAND, 2310, 0);
    EXPECT_EQ(LinesWith("大家好"), 0u);
}

TEST_F(StdRoomChatLinesTest, TheGoldenEggWithoutItsProgramSaysSoInTheChat)
{
    room->GetChatView()->GoldenEgg().SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(LinesWith("金蛋程序更新未完成"), 1u);
}

// A user picked elsewhere (a user menu, a video bar, a name in a pane)
// becomes the chat view's target; the viewer and the absent do not.
TEST_F(StdRoomChatLinesTest, APickedUserBecomesTheChatTarget)
{
    CChatToolBar& bar = room->GetChatView()->ToolBar();
    room->SelectChatTarget(kBobName, kBob, 1, 1);
    EXPECT_EQ(bar.GetTargetId(), static_cast<DWORD>(kBob));
    room->SelectChatTarget(u"测试员", kViewerId, 1, 1);
    room->SelectChatTarget(u"路人", 40000000, 1, 1);
    EXPECT_EQ(bar.GetTargetId(), static_cast<DWORD>(kBob));
}

// The egg floats over the chat view: it goes along when the room moves and
// hides and shows when the main window hides and shows the room.
TEST_F(StdRoomChatLinesTest, TheGoldenEggMovesWithTheRoomAndHidesWithIt)
{
    CWnd& egg = room->GetChatView()->GoldenEgg();
    ASSERT_TRUE(egg.IsWindowVisible());
    CRect start;
    egg.GetWindowRect(&start);
    room->MoveWindow(40, 30, 1200, 800);
    uitest::Pump();
    CRect moved;
    egg.GetWindowRect(&moved);
    EXPECT_EQ(moved.left - start.left, 40);
    EXPECT_EQ(moved.top - start.top, 30);
    room->Lines().ShowChatFloatWnd(0);
    EXPECT_FALSE(egg.IsWindowVisible());
    room->Lines().ShowChatFloatWnd(5);
    EXPECT_TRUE(egg.IsWindowVisible());
}

// The lines in the web engine, their picture saved under a display server.
class StdRoomLiveChatLines : public StdRoomChatLinesTest {
protected:
    void SetUp() override
    {
        realWeb = true;
        fakeTime = false;
        StdRoomChatLinesTest::SetUp();
    }
};

TEST_F(StdRoomLiveChatLines, PictureOfTheGiftPackageCarAndHornLines)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "taken under a display server";
    Enter(u"<b>测试房间</b>");
    Send(Gift(2003, 2, kAnna, kBob));
    Send(Gift(2094, 1, kAnna, kViewerId));
    Send(Gift(2001, 9, kAnna, kViewerId));
    Send(Gift(2001, 3, kViewerId, kBob));
    SendLucky(kBob, kAnna);
    SendHorn(kSystemBroadcastHorn, 5, u"系统:\r\n今晚<ZWHTML><b>八点</b></ZWHTML>开播 <x-h>");
    SendHorn(kManagerHorn, 3, u"请大家文明聊天");
    SendBroadcast(Gift(2001, 9, kAnna, kBob));
    // The queued unit lines first, then the lines that come at once.
    EXPECT_TRUE(uitest::PumpUntil([&] { return apptest::ChatText(*room->GetChatView()).Find(u"共9朵") >= 0; }, 30000));
    SendCar(kAnna, u"<x-c>法拉利");
    PackageResult package{};
    package.userid = kAnna;
    package.touserid = kViewerId;
    package.realpackagenum = 2;
    room->OnPackageGift(package, 0);
    room->Lines().BlockAutoReply(kAnna);
    Say(kBob, 0, u"<i>大家好</i>");
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            const CString text = apptest::ChatText(*room->GetChatView());
            return text.Find(u"请大家文明聊天") >= 0 && text.Find(u"<x-c>法拉利") >= 0 && text.Find(u"<i>大家好</i>") < 0 &&
                   text.Find(u"大家好") >= 0;
        },
        30000))
        << WideToUtf8(apptest::ChatText(*room->GetChatView()).GetString());
    EXPECT_EQ(apptest::ChatText(*room->GetChatView()).Find(u"<x-h>"), -1) << "a horn's signs are blanked";
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    uitest::PumpFor(800);
    EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "standard_room_chat_lines.png"));
}

} // namespace
