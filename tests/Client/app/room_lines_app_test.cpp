// Gifts, horns, cars and ranked arrivals the fake room server pushes reach
// the room window's chat panes through Quillet and the room connection, and
// a relay link clicked in a pane hands its text to the main window.
#include "app_harness.h"
#include "player_dlg.h"

#include "chat_view.h"
#include "chat_view_parts.h"
#include "dialog_login.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "room_records.h"
#include "room_relay_target.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_horn_msg_bar.h"

#include <gtest/gtest.h>

#include <cstring>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kTesterId = 20000001, kXiaoMing = 30000001, kKing = 30000009;
constexpr int32_t kOtherPartner = 9;

CString PageText(web::IWebView* view)
{
    CString text;
    bool done = false;
    view->Evaluate(u"document.body ? document.body.innerText : ''", [&](const std::u16string& value) {
        text = value;
        done = true;
    });
    apptest::PumpUntil([&] { return done; });
    return text;
}

bool Shows(CHtmlDisplayWnd& pane, const char16_t* part) { return PageText(pane.GetView()).Find(part) >= 0; }

// The room window as the main window's script relays see it: only the
// horn dialog's text is kept.
class HornDialogRecorder : public IRoomRelayTarget {
public:
    std::vector<CString> texts;

    bool GetUser(LONG, RoomUserRecord&) override { return false; }
    void SelectChatTarget(const CString&, LONG) override {}
    void RefreshUserList(LONG) override {}
    void ShowUserMenu(const RoomUserRecord&) override {}
    void SendUserCommand(int, LONG, const RelayCommand&) override {}
    void SendInviteCommand(int, LONG, const RelayCommand&) override {}
    void ShowSystemText(const CString&) override {}
    void ShowSystemMessage(const CString&) override {}
    bool IsAllowed(LONG) override { return false; }
    void AddAllowed(LONG) override {}
    void RemoveAllowed(LONG) override {}
    void SendToChatInput(LONG) override {}
    bool NeedsWatchRequest(LONG) override { return false; }
    void Watch(LONG) override {}
    void OnFansMicLeft(int, const RoomUserRecord&) override {}
    void BlockAutoReply(LONG) override {}
    void ShowHornDialogText(const CString& text) override { texts.push_back(text); }
};

void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* login = main.GetLoginDialog();
    login->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    login->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    login->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.FindRoom(kRoom) != nullptr; }));
}

// Enters the room from outside and waits for its chat view.
void EnterRoom(CMainFrameDlg& main)
{
    main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
    ASSERT_TRUE(apptest::PumpUntil([&] {
        CPlayerDlg* room = main.GetRoomWindow();
        return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView();
    }));
}

} // namespace

TEST(LanmoorRoomLines, PushedGiftsHornsCarsAndArrivalsReachTheChatPanes)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);

        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_NO_FATAL_FAILURE(EnterRoom(main));
            CChatView& chat = *main.GetRoomWindow()->GetChatView();
            ASSERT_TRUE(apptest::PumpUntil([&] { return Shows(PrivatePaneOf(chat), u"欢迎来到测试房间一！") ||
                                                        Shows(PublicPaneOf(chat), u"欢迎来到测试房间一！"); }));

            // A grand general who is VIP7 comes in: two lines with relay links.
            fake::WireUser king;
            king.userId = kKing;
            king.name = "王者";
            king.roleWord = 0x80000 | 0x400000;
            server.AddResident(kRoom, king);
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(PublicPaneOf(chat), u"王者VIP 王者(30000009) 进入房间"); }));
            EXPECT_TRUE(Shows(PublicPaneOf(chat), u"热烈欢迎大将军 王者(30000009)凯旋归来"));

            // He drives in: the car line names him and his car.
            ASSERT_TRUE(server.PushItem(kRoom, 25, fake::WriteCarRecord(kKing, 7, "法拉利")));
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(PublicPaneOf(chat), u"驾着法拉利华丽登场，群众夹道欢迎。"); }));
            EXPECT_TRUE(Shows(PublicPaneOf(chat), u"车主：王者(30000009)"));

            // A red packet is written at once, with its sender and value; gifts
            // the catalogue does not know (none yet without the gift bar) drop.
            fake::GiftNotice packet;
            packet.senderId = kXiaoMing;
            packet.receiverId = kTesterId;
            packet.propId = 2082;
            packet.roomId = kRoom;
            packet.money = 50000;
            ASSERT_TRUE(server.PushNotice(kRoom, 1, fake::WriteGiftNotice(packet)));
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(PublicPaneOf(chat), u"一5万"); }));
            EXPECT_GE(PageText(PublicPaneOf(chat).GetView()).Find(u"小明(30000001)"), 0);

            // Horns: a system broadcast with its island and a manager's message
            // are private-pane lines; a user's horn goes to the horn bar.
            ASSERT_TRUE(server.PushItem(kRoom, 7, fake::WriteHorn(5, "系统", 1, "恭喜<ZWHTML><b>王者</b></ZWHTML>送出3朵玫瑰")));
            ASSERT_TRUE(server.PushItem(kRoom, 26, fake::WriteHorn(3, "王者", 0, "大家晚上好")));
            ASSERT_TRUE(server.PushItem(kRoom, 7, fake::WriteHorn(5, "巡管", 4, "请大家文明聊天")));
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(PrivatePaneOf(chat), u"请大家文明聊天"); }));
            const CString horns = PageText(PrivatePaneOf(chat).GetView());
            EXPECT_GE(horns.Find(u"恭喜王者送出3朵玫瑰"), 0) << WideToUtf8(horns.GetString());
            EXPECT_EQ(horns.Find(u"大家晚上好"), -1);
            CWndHornMsgBar* hornBar = main.GetRoomWindow()->GetHornBar();
            ASSERT_NE(hornBar, nullptr);
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(hornBar->Pane(), u"大家晚上好"); }));
            int bold = -1;
            bool counted = false;
            PrivatePaneOf(chat).GetView()->Evaluate(u"document.querySelectorAll('b').length", [&](const std::u16string& v) {
                bold = std::stoi(WideToUtf8(v));
                counted = true;
            });
            ASSERT_TRUE(apptest::PumpUntil([&] { return counted; }));
            EXPECT_GE(bold, 1); // the island's own markup stays

            // The relay links of the public pane reach the main window with
            // their exact texts (the room window is the relays' target).
            HornDialogRecorder relay;
            main.SetRoomRelayTarget(&relay);
            bool clicked = false;
            PublicPaneOf(chat).GetView()->Evaluate(
                u"(function () { var links = document.querySelectorAll('[onclick*=\"ShowTempHornDlg\"]');"
                u" links.forEach(function (e) { e.click(); }); return links.length; })()",
                [&](const std::u16string&) { clicked = true; });
            EXPECT_TRUE(apptest::PumpUntil([&] { return clicked && relay.texts.size() >= 3; })) << relay.texts.size();
            main.SetRoomRelayTarget(nullptr);
            std::vector<std::string> texts;
            for (const CString& text : relay.texts)
                texts.push_back(WideToUtf8(text.GetString()));
            EXPECT_EQ(texts, (std::vector<std::string>{"热烈欢迎大将军 王者(30000009)凯旋归来",
                                                       "热烈欢迎王者VIP 王者(30000009) 进入房间",
                                                       "车主：王者(30000009) 驾着 法拉利 华丽登场，群众夹道欢迎。"}));

            main.GetRoomWindow()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// The chat view reads the program's event table: a resident with an event's
// bit comes in under the event's name, which the hall's stream gave with
// markup and the pane shows as text.
TEST(LanmoorRoomLines, AnArrivalsEventLineNamesTheEventOfTheHallsList)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        // One 248-byte event record: id, name (32 bytes), picture and room picture (64 bytes each).
        std::string event(248, '\0');
        const int32_t id = 1, time = 100;
        std::memcpy(event.data(), &id, 4);
        std::memcpy(event.data() + 4, "<b>Spring</b>", 13);
        std::memcpy(event.data() + 36, "Event/1.gif", 11);
        std::memcpy(event.data() + 100, "Event/room1.gif", 15);
        std::memcpy(event.data() + 228, &time, 4);
        app.hall().streams().SetEventRecords({event});

        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.Events.size() == 1; }));
            ASSERT_NO_FATAL_FAILURE(EnterRoom(main));
            CChatView& chat = *main.GetRoomWindow()->GetChatView();
            fake::WireUser resident;
            resident.userId = kKing;
            resident.name = "春生";
            resident.wordA = 1; // event 1
            server.AddResident(kRoom, resident);
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(PublicPaneOf(chat), u"<b>Spring</b>春生(30000009) 进入房间"); }))
                << WideToUtf8(PageText(PublicPaneOf(chat).GetView()).GetString());

            main.GetRoomWindow()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
