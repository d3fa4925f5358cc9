// The chat area of a room end to end: the user enters 测试房间一 from the
// hall page; a ranked resident arrives, speaks in his font with emoticons
// and whispers to him; the user's public line reaches a second client and
// his whisper reaches the resident, who answers; the about-me filter hides
// and shows the lines about others. All read from the real panes' pages.
#include "app_harness.h"
#include "player_dlg.h"

#include "chat_view.h"
#include "chat_view_messages.h"
#include "chat_view_parts.h"
#include "dialog_login.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "room_client.h"
#include "room_records.h"
#include "room_wire.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// kTesterId is the user in the client under test. kTester2Id is a second user in the same room who
// hears what is said there.
constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002;
constexpr int32_t kOtherPartner = 9;
// A resident who comes in while the user is there: VIP 1 and a host of
// level 11, whose badge is a moving picture.
constexpr int32_t kStarId = 30000010;
// The level is in the top byte: 11 << 24 is 0x0B000000, and with the low bits the word is
// 0x0B000002. The badge check below looks for zb11.gif, so the two have to be changed together.
constexpr int32_t kStarRole = (11 << 24) | 0x2;
// The sample room's manager (小红).
constexpr int32_t kManagerId = 30000002;

// The result arrives through a callback while messages are pumped. The flag ends the wait, not the
// text, because an empty string is a proper result. A timeout gives an empty string too. The view
// must not be null.
CString Evaluate(web::IWebView* view, const char16_t* script)
{
    CString text;
    bool done = false;
    view->Evaluate(script, [&](const std::u16string& value) { text = value, done = true; });
    apptest::PumpUntil([&] { return done; });
    return text;
}

// A page that has no body yet gives an empty string instead of a script error, so callers can poll
// while the page loads.
CString PageText(CHtmlDisplayWnd& pane) { return Evaluate(pane.GetView(), u"document.body ? document.body.innerText : ''"); }
CString PageHtml(CHtmlDisplayWnd& pane) { return Evaluate(pane.GetView(), u"document.body ? document.body.innerHTML : ''"); }

// "shown/all" of the pane's notme lines.
CString NotMeLines(CHtmlDisplayWnd& pane)
{
    // Only the inline display style is looked at. Three such lines, all hidden, give "0/3", and a
    // page without any gives "0/0".
    return Evaluate(pane.GetView(), u"(function() { var x = document.getElementsByName('notme'); var shown = 0;"
                                    u" for (var i = 0; i < x.length; i++) if (x[i].style.display != 'none') shown++;"
                                    u" return shown + '/' + x.length; })()");
}

// The length is given in bytes, two for each unit, because the text holds zero bytes that would
// end a C string: on a little-endian machine "a" becomes 61 00.
std::string Utf16Bytes(const std::u16string& text) { return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2); }

// Makes a chat push from the resident that the server sends at the given second. The calls below
// use addressee 0 with kind 257 for a line to all, and the user's id with kind 256 for a whisper.
fake::TimedPush Line(double at, int32_t addressee, uint16_t kind, const std::string& text)
{
    fake::ChatLine line;
    line.addressee = addressee;
    line.senderId = kStarId;
    line.roomId = kRoom;
    line.kind = kind;
    line.text = text;
    line.colour = 0x0000C0; // red
    line.fontFace = "黑体";
    line.fontHeight = 14;
    line.fontWeight = 700;
    fake::TimedPush push;
    push.atSeconds = at;
    push.roomId = kRoom;
    // The chat line travels as item 5 of the frame. The room's id is set in the line, in the push
    // and in the frame, and all three name the same room.
    push.frame = fake::WriteRoomFrame(fake::kRoomChat, fake::RoomItemBytes(5, fake::WriteChatLine(line)), {{4, kRoom}});
    return push;
}

// The chat records the user's client sent to the server.
std::vector<std::string> SentChat(const fake::FakeRoomServer& server)
{
    std::vector<std::string> records;
    // A second client is connected to the same server, so records are kept only when they came
    // from the user.
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomChat))
        if (r.userId == kTesterId)
            records.push_back(r.frame.body);
    return records;
}

bool SentTo(const fake::FakeRoomServer& server, int32_t addressee, const std::u16string& text)
{
    for (const std::string& body : SentChat(server))
        if (body.size() >= 8 && fake::Get32(body, 4) == addressee && body.find(Utf16Bytes(text)) != std::string::npos)
            return true;
    return false;
}

void Enter(CChatView& chat, const char16_t* text)
{
    InputBoxOf(chat).SetWindowText(text);
    // Stands in for the Enter key: the chat view gets the notification its input box would send.
    // The text has to be set first. The header can live on the stack because SendMessage returns
    // only after it has been handled.
    NMHDR header{InputBoxOf(chat).GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
    chat.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST(LanmoorRoomChat, ResidentsSpeakAndTheUsersLinesReachTheRoom)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge();
        ASSERT_TRUE(app.Start());
        // The server is declared before web and tester2, so those two are destroyed before it.
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        RoomClient tester2(kTester2Id, u"tester2");
        // The second client is in the room before the user comes, so it cannot miss his line.
        ASSERT_TRUE(tester2.Enter(server, kRoom));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                // The tests run from left to right, so a window that does not exist yet is never
                // touched. Once all three hold, the pointers and references below are taken once
                // and stay in use until the room closes.
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView();
            }));
            CPlayerDlg* room = main.GetRoomWindow();
            CChatView& chat = *room->GetChatView();
            CHtmlDisplayWnd& upper = PublicPaneOf(chat);
            CHtmlDisplayWnd& lower = PrivatePaneOf(chat);
            // The greeting may land in either pane, so both are searched. Seeing it also shows
            // that a page is loaded and takes lines.
            ASSERT_TRUE(apptest::PumpUntil([&] { return PageText(lower).Find(u"欢迎来到测试房间一！") >= 0 ||
                                                        PageText(upper).Find(u"欢迎来到测试房间一！") >= 0; }));

            // The resident comes in, speaks to all, then whispers to the
            // user, whose lower pane is closed until then.
            chat.TogglePrivatePane(1);
            // The window's own style bit is read here. IsWindowVisible would also be false because
            // of a hidden parent, and so would not prove that this pane was closed.
            ASSERT_FALSE(lower.GetStyle() & WS_VISIBLE) << "the lower pane is closed";
            fake::WireUser star;
            star.userId = kStarId;
            star.name = "星光";
            star.roleWord = kStarRole;
            fake::TimedPush arrival;
            arrival.roomId = kRoom;
            arrival.arrival = star;
            // The two lines come at 0.2 and 0.4 seconds, the public one before the whisper. The
            // public text ends in two emoticon codes, and the check below looks for one picture.
            server.SchedulePushes({arrival, Line(0.2, 0, 257, "星光 说： 大家好，欢迎来听歌:0A01:0B02"),
                                   Line(0.4, kTesterId, 256, "星光 对： tester 悄悄地说： 房主晚上好:0A02")});
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(upper).Find(u"星光") >= 0 && PageText(upper).Find(u"进入房间") >= 0; }))
                << WideToUtf8(PageText(upper).GetString());
            ASSERT_TRUE(apptest::PumpUntil([&] { return PageText(upper).Find(u"大家好，欢迎来听歌") >= 0; }));
            const std::string said = WideToUtf8(PageHtml(upper).GetString());
            const size_t at = said.find("大家好，欢迎来听歌");
            // Cuts this one line out of the page: back from the text to the nearest opening "say"
            // div, then on to the first closing tag. Without the cut, a badge or font from some
            // other line could satisfy the checks.
            const size_t start = said.rfind("<div class=\"say\"", at), end = said.find("</div>", at);
            // This catches a missing text as well: a search that starts from npos finds nothing,
            // so end is npos too and substr is not reached.
            ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << said;
            const std::string line = said.substr(start, end - start);
            EXPECT_NE(line.find("zb11.gif"), std::string::npos) << "badge: " << line;
            EXPECT_NE(line.find("黑体"), std::string::npos) << "the speaker's font: " << line;
            // The unescaped dots in the path match any one character, so either kind of slash
            // between the folders passes. Only the dot before gif is literal.
            EXPECT_TRUE(std::regex_search(line, std::regex("src=\"[^\"]*Face.default.01\\.gif\""))) << "emoticon: " << line;
            EXPECT_TRUE(std::regex_search(line, std::regex("\\(\\d\\d:\\d\\d:\\d\\d\\)"))) << "time stamp: " << line;

            // The whisper's text is awaited first, so the pane's visibility is checked only after
            // the line has arrived.
            ASSERT_TRUE(apptest::PumpUntil([&] { return PageText(lower).Find(u"房主晚上好") >= 0; }));
            EXPECT_TRUE(lower.IsWindowVisible()) << "a whisper opens the lower pane";

            // The user's public line reaches the other client; his whisper
            // leaves addressed to the resident.
            Enter(chat, u"大家晚上好");
            EXPECT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                // A call from another slot or without data is left out before As reads it as a
                // chat record.
                if (c.slot != "OnChatMessage" || c.null)
                    return false;
                const ::RoomChatRecord record = c.As<::RoomChatRecord>();
                // The record is searched as raw bytes for the UTF-16 text, so the check does not
                // depend on where in the record the text is.
                return std::string(reinterpret_cast<const char*>(&record), sizeof record).find(Utf16Bytes(u"大家晚上好")) !=
                       std::string::npos;
            }));
            EXPECT_TRUE(server.WaitFor(fake::kRoomChat, 1, apptest::ScenarioTimeLeftMs()));
            // Entering made the room's manager the chat target: the line is his.
            EXPECT_TRUE(SentTo(server, kManagerId, u"大家晚上好"));
            // Target and whisper mode are set before Enter, which has the line handled before it
            // returns.
            chat.ToolBar().SetTarget(u"星光", kStarId);
            chat.ToolBar().SetWhisper(true);
            Enter(chat, u"欢迎常来");
            // The line needs time to reach the server, so its records are polled.
            EXPECT_TRUE(apptest::PumpUntil([&] { return SentTo(server, kStarId, u"欢迎常来"); }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(lower).Find(u"欢迎常来") >= 0; }))
                << "the whisper echoes below";
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(lower).Find(u"收到你的悄悄话啦") >= 0; }))
                << "the resident answers: " << WideToUtf8(PageText(lower).GetString());

            // About me only: the lower pane's lines about others go and come back.
            const CString all = NotMeLines(lower);
            // Takes the total after the slash: "3/3" gives 3. An empty answer has no slash, so
            // Find gives -1, Mid(0) is empty and the count is 0, which keeps std::stoi from
            // throwing on an empty string.
            const int count = all.Mid(all.Find(u"/") + 1).IsEmpty() ? 0 : std::stoi(WideToUtf8(all.Mid(all.Find(u"/") + 1).GetString()));
            // With no such lines the text would be "0/0" before and after, and the filter checks
            // would pass without anything being hidden.
            ASSERT_GT(count, 0) << WideToUtf8(PageHtml(lower).GetString());
            // The last argument switches the filter: 1 turns it on and 0, further down, turns it
            // off. The total has to stay the same while the shown count drops to 0, so lines are
            // hidden, not removed.
            chat.SendMessage(WM_CHAT_FILTER_CHANGED, 0, 1);
            EXPECT_TRUE(apptest::PumpUntil([&] { return NotMeLines(lower) == CString(u"0/") + all.Mid(all.Find(u"/") + 1); }))
                << WideToUtf8(NotMeLines(lower).GetString());
            chat.SendMessage(WM_CHAT_FILTER_CHANGED, 0, 0);
            // The whole text must be as before, which means that the same number of lines shows
            // and none was added or lost.
            EXPECT_TRUE(apptest::PumpUntil([&] { return NotMeLines(lower) == all; }));

            // A picture is taken only when this variable is set. The folder is joined to the file
            // name as it is, so it has to end in a slash: "/tmp/" gives /tmp/chat_view.png.
            if (const char* folder = std::getenv("OSTREL_CHAT_SHOT")) {
                // The room goes to the top so that no other window covers it in the grab. The
                // flags keep its place and size, so the zeros are ignored.
                room->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                uitest::PumpFor(1500); // pictures load and the panes paint
                EXPECT_TRUE(uitest::SaveScreenGrab(room, std::string(folder) + "chat_view.png"));
            }
            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            // The room must be gone before the client is told to quit. After this, room, chat and
            // both pane references are no longer valid.
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
