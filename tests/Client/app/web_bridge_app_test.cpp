// The web-page bridge in the running client: a community page in one of its
// browser views drives the main window through the bridge's object; a page
// from a host outside the community's web links gets nothing through.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "fake_room_server.h"
#include "player_dlg.h"
#include "html_ctrl.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "profile.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_site.h"
#include "web_view.h"

#include <gtest/gtest.h>

#include <memory>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int kWaitMs = 30000;

const char kCommunityPage[] = R"(<html><body>
<object id="bridge" classid="clsid:5B1E7C42-9A3D-4F06-B8E1-2D7C4A90F315"></object>
<script>
  new ActiveXObject("Skelder.ExeClient").EnterRoom(12, 3456, "127.0.0.1", 8);
  document.getElementById("bridge").OpenUrl("http://127.0.0.1/a", 18, 0);
</script></body></html>)";

const char kOutsidePage[] = R"(<html><body><script>
  var client = new ActiveXObject("Skelder.ExeClient");
  client.EnterRoom(1, 4567, "127.0.0.1", 9);
  client.NotifyClient("zwlive://userlogin?name=61&pass=61", 33);
</script></body></html>)";

CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

} // namespace

TEST(LanmoorWebBridge, ACommunityPageEntersARoomAndAnOutsidePageGetsNothingThrough)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge();
        app.RecordOpenedPages();
        ASSERT_TRUE(app.Start());
        fake::WebSite community(app.host(), 0);
        // A loopback address no web link of the program folder names.
        fake::WebSite outside(app.host() == "127.0.0.250" ? "127.0.0.251" : "127.0.0.250", 0);
        ASSERT_TRUE(community.listening() && outside.listening());
        // The room the page names, listed by the hall on a room server of its own.
        fake::FakeRoomServer rooms(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(rooms.Start());
        fake::FakeRoom room;
        room.roomId = 3456;
        room.name = "网页房间";
        room.address = rooms.address();
        room.port = rooms.port();
        room.roomKind = 1;
        room.partnerId = 9;
        fake::RoomListScript list;
        list.rooms.push_back(room);
        app.hall().streams().SetRoomList(list);
        community.Put("/bridge.html", kCommunityPage, "text/html");
        outside.Put("/bridge.html", kOutsidePage, "text/html");
        WritePrivateProfileStringW(u"OTHERS", u"PeldraLink", Wide(community.baseUrl() + "/hall/index.html"),
                                   Wide(app.programFolder() + "diy.ini"));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }, kWaitMs));
            CDialogLogin* login = main.GetLoginDialog();
            login->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
            login->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
            login->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }, kWaitMs));
            ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.FindRoom(3456) != nullptr; }, kWaitMs));
            // Every call that reaches the client, before the client's own checks.
            std::vector<web::PageControlCall> calls;
            const web::PageControlHandler client = web::CurrentPageControlHandler();
            ASSERT_TRUE(client);
            web::SetPageControlHandler([&](const web::PageControlCall& call) {
                calls.push_back(call);
                client(call);
            });
            // Whatever the room entry says of a room the hall does not know.
            uitest::NextModal<CDialogMsgBox> answer([](CDialogMsgBox& box) { box.EndDialog(IDOK); });

            CHtmlCtrl view;
            ASSERT_TRUE(view.CreateAt(&main, RECT{0, 0, 400, 300}, 4242));
            view.Navigate(Wide(outside.baseUrl() + "/bridge.html"));
            ASSERT_TRUE(uitest::PumpUntil([&] { return calls.size() >= 2; }, kWaitMs));
            EXPECT_EQ(calls[0].method, u"EnterRoom");
            EXPECT_EQ(main.GetRoomWindow(), nullptr);

            view.Navigate(Wide(community.baseUrl() + "/bridge.html"));
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetRoomWindow() != nullptr; }, kWaitMs));
            EXPECT_EQ(main.GetRoomWindow()->GetConnection().GetRoomId(), 3456);
            EXPECT_TRUE(rooms.WaitMembers(3456, 1, kWaitMs));
            EXPECT_TRUE(uitest::PumpUntil([&] { return !app.OpenedPages().empty(); }, kWaitMs));
            EXPECT_EQ(app.OpenedPages(), "zwlive://OpenWeb/?url=687474703a2f2f3132372e302e302e312f61\n");
            view.DestroyWindow();
            web::SetPageControlHandler(client);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
