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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/wait.h>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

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

// The hall's room list: one room on a room server of its own.
void ListRoom(AppHarness& app, fake::FakeRoomServer& rooms, int32_t roomId)
{
    fake::FakeRoom room;
    room.roomId = roomId;
    room.name = "网页房间";
    room.address = rooms.address();
    room.port = rooms.port();
    room.roomKind = 1;
    room.partnerId = 9;
    fake::RoomListScript list;
    list.rooms.push_back(room);
    app.hall().streams().SetRoomList(list);
}

void LogIn(CMainFrameDlg& main, int32_t listedRoom)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* login = main.GetLoginDialog();
    login->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    login->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    login->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }));
    ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.FindRoom(listedRoom) != nullptr; }));
}

struct Ran {
    int exit;
    std::string out;
};

// A command's exit code and output, from a thread so the client's window
// keeps being served meanwhile.
std::future<Ran> RunCommand(const std::string& command)
{
    return std::async(std::launch::async, [command] {
        Ran ran{-1, {}};
        if (FILE* out = ::popen((command + " 2>/dev/null").c_str(), "r")) {
            char line[256] = {};
            while (std::fgets(line, sizeof line, out))
                ran.out += line;
            int status = ::pclose(out);
            ran.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return ran;
    });
}

bool Ready(std::future<Ran>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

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
        ListRoom(app, rooms, 3456);
        community.Put("/bridge.html", kCommunityPage, "text/html");
        outside.Put("/bridge.html", kOutsidePage, "text/html");
        WritePrivateProfileStringW(u"OTHERS", u"PeldraLink", Wide(community.baseUrl() + "/hall/index.html"),
                                   Wide(app.programFolder() + "diy.ini"));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, 3456);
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
            ASSERT_TRUE(apptest::PumpUntil([&] { return calls.size() >= 2; }));
            EXPECT_EQ(calls[0].method, u"EnterRoom");
            EXPECT_EQ(main.GetRoomWindow(), nullptr);

            view.Navigate(Wide(community.baseUrl() + "/bridge.html"));
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() != nullptr; }));
            EXPECT_EQ(main.GetRoomWindow()->GetConnection().GetRoomId(), 3456);
            EXPECT_TRUE(rooms.WaitMembers(3456, 1, apptest::ScenarioTimeLeftMs()));
            EXPECT_TRUE(apptest::PumpUntil([&] { return !app.OpenedPages().empty(); }));
            EXPECT_EQ(app.OpenedPages(), "zwlive://OpenWeb/?url=687474703a2f2f3132372e302e302e312f61\n");
            view.DestroyWindow();
            web::SetPageControlHandler(client);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// The desktop's own opener, in a display (xvfb-run gives one), with the
// installation's desktop entry as a package puts it in the system folders
// (and its trigger indexes it): a room link goes through the installed
// launcher and link helper to the client and enters the room; a link that
// needs a page's origin does nothing; and the client's run leaves the user's
// own desktop files alone.
TEST(LanmoorWebBridge, TheDesktopsOpenerHandsZwliveLinksToTheClient)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display: run under xvfb-run (CTest does, as LanmoorWebBridge.DesktopLinksUnderXvfb)";
    if (std::system("command -v xdg-open >/dev/null && command -v xdg-mime >/dev/null && "
                    "command -v update-desktop-database >/dev/null") != 0)
        GTEST_SKIP() << "xdg-open, xdg-mime or update-desktop-database is missing: scripts/install-deps installs "
                        "xdg-utils and desktop-file-utils";
    EXPECT_TRUE(RunInChild([] {
        // The plain opener, whatever desktop the test runs in.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "MATE_DESKTOP_SESSION_ID", "BROWSER"})
            ::unsetenv(name);
        AppHarness app;
        app.InstallWebBridge();
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer rooms(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(rooms.Start());
        ListRoom(app, rooms, 3456);
        const std::string prefix = app.InstallIntoPrefix();
        ASSERT_FALSE(prefix.empty());
        ::setenv("XDG_DATA_DIRS", (prefix + "share").c_str(), 1);
        ASSERT_EQ(std::system(("update-desktop-database '" + prefix + "share/applications'").c_str()), 0);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, 3456);
            auto handler = RunCommand("xdg-mime query default x-scheme-handler/zwlive");
            ASSERT_TRUE(apptest::PumpUntil([&] { return Ready(handler); }));
            EXPECT_EQ(handler.get().out, "lanmoor.desktop\n");

            auto refused = RunCommand("xdg-open 'zwlive://userlogin?name=61'");
            ASSERT_TRUE(apptest::PumpUntil([&] { return Ready(refused); }));
            EXPECT_NE(refused.get().exit, 0);
            EXPECT_EQ(main.GetRoomWindow(), nullptr);

            auto link = RunCommand("xdg-open 'zwlive://EnterRoom/?chnlid=1&roomid=3456&ip=127.0.0.1'");
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() != nullptr; }));
            EXPECT_EQ(main.GetRoomWindow()->GetConnection().GetRoomId(), 3456);
            EXPECT_TRUE(rooms.WaitMembers(3456, 1, apptest::ScenarioTimeLeftMs()));
            ASSERT_TRUE(apptest::PumpUntil([&] { return Ready(link); }));
            EXPECT_EQ(link.get().exit, 0);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
        EXPECT_FALSE(std::filesystem::exists(app.DataFolder() + "applications"));
        EXPECT_FALSE(std::filesystem::exists(app.ConfigFolder() + "mimeapps.list"));
    }));
}
