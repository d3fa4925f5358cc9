// Entering rooms end to end: the fake hall lists rooms on a fake room
// server; the client enters them from the hall's message, a web command of
// another process, or the hall's text reply, and shows the room server's
// refusals, asks for a room's password and leaves by the close box.
#include "app_harness.h"
#include "sample_world.h"
#include "player_dlg.h"

#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "dialog_password.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "hall_messages.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "dialog_room_full.h"
#include "game_screen_dlg.h"
#include "std_room_dlg.h"
#include "top_screen_dlg.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <future>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kOpenRoom = 10001, kFullRoom = 10006, kLockedRoom = 10007, kGameRoom = 10008, kUnlistedRoom = 10009,
                  kTesterId = 20000001;

struct RoomCase {
    int32_t roomId;
    int32_t code; // what the room server answers
    const char16_t* text;
};
const RoomCase kRefusals[] = {{10002, 4122, u"需要门票才能进入！"},
                              {10003, 4113, u"你刚刚被请出该房间，20分钟内不能重新进入！"},
                              {10004, 4118, u"你被添加进房间黑名单了！"},
                              {10005, -1009, u"你被封IP了！"}};

// Rooms of another partner site (9) unless told: the client enters none of them by itself.
fake::FakeRoom Room(int32_t id, const char* name, const fake::FakeRoomServer& server, int32_t partner = 9)
{
    return apptest::ListedRoom(id, name, server, partner);
}

// A room server on the hall's loopback address with the rooms above; the
// hall lists all but the unlisted one, which only its text query knows.
class RoomWorld {
public:
    explicit RoomWorld(AppHarness& app, int32_t openRoomPartner = 9)
        : m_server(fake::FakeRoomServer::Options{app.host(), 0})
    {
        started = m_server.Start();
        fake::RoomListScript list;
        list.rooms.push_back(Room(kOpenRoom, "测试房间一", m_server, openRoomPartner));
        for (const RoomCase& c : kRefusals) {
            list.rooms.push_back(Room(c.roomId, "房间", m_server));
            m_server.SetEnterResult(c.roomId, c.code);
        }
        list.rooms.push_back(Room(kLockedRoom, "上锁的房间", m_server));
        list.rooms.push_back(Room(kFullRoom, "满员的房间", m_server));
        m_server.SetEnterResult(kFullRoom, 4100);
        fake::FakeRoom game = Room(kGameRoom, "游戏房间", m_server);
        game.roomKind = 10;
        list.rooms.push_back(game);
        m_server.SetRoomPassword(kLockedRoom, "DCBB2B7AD8888E3C"); // "abc" as the client enciphers it
        app.hall().streams().SetRoomList(list);
        app.hall().SetTextQueryRooms({Room(kUnlistedRoom, "未列出的房间", m_server)});
    }
    fake::FakeRoomServer& server() { return m_server; }
    bool started = false;

private:
    fake::FakeRoomServer m_server;
};

void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }));
    ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.FindRoom(kOpenRoom) != nullptr; }));
}

bool IsMember(fake::FakeRoomServer& server, int32_t roomId)
{
    std::vector<int32_t> members = server.Members(roomId);
    return std::find(members.begin(), members.end(), kTesterId) != members.end();
}

// In the room: its window maximised with the room's name, the hall minimised.
void ExpectInRoom(CMainFrameDlg& main, fake::FakeRoomServer& server, int32_t roomId)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() && main.IsIconic(); }));
    CPlayerDlg* room = main.GetRoomWindow();
    EXPECT_TRUE(room->IsZoomed());
    EXPECT_EQ(room->GetConnection().GetRoomId(), roomId);
    EXPECT_TRUE(server.WaitMembers(roomId, 1, apptest::ScenarioTimeLeftMs()));
    EXPECT_TRUE(IsMember(server, roomId));
}

// The close box leaves the room and deletes its window; the hall comes back.
void LeaveByCloseBox(CMainFrameDlg& main, fake::FakeRoomServer& server, int32_t roomId)
{
    main.GetRoomWindow()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr && !main.IsIconic(); }));
    EXPECT_TRUE(apptest::PumpUntil([&] { return !IsMember(server, roomId); }));
}

} // namespace

TEST(LanmoorRoomEntry, AfterLoginTheClientEntersARoomOfItsPartnerByItself)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        RoomWorld world(app, 1); // the open room is the only one of the client's partner (builder 1)
        ASSERT_TRUE(world.started);
        unsigned draws = 0;
        CMainFrameDlg::SetRoomRandomSource([&draws] { return draws++ == 0 ? 99u : 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ExpectInRoom(main, world.server(), kOpenRoom);
            EXPECT_EQ(draws, 2u);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorRoomEntry, EntersAListedRoomAndShowsTheRefusalsOfOthers)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        RoomWorld world(app);
        ASSERT_TRUE(world.started);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kOpenRoom, 0);
            ExpectInRoom(main, world.server(), kOpenRoom);
            EXPECT_EQ(WideToUtf8(main.GetRoomWindow()->GetRoomName().GetString()), "测试房间一");
            EXPECT_NE(dynamic_cast<CStdRoomDlg*>(main.GetRoomWindow()), nullptr);
            // A room of another kind replaces the window with one of its own.
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kGameRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return dynamic_cast<CGameScreenDlg*>(main.GetRoomWindow()) != nullptr; }));
            ExpectInRoom(main, world.server(), kGameRoom);
            LeaveByCloseBox(main, world.server(), kGameRoom);

            // A full room shows its page and leaves no window.
            {
                CString title;
                uitest::NextModal<CDialogRoomFull> full([&](CDialogRoomFull& page) {
                    title = page.GetTitleText();
                    page.EndDialog(IDOK);
                });
                main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kFullRoom, 0);
                ASSERT_TRUE(apptest::PumpUntil([&] { return full.Ran(); }));
                EXPECT_EQ(WideToUtf8(title.GetString()), "提示");
                EXPECT_EQ(main.GetRoomWindow(), nullptr);
            }
            // A layout setting no window has opens none.
            g_GlobalData.ROOMMODE = 3;
            main.SendMessage(WM_EXTERNAL_ENTER_ROOM, kOpenRoom, 0);
            EXPECT_EQ(main.GetRoomWindow(), nullptr);
            // The top-screen setting opens an ordinary room in the top-screen window.
            g_GlobalData.ROOMMODE = 1;
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kOpenRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return dynamic_cast<CTopScreenDlg*>(main.GetRoomWindow()) != nullptr; }));
            ExpectInRoom(main, world.server(), kOpenRoom);
            LeaveByCloseBox(main, world.server(), kOpenRoom);
            g_GlobalData.ROOMMODE = 0;

            for (const RoomCase& c : kRefusals) {
                SCOPED_TRACE(c.code);
                CString shown;
                uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& box) {
                    shown = box.GetText();
                    box.EndDialog(IDOK);
                });
                main.PostMessage(WM_EXTERNAL_ENTER_ROOM, static_cast<WPARAM>(c.roomId), 0);
                ASSERT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
                EXPECT_EQ(WideToUtf8(shown.GetString()), WideToUtf8(c.text));
                EXPECT_EQ(main.GetRoomWindow(), nullptr);
            }
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorRoomEntry, ALockedRoomAsksUntilTheServerTakesThePassword)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        RoomWorld world(app);
        ASSERT_TRUE(world.started);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            auto type = [](const char16_t* password) {
                return [password](CDialogPassword& ask) {
                    ask.GetDlgItem(IDC_PASSWORD_EDIT)->SetWindowText(password);
                    ask.SendMessage(WM_COMMAND, IDOK, 0);
                };
            };
            {
                // Cancelling the question leaves no room window.
                uitest::NextModal<CDialogPassword> cancel([](CDialogPassword& ask) { ask.EndDialog(IDCANCEL); });
                main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kLockedRoom, 0);
                ASSERT_TRUE(apptest::PumpUntil([&] { return cancel.Ran(); }));
                EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            }
            uitest::NextModal<CDialogPassword> wrong(type(u"abd"));
            uitest::NextModal<CDialogPassword> right(type(u"abc"));
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kLockedRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return right.Ran(); }));
            EXPECT_TRUE(wrong.Ran());
            ExpectInRoom(main, world.server(), kLockedRoom);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorRoomEntry, WebCommandsOfAnotherProgramEnterRooms)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        RoomWorld world(app);
        ASSERT_TRUE(world.started);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            // The tool's answer line ("TRUE", "FALSE"), from a thread so the
            // client's window keeps being served. The client answers once the
            // entry is through, which a busy machine slows: the tool waits
            // what is left of the scenario's deadline.
            auto send = [](const std::string& code, const std::string& text) {
                const std::string waitMs = std::to_string(std::max(apptest::ScenarioTimeLeftMs(), 1));
                return std::async(std::launch::async, [=] {
                    std::string command =
                        std::string(OSTREL_SEND_WEB_COMMAND) + " " + code + " '" + text + "' " + waitMs;
                    std::string answer;
                    if (FILE* out = ::popen(command.c_str(), "r")) {
                        char line[64] = {};
                        while (std::fgets(line, sizeof line, out))
                            answer += line;
                        ::pclose(out);
                    }
                    return answer;
                });
            };
            // 12001 is not a web command: the window answers FALSE.
            auto refused = send("12001", "zwlive://EnterRoom/?roomid=10001");
            ASSERT_TRUE(apptest::PumpUntil([&] { return refused.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            EXPECT_EQ(refused.get(), "FALSE\n");
            EXPECT_EQ(main.GetRoomWindow(), nullptr);

            auto link = send("12000", "zwlive://EnterRoom/?roomid=10001");
            ExpectInRoom(main, world.server(), kOpenRoom);
            LeaveByCloseBox(main, world.server(), kOpenRoom);
            ASSERT_TRUE(apptest::PumpUntil([&] { return link.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            EXPECT_EQ(link.get(), "TRUE\n");

            // A game room's link names its game: the game-screen window takes it.
            auto game = send("12000", "zwlive://EnterRoom/?roomid=10008&roomtype=10&gameid=1&gamename=掷骰子");
            ASSERT_TRUE(apptest::PumpUntil([&] { return dynamic_cast<CGameScreenDlg*>(main.GetRoomWindow()) != nullptr; }));
            ExpectInRoom(main, world.server(), kGameRoom);
            {
                auto* screen = dynamic_cast<CGameScreenDlg*>(main.GetRoomWindow());
                ASSERT_NE(screen, nullptr);
                EXPECT_EQ(screen->GetCurrentGameId(), 1);
                EXPECT_EQ(WideToUtf8(screen->GetCurrentGameName().GetString()), "掷骰子");
            }
            LeaveByCloseBox(main, world.server(), kGameRoom);
            ASSERT_TRUE(apptest::PumpUntil([&] { return game.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            EXPECT_EQ(game.get(), "TRUE\n");

            // A room the hall did not list is asked of the hall, whatever
            // address the link names (one the hall never announced: the
            // harness's own address is drawn per process).
            const std::string elsewhere = app.host() == "127.0.0.99" ? "127.0.0.98" : "127.0.0.99";
            auto unlisted = send("12009", "zwlive://EnterRoom/?roomid=10009&ip=" + elsewhere + "&port=1");
            ExpectInRoom(main, world.server(), kUnlistedRoom);
            ASSERT_TRUE(apptest::PumpUntil([&] { return unlisted.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
