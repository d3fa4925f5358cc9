// Horns end to end: the user, a system manager who owns 测试房间一, sends a
// small and a big horn from the room window's horn dialog; the fake room
// server gets the exact records and hands them to a member of the room and
// to one in another room; a refused horn gives the balance line and live
// buttons; horn props from the package go as their exact JSON texts; the
// timed notice edited in its editor shows in every member's chat, and again
// after the user's chat panes were emptied.
#include "app_harness.h"
#include "player_dlg.h"

#include "chat_view.h"
#include "chat_view_parts.h"
#include "dialog_horn.h"
#include "dialog_room_msg.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "room_client.h"
#include "room_menus.h"
#include "room_wire.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kOtherRoom = 10002, kTesterId = 20000001, kTester2Id = 20000002;
constexpr int32_t kOtherPartner = 9;
constexpr int32_t kSysManager = 0x4;
constexpr int32_t kHornSub = 9, kPackageFlyScreenSub = 26, kPackageHornSub = 27;

CString PageText(CHtmlDisplayWnd& pane)
{
    CString text;
    bool done = false;
    pane.GetView()->Evaluate(u"document.body ? document.body.innerText : ''", [&](const std::u16string& value) {
        text = value;
        done = true;
    });
    apptest::PumpUntil([&] { return done; });
    return text;
}

bool ChatShows(CChatView& chat, const char16_t* part)
{
    return PageText(PublicPaneOf(chat)).Find(part) >= 0 || PageText(PrivatePaneOf(chat)).Find(part) >= 0;
}

std::string Utf16Bytes(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The horn record as the dialog writes it: kind 0, its length, the colour,
// no font, the text from 100.
std::string HornRecord(COLORREF colour, const std::u16string& text)
{
    std::string record(100, '\0');
    fake::Put16(record, 2, static_cast<uint16_t>(100 + 2 * text.size()));
    fake::Put32(record, 4, static_cast<int32_t>(colour));
    return record + Utf16Bytes(text);
}

// The data of the user's room requests of a sub-command, after their sub-header.
std::vector<std::string> RequestsOf(const fake::FakeRoomServer& server, int32_t sub)
{
    std::vector<std::string> out;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest))
        if (r.userId == kTesterId && r.frame.body.size() >= 16 && fake::Get32(r.frame.body, 12) == sub)
            out.push_back(r.frame.body.substr(16));
    return out;
}

bool Live(CDialogHorn& dialog) { return dialog.GetDlgItem(IDC_HORN_SEND)->IsWindowEnabled() != 0; }

void Send(CDialogHorn& dialog, const char16_t* text, int kindButton = 0)
{
    if (kindButton)
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kindButton, BN_CLICKED), 0);
    dialog.Edit().SetWindowText(text);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HORN_SEND, BN_CLICKED), 0);
}

bool HeardHorn(const RoomClient& client, int32_t kind, const std::string& record)
{
    return client.sink.WaitUntil([&](const SinkCall& c) {
        return c.slot == "OnHornMessage" && c.bytes.size() >= 80 + record.size() && fake::Get32(c.bytes, 4) == kind &&
               fake::Get32(c.bytes, 0) == kTesterId && c.bytes.substr(80, record.size()) == record;
    });
}

} // namespace

TEST(LanmoorRoomHorns, HornsNoticesAndTheirAnswersThroughTheRoomServer)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        server.SetUserRole(kTesterId, kSysManager);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        RoomClient tester2(kTester2Id, u"tester2");
        ASSERT_TRUE(tester2.Enter(server, kRoom));
        RoomClient elsewhere(kTester2Id + 1, u"别处");
        ASSERT_TRUE(elsewhere.Enter(server, kOtherRoom));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() &&
                       g_GlobalData.OwnRoomUser.userId == kTesterId;
            }));
            CPlayerDlg& room = *main.GetRoomWindow();
            CChatView& chat = *room.GetChatView();
            const std::u16string nick(g_GlobalData.CurrentUser.nickName);
            const std::u16string sender = nick + u"(20000001):\r\n";

            // A small horn: the exact record, the others hear it, the
            // result closes the dialog and costs 500.
            const LONG balance = g_GlobalData.CurrentUser.dotMoney;
            ASSERT_TRUE(room.Horns().ShowDialog(1, 0) >= 0);
            CDialogHorn* dialog = room.Horns().Dialog();
            ASSERT_NE(dialog, nullptr);
            const COLORREF colour = dialog->GetHornColor();
            Send(*dialog, u"大家好");
            const std::string small = HornRecord(colour, sender + u"大家好");
            ASSERT_TRUE(apptest::PumpUntil([&] { return !RequestsOf(server, kHornSub).empty(); }));
            const std::string sent = RequestsOf(server, kHornSub)[0];
            ASSERT_GE(sent.size(), 1120u);
            EXPECT_EQ(fake::Get32(sent, 16 + 4), 3);
            EXPECT_EQ(sent.substr(16 + 80, small.size()), small);
            EXPECT_EQ(sent.substr(16 + 80 + small.size(), 1024 - small.size()), std::string(1024 - small.size(), '\0'));
            EXPECT_TRUE(HeardHorn(tester2, 3, small));
            EXPECT_TRUE(HeardHorn(elsewhere, 3, small));
            EXPECT_TRUE(apptest::PumpUntil([&] { return room.Horns().Dialog() == nullptr; }));
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, balance - 500);

            // A big horn, which a system manager may send.
            room.Horns().ShowDialog(1, 0);
            dialog = room.Horns().Dialog();
            EXPECT_TRUE(dialog->GetDlgItem(IDC_HORN_BIG)->IsWindowVisible());
            Send(*dialog, u"今晚八点有活动", IDC_HORN_BIG);
            const std::string big = HornRecord(colour, sender + u"今晚八点有活动");
            EXPECT_TRUE(HeardHorn(elsewhere, 5, big));
            EXPECT_TRUE(HeardHorn(tester2, 5, big));
            EXPECT_TRUE(apptest::PumpUntil([&] { return room.Horns().Dialog() == nullptr; }));

            // Refused: the balance line, and the dialog may send again.
            server.FailNextHorn();
            room.Horns().ShowDialog(1, 0);
            dialog = room.Horns().Dialog();
            Send(*dialog, u"再来一条");
            EXPECT_FALSE(Live(*dialog));
            EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(chat, u"您的账户余额不足，请及时充值!"); }));
            EXPECT_EQ(room.Horns().Dialog(), dialog);
            EXPECT_TRUE(Live(*dialog));
            EXPECT_FALSE(dialog->IsReplyTimerRunning());
            dialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return room.Horns().Dialog() == nullptr; }));

            // Horn props from the package go as JSON, each answered by the
            // package-prop result, which closes the dialog.
            const std::string nick8 = WideToUtf8(nick);
            const std::string partner = std::to_string(g_GlobalData.GetPartnerId());
            room.Horns().SetNewDialog(1);
            room.Horns().ShowDialog(1, 1);
            Send(*room.Horns().Dialog(), u"包裹喇叭");
            ASSERT_TRUE(apptest::PumpUntil([&] { return !RequestsOf(server, kPackageHornSub).empty(); }));
            EXPECT_EQ(RequestsOf(server, kPackageHornSub)[0],
                      "{\n    \"userid\": 20000001,\n    \"packageid\": 1059,\n    \"packagenum\": 1,\n    \"parterid\": " +
                          partner + ",\n    \"roomid\": 10001,\n    \"sendflag\": 1,\n    \"color\": " +
                          std::to_string(colour) + ",\n    \"srcname\": \"" + nick8 + "\",\n    \"content\": \"" + nick8 +
                          "(20000001):\\r\\n包裹喇叭\"\n}" + std::string(1, '\0'));
            EXPECT_TRUE(apptest::PumpUntil([&] { return room.Horns().Dialog() == nullptr; }));
            room.Horns().ShowDialog(1, 2);
            dialog = room.Horns().Dialog();
            EXPECT_EQ(dialog->GetHornKind(), 12);
            Send(*dialog, u"飞屏");
            ASSERT_TRUE(apptest::PumpUntil([&] { return !RequestsOf(server, kPackageFlyScreenSub).empty(); }));
            const std::string fly = RequestsOf(server, kPackageFlyScreenSub)[0];
            EXPECT_EQ(fly.rfind("{\n    \"userid\": 20000001,\n    \"packageid\": 1060,\n    \"packagenum\": 1,\n    \"parterid\": " +
                                    partner + ",\n    \"roomid\": 10001,\n    \"sendflag\": 1,\n    \"srcname\": \"" + nick8 +
                                    "\",\n    \"content\": \"10001房间" + nick8 + "(20000001):飞屏 (",
                                0),
                      0u)
                << fly;
            EXPECT_TRUE(apptest::PumpUntil([&] { return room.Horns().Dialog() == nullptr; }));
            room.Horns().SetNewDialog(0);

            // The timed notice: every member's chat shows it, the user's
            // again after its pane was emptied.
            uitest::NextModal<CDialogRoomMsg> editor([](CDialogRoomMsg& d) {
                ChildWindow<CChatRichEdit>(d, IDC_ROOM_MSG_TEXT1).SetWindowText(u"充值满百送VIP");
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            room.SendMessage(WM_COMMAND, RoomMenuId::RechargeNotice, 0);
            EXPECT_TRUE(editor.Ran());
            EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(chat, u"充值满百送VIP"); }));
            EXPECT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                return c.slot == "OnBroadcast" && c.bytes.find(Utf16Bytes(u"充值满百送VIP")) != std::string::npos;
            }));
            room.Lines().ResetChatPanes();
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(PrivatePaneOf(chat)).Find(u"充值满百送VIP") >= 0; }))
                << "public: " << WideToUtf8(PageText(PublicPaneOf(chat)).GetString())
                << "\nprivate: " << WideToUtf8(PageText(PrivatePaneOf(chat)).GetString());

            room.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
