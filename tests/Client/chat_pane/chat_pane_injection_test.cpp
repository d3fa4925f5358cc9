// Hostile names, texts, fonts and notices through the line builders into a
// real HTML pane: the page ends up with exactly the elements and attributes
// a harmless value gives, and nothing calls window.external; a relay link
// hands over exactly the text it was built from.
#include "chat_documents.h"
#include "chat_html_pane.h"
#include "cwinapp.h"
#include "enter_line_builder.h"
#include "fake_chat_context.h"
#include "gift_line_builder.h"
#include "gift_queue.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "paths.h"
#include "say_line_builder.h"
#include "temp_notice_builder.h"
#include "textconv.h"
#include "tip_line_builder.h"
#include "recording_wnd.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr int kWait = 30000;
// The viewer and the owner are in the user list from SetUp; kOther is added by the cases that need
// it, under the name they test.
constexpr DWORD kViewer = 100, kOther = 200, kOwner = 400;
constexpr DWORD kRose = 2001, kStarGift = 2050, kPackage = 7001;
constexpr DWORD kRoomManager = 0x8, kVip6 = 0x1000;

// A pane that keeps the page's window.external calls.
class WatchedPane : public CHtmlDisplayWnd {
public:
    std::vector<std::u16string> calls;

private:
    // Keeps the name and the first argument only: a call without arguments is recorded as Menu(),
    // the marker at the end of the first test as Link(done).
    void OnExternalCall(const std::u16string& name, const std::vector<std::u16string>& args) override
    {
        calls.push_back(name + u"(" + (args.empty() ? u"" : args[0]) + u")");
    }
};

// The elements of the body with the names of their attributes, in order.
const char16_t kShape[] =
    u"Array.from(document.body.querySelectorAll('*')).map(function (e) { return e.tagName + '[' + "
    u"Array.from(e.attributes).map(function (a) { return a.name; }).sort().join(',') + ']'; }).join(' ')";

// Copies at most 31 characters, so the zeroed structure still ends the face name. A longer value
// is cut: the first hostile string arrives as <img src=x onerror="window.exte, which leaves a tag
// and a quote open.
LOGFONTW Font(const std::u16string& face)
{
    LOGFONTW font = {};
    font.lfHeight = 12;
    std::memcpy(font.lfFaceName, face.data(), std::min<size_t>(face.size(), 31) * sizeof(char16_t));
    return font;
}

// The name is cut at 31 characters like a font face, and all fields not set here are zero, so a
// caller adds just the words that its kind of arrival needs.
RoomUserRecord Arrival(const std::u16string& name, LONG id, DWORD role)
{
    RoomUserRecord user = {};
    user.userId = id;
    user.roleWord = role;
    std::memcpy(user.name, name.data(), std::min<size_t>(name.size(), 31) * sizeof(char16_t));
    return user;
}

// Both counts get the same number, and room 8001 makes it a gift of the viewer's room. The names
// stay empty; callers that need them in the notice fill them in.
GiftNotice Gift(DWORD sender, DWORD receiver, DWORD prop, LONG count)
{
    GiftNotice notice;
    notice.record.size = sizeof(GiftNoticeRecord);
    notice.record.senderId = static_cast<LONG>(sender);
    notice.record.receiverId = static_cast<LONG>(receiver);
    notice.record.propId = static_cast<LONG>(prop);
    notice.record.directCount = notice.record.count = count;
    notice.record.roomId = 8001;
    return notice;
}

// A gift notice of another room that carries its names and note.
GiftNotice Broadcast(const CString& sender, const CString& receiver, const CString& note)
{
    // The names travel in the notice because the people of another room need not be in the user
    // list. The relay test depends on it: it expects the given name for id 100, although the list
    // calls that user 我自己.
    GiftNotice notice = Gift(kOther, kViewer, kRose, 3);
    notice.sender = sender, notice.receiver = receiver, notice.note = note;
    notice.record.dataLength = 20;
    notice.record.roomId = 9999;
    notice.record.time = 3600;
    return notice;
}

CarEntranceRecord Car(DWORD owner, const std::u16string& name)
{
    CarEntranceRecord car = {static_cast<LONG>(owner), 12, {}};
    // A car name may have up to 33 characters, two more than a user name, so the same value can be
    // cut at different places in the two.
    std::memcpy(car.name, name.data(), std::min<size_t>(name.size(), 33) * sizeof(char16_t));
    return car;
}

class ChatPaneInjectionTest : public ::testing::Test {
protected:
    // The path override is set before the window and its page exist, so everything built later
    // sees the same program folder. The page's own document goes in first, since the lines of the
    // tests are added to it. The user list, props, packages and stars filled here are the common
    // base; a test that needs kStarGift as a prop adds it itself.
    void SetUp() override
    {
        SetAppPathOverride(CString(Utf8ToWide(CHAT_PROGRAM_DIR "/")));
        app.m_pMainWnd = &owner;
        pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &owner, kPrivatePaneId);
        pane.m_nSizeLimit = 1000000;
        pane.AppendHtml(PrivateChatDocument().GetString(), 1);
        chat.state.othersVisible = 1;
        chat.users.users = {{kViewer, {u"我自己", 0x100, 0}}, {kOwner, {u"房主", 0x200000, 0}}};
        chat.props.props = {{kRose, {u"玫瑰", u"Item\\2001.gif", u"朵"}}};
        chat.lists.packages = {{kPackage, u"pkg/box_7001.png"}};
        chat.lists.stars = {{{1, 0}, kStarGift}};
    }
    void TearDown() override
    {
        // The window goes first and its remaining messages are handled while the path override
        // still holds; only then is the override taken back.
        pane.DestroyWindow();
        uitest::PumpFor(100);
        SetAppPathOverride(CString());
    }
    // False means that the wait ran out. The page is updated in steps, so a query sent before they
    // are done could see only part of the lines.
    bool Settled()
    {
        return uitest::PumpUntil([&] { return pane.IsReady() && !pane.HasStepsUnderWay(); }, kWait);
    }
    // Gives a text such as IMG[onerror,src] for each element. Attribute values and visible text
    // are left out, so two different names compare equal, while one added tag or attribute makes a
    // difference. Evaluate answers through a callback, hence the second wait. The checks are
    // EXPECT because a function that returns a value can't use ASSERT; after a failure the result
    // may be empty.
    std::u16string Shape()
    {
        EXPECT_TRUE(Settled());
        std::u16string out;
        bool done = false;
        pane.GetView()->Evaluate(kShape, [&](const std::u16string& v) {
            out = v;
            done = true;
        });
        EXPECT_TRUE(uitest::PumpUntil([&] { return done; }, kWait));
        return out;
    }
    // The page's elements after the lines of one value.
    std::u16string ShapeOf(const std::function<void(const CString&)>& write, const CString& value)
    {
        // Clearing first means that the shape covers only the lines of this one value. The chat
        // data is not reset, so a writer has to set the entries it varies on every call.
        pane.ClearContent(TRUE);
        write(value);
        return Shape();
    }

    CWinApp app;
    // Members are destroyed in reverse order, so the owner window outlives the pane, and the pane
    // outlives the wrapper that refers to it.
    uitest::RecordingWnd owner{CRect(0, 0, 620, 420)};
    WatchedPane pane;
    FakeChat chat;
    CChatHtmlPane chatPane{pane, kPrivatePaneId};
};

} // namespace

TEST_F(ChatPaneInjectionTest, HostileValuesAddNoMarkupAndCallNothing)
{
    const ChatProfile& view = ChatViewProfile();
    const ChatProfile& bar = ChatBarProfile();
    // The builders are made once and used for all values; they work on the same chat, so a name
    // changed by a case reaches the lines written after it.
    CSayLineBuilder say(view, chat.context), barSay(bar, chat.context);
    CNoticeLineBuilder notices(view, chat.context, chat.state);
    CTempNoticeBuilder temp(view, chat.context, chat.state);
    CHornLineBuilder horns(view, chat.context, chat.state);
    CEnterLineBuilder arrivals(view, chat.context, chat.state);
    CGiftLineBuilder gifts(view, chat.context, chat.state);
    CTipLineBuilder tips(view, chat.context, chat.state);
    // A room manager's lines carry the relay links.
    chat.viewer.role = kRoomManager;

    // Where a value goes: a user's name, a line's text, a font, a notice.
    auto named = [&](const CString& name) { chat.users.users[kOther] = {name, 0x2, 0}; };
    const std::vector<std::pair<const char*, std::function<void(const CString&)>>> places = {
        {"speaker's name", [&](const CString& v) {
             // The text holds only x as the speaker, so the value can reach the line through the
             // user list alone, and it must be there before the first line is written.
             named(v);
             say.AddSayLine(chatPane, u"x 说： 你好", 0, nullptr, kOther, 0, -1);
             say.AddSayLine(chatPane, u"x 对： y 悄悄地说： 你好", 0, nullptr, kOther, kViewer, 256);
             barSay.AddSayLine(chatPane, u"x 说： 你好", 0, nullptr, kOther, 0, -1);
         }},
        {"addressee's name", [&](const CString& v) {
             named(v);
             say.AddSayLine(chatPane, u"我自己 对： x 说： 你好", 0, nullptr, kViewer, kOther, -1);
             say.AddAutoReplyLine(chatPane, u"x 对： 我自己 说： 在忙", 0, nullptr, kOther, kViewer, -1);
         }},
        {"message", [&](const CString& v) {
             // A harmless name is put back first, so a difference in shape can come only from the
             // message.
             named(u"张三");
             say.AddSayLine(chatPane, u"张三 说： " + v, 0, nullptr, kOther, 0, -1);
             barSay.AddSayLine(chatPane, u"张三 说： " + v, 0, nullptr, kOther, 0, -1);
             say.AddAutoReplyLine(chatPane, u"张三 对： 我自己 说： " + v, 0, nullptr, kOther, kViewer, -1);
         }},
        {"font face", [&](const CString& v) {
             named(u"张三");
             const LOGFONTW font = Font(v.str());
             say.AddSayLine(chatPane, u"张三 说： 你好", 0, &font, kOther, 0, -1);
             notices.AddNoticeLine(chatPane, u"公告", 0, &font, 0, -1, 0, 1);
         }},
        // Notice texts are composed by their callers, which escape what they
        // put in; the room's timed notice is the server's text as it came.
        {"timed notice", [&](const CString& v) {
             // The value stands in all three sections. In the third it follows a web address,
             // because otherwise the picture would be refused and its markup never tested. The
             // next call draws the stored notice again as separate lines, a second path for the
             // same values.
             notices.AddNoticeLine(chatPane, v + u"\n\n" + v + u"\n\nhttp://127.0.0.1/" + v, 0, nullptr, 0, 4, 0, 0);
             temp.OnPaneCleared(chatPane);
         }},
        {"temporary notice", [&](const CString& v) {
             // User 400 is listed as 房主, so the name in the brackets doesn't match and the cut
             // falls three characters before the id. With 小明 the signature starts at 明】(, which
             // puts parts of the value on both sides of the cut.
             temp.AddTempNoticeLine(chatPane, v + u"    －－【" + v + u"】(400)发布", 0, nullptr, 0, 266, kOwner);
         }},
        {"horn", [&](const CString& v) {
             horns.AddHornMessage(chatPane, kSystemBroadcastHorn, u"系统:\r\n" + v, 5);
             // The sender's name and the text are separated by the colon and line break, and here
             // the value fills both; the system horn above tests it in the text only.
             horns.AddHornMessage(chatPane, kManagerHorn, v + u":\r\n" + v, 5);
         }},
        {"arriving user's name", [&](const CString& v) {
             // Each role word makes another pass with the same name, so the different greetings
             // are tested with one value.
             for (DWORD role : {0u, 0x2u, 0x200000u, 0x20000000u, 0x80000u | 0x400000u, kVip6}) {
                 const RoomUserRecord user = Arrival(v.str(), 300, role);
                 arrivals.AddEnterLeaveLine(chatPane, &user, false, 0);
             }
             RoomUserRecord star = Arrival(v.str(), 300, 0);
             // This word, with the star list from SetUp, leads to the greeting that names a star
             // gift.
             star.pairValue1 = 0x8000;
             arrivals.AddEnterLeaveLine(chatPane, &star, false, 0);
         }},
        // Event titles come from the main window's event lists, pictures
        // named by server data.
        {"event title", [&](const CString& v) {
             chat.events.events[1] = {false, CString(), v, true, u"Event\\badge.gif"};
             // The value is also the end of the event's address, so it is tested inside a link as
             // well as in the title.
             chat.events.infos[1] = {v, u"http://127.0.0.1/act/" + v};
             RoomUserRecord user = Arrival(u"小红", 300, kVip6);
             user.eventWordA = 0x1;
             user.eventWordB = 0x4;
             arrivals.AddEnterLeaveLine(chatPane, &user, false, 0);
         }},
        {"gift sender's and receiver's names", [&](const CString& v) {
             chat.users.users[kOther] = {v, 0x2, 0};
             chat.users.users[300] = {v, 0, 0};
             GiftNotice gift = Gift(kOther, 300, kRose, 3);
             // The names are set in the notice and in the user list, so the value appears
             // whichever of the two a line takes them from.
             gift.sender = gift.receiver = v;
             const GiftQueueEntry entry = MakeGiftQueueEntry(gift, 0);
             gifts.AddGiftLineEx(chatPane, 0, gift, nullptr);
             gifts.AddGiftLineEx(chatPane, 1, gift, &entry);
             gifts.AddGiftLine(chatPane, gift);
             gifts.AddBroadcastLine(chatPane, &chatPane, Broadcast(v, v, u"祝福"));
             PackageGift package{v, v, kOther, 300, u"个", u"礼盒", kPackage, 2};
             tips.AddPackageGiftLine(chatPane, package);
         }},
        {"gift name and unit", [&](const CString& v) {
             named(u"张三");
             // The star gift's name and unit are the value here. The entry stays in the props
             // after this case, but the cases that follow don't use that gift.
             chat.props.props[kStarGift] = {v, u"Item\\2050.gif", v};
             GiftNotice gift = Gift(kOther, kViewer, kStarGift, 3);
             gift.record.pictureKind = 2;
             const GiftQueueEntry entry = MakeGiftQueueEntry(gift, 0);
             gifts.AddGiftLineEx(chatPane, 0, gift, nullptr);
             gifts.AddGiftLineEx(chatPane, 2, gift, &entry);
             gifts.AddGiftLine(chatPane, gift);
             GiftNotice far = Broadcast(u"张三", u"我自己", u"祝福");
             // Broadcast always fills in the rose, so the prop is replaced to bring the tested
             // name and unit into the line.
             far.record.propId = kStarGift;
             gifts.AddBroadcastLine(chatPane, &chatPane, far);
             RoomUserRecord star = Arrival(u"小红", 300, 0);
             star.pairValue1 = 0x8000;
             arrivals.AddEnterLeaveLine(chatPane, &star, false, 0);
             PackageGift package{u"张三", u"我自己", kOther, kViewer, v, v, kPackage, 2};
             tips.AddPackageGiftLine(chatPane, package);
             tips.AddTimesTipLine(chatPane, v, 1, 2, 3, 100);
         }},
        {"broadcast note", [&](const CString& v) { gifts.AddBroadcastLine(chatPane, &chatPane, Broadcast(u"张三", u"我自己", v)); }},
        {"car's and owner's names", [&](const CString& v) {
             chat.users.users[300] = {v, kVip6, 0};
             // The owner's name comes uncut from the user list, while the car's name is limited by
             // its record.
             const CarEntranceRecord car = Car(300, v.str());
             tips.AddCarEntranceLine(chatPane, &car);
         }},
        {"tip and banner", [&](const CString& v) {
             tips.AddTipLine(chatPane, v + u"赠送给您3朵玫瑰", v + u"赠送给我3朵玫瑰");
             RoomUserRecord user = Arrival(v.str(), 300, 0x03040000);
             tips.AddBannerLine(chatPane, user, 1);
             tips.AddBannerLine(chatPane, user, 2);
         }},
        {"Flash values", [&](const CString& v) { tips.AddFlashLine(chatPane, v, v, u"http://127.0.0.1/" + v); }},
    };
    // Each string aims at a different context: element text, a script string inside an attribute,
    // and attributes in double or single quotes. The second works with an entity because a browser
    // decodes attributes before it runs their script. All of them call Menu, so a call that gets
    // through shows up in the pane's list.
    const CString hostile[] = {
        u"<img src=x onerror=\"window.external.Menu()\">",
        u"&#39;);window.external.Menu();//",
        u"\"><b onmouseover=\"window.external.Menu()\">x</b>",
        u"'><script>window.external.Menu()</script>",
        u"a\\' onclick='window.external.Menu()",
    };
    for (const auto& [place, write] : places) {
        // The shape for a plain name is measured separately for each place, because the number of
        // lines and links differs between them. An empty one means that nothing was drawn or read,
        // and the comparison would then prove nothing.
        const std::u16string harmless = ShapeOf(write, u"小明");
        ASSERT_FALSE(harmless.empty()) << place;
        for (const CString& value : hostile)
            EXPECT_EQ(ShapeOf(write, value), harmless) << place << ": " << WideToUtf8(value.str());
    }

    // A call of our own marks the end of whatever the page was going to do.
    pane.AppendHtml(u"<img src=\"missing-picture.gif\" onerror=\"window.external.Link('done')\">", 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !pane.calls.empty(); }, kWait));
    // The list is not cleared during this test, so a Menu call from any earlier value would stand
    // before the marker and break the equality.
    EXPECT_EQ(pane.calls, (std::vector<std::u16string>{u"Link(done)"}));
}

TEST_F(ChatPaneInjectionTest, RelayLinksHandOverTheTextTheyWereBuiltFrom)
{
    const ChatProfile& view = ChatViewProfile();
    CEnterLineBuilder arrivals(view, chat.context, chat.state);
    CGiftLineBuilder gifts(view, chat.context, chat.state);
    CTipLineBuilder tips(view, chat.context, chat.state);
    chat.viewer.role = kRoomManager;
    // The star greeting takes the name 玫瑰 from this entry; without it the expected text 玫瑰之星 would
    // have no source.
    chat.props.props[kStarGift] = {u"玫瑰", u"Item\\2050.gif", u"朵"};

    // Names fit the user record's 31 characters. A script string shows an
    // apostrophe as a prime.
    auto shown = [](CString text) {
        text.Replace(u"'", u"′");
        return text;
    };
    // The last value already looks like entities. It must come back letter for letter, which works
    // only if its ampersands are escaped once and decoded once.
    for (const CString& v : {CString(u"小明"), CString(u"&#39;);window.external.Menu();"), CString(u"a\\' \"b\" <c>"),
                             CString(u"&amp;&lt;&prime;")}) {
        pane.ClearContent(TRUE);
        // The car line looks up its owner in the user list, so the name has to be there as well as
        // in the arrival records.
        chat.users.users[300] = {v, kVip6, 0};
        const RoomUserRecord vip = Arrival(v.str(), 300, kVip6);
        arrivals.AddEnterLeaveLine(chatPane, &vip, false, 0);
        RoomUserRecord star = Arrival(v.str(), 300, 0);
        star.pairValue1 = 0x8000;
        arrivals.AddEnterLeaveLine(chatPane, &star, false, 0);
        const CarEntranceRecord car = Car(300, v.str());
        tips.AddCarEntranceLine(chatPane, &car);
        tips.AddTipLine(chatPane, v + u"赠送给您3朵玫瑰", v + u"赠送给我3朵玫瑰");
        // The second pane may be null; the broadcast then goes to the first alone and adds one
        // relay link.
        gifts.AddBroadcastLine(chatPane, nullptr, Broadcast(v, v, CString()));
        // The order matches the order of the calls above, since the links are found and clicked in
        // document order and the recorded calls are compared by index. The count and unit in the
        // last text come from the broadcast's three roses, 3朵玫瑰.
        const std::vector<CString> texts = {
            u"热烈欢迎至尊VIP " + v + u"(300) 进入房间",
            u"热烈欢迎" + v + u"(300) 玫瑰之星进入房间",
            u"车主：" + v + u"(300) 驾着 " + v + u" 华丽登场，群众夹道欢迎。",
            u"谢谢" + v + u"赠送给我3朵玫瑰",
            v + u"(200) 送给: " + v + u"(100) 3朵玫瑰",
        };
        ASSERT_TRUE(Settled());
        // Whatever arrived while the lines were drawn is dropped, so index 0 belongs to the first
        // click.
        pane.calls.clear();
        bool clicked = false;
        // The selector picks out the relay links by their script, so links that select a user or
        // open a menu are not clicked.
        pane.GetView()->Evaluate(u"(function () { var links = document.querySelectorAll('[onclick*=\"ShowTempHornDlg\"]');"
                                 u" links.forEach(function (e) { e.click(); }); return links.length; })()",
                                 [&](const std::u16string&) { clicked = true; });
        // The script's answer and the external calls arrive independently, so both are awaited
        // before the list is read.
        ASSERT_TRUE(uitest::PumpUntil([&] { return clicked && pane.calls.size() >= texts.size(); }, kWait))
            << WideToUtf8(v.str()) << ": " << pane.calls.size() << " calls";
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(WideToUtf8(pane.calls[i]), WideToUtf8(u"ShowTempHornDlg(" + shown(texts[i]).str() + u")"))
                << WideToUtf8(v.str());
    }
}
