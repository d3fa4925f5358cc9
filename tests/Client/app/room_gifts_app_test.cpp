// Gifts end to end: the room's catalogue update fetches the new gifts'
// pictures from the resource host; the user gives a second member a gift
// through the room connection, the fake server settles it for the room, the
// user's chat shows it and his balance falls; a gift he cannot pay comes
// back as the balance notice. Two clients in one room: a gift clicked in the
// gift bar for the user picked in the list, and a package prop, reach the
// server as their exact bytes; both clients' chats and marquees show it.
#include "app_harness.h"
#include "player_dlg.h"
#include "page_text.h"
#include "paths.h"

#include "chat_view.h"
#include "fake_room_server.h"
#include "format_text.h"
#include "gift_request.h"
#include "gift_resources.h"
#include "global_data.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "profile.h"
#include "room_client.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "package_list_wnd.h"
#include "stage_bar.h"
#include "stage_list_wnd.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_site.h"
#include "wire_bytes.h"
#include "wnd_msg_bar.h"
#include "user_list_view.h"
#include "wnd_user_bar.h"
#include "chat_view_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002;

// The script's answer comes back through a callback, so messages are pumped until done is set;
// returning straight after Evaluate could hand back an empty text. A page without a body answers
// with an empty string, which callers see as the text not being there yet.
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

// A line may land in either pane, so both are searched. Find gives the position of the match, and
// 0 is a hit at the very start, hence the comparison with >= 0.
bool ChatShows(CChatView& chat, const char16_t* text)
{
    return PageText(PublicPaneOf(chat)).Find(text) >= 0 || PageText(PrivatePaneOf(chat)).Find(text) >= 0;
}

// Goes straight to the room connection without the gift bar, so prop and count need not match a
// page on show. The money field carries the client's balance at the moment of the call, before
// this gift is settled. Callers take 1 as sent; whether the server accepts the gift shows only
// later, in the chat and the balance.
LONG SendGift(CPlayerDlg& room, LONG propId, LONG count)
{
    GiftRequestFields fields;
    fields.senderId = kTesterId;
    fields.receiverId = kTester2Id;
    fields.propId = propId;
    fields.count = count;
    fields.money = g_GlobalData.CurrentUser.dotMoney;
    fields.names = {u"tester", u"tester2", u""};
    GiftRequestBytes request = BuildGiftRequest(fields);
    return room.GetConnection().SendGift(request.data(), 0);
}

} // namespace

// The user's client runs against three local servers: the hall, the room server and a resource
// site for the gift pictures. The second member is a bare RoomClient whose sink records what the
// room server tells him, so the test can read the notice's bytes as well as the user's own window.
TEST(LanmoorRoomGifts, TheCatalogueUpdatesAndAGiftToAnotherMemberIsSettled)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server);
        fake::WebSite resources;
        ASSERT_TRUE(resources.listening());
        fake::PublishResources(resources, fake::SamplePropCatalogue(), {});
        // These settings lead the client to the local resource site, whose port is known only once
        // it listens. They have to be in place before RunClient starts the client.
        app.WriteSetting("diy.ini", u"OTHERS", u"FtpAddrNew", "127.0.0.1");
        app.WriteSetting("diy.ini", u"OTHERS", u"ResourcePort", std::to_string(resources.port()));
        app.WriteSetting("StageBar_Version.ini", u"StageUpdate", u"Version", "0"); // whatever the build's folder holds
        RoomClient tester2(kTester2Id, u"tester2");
        ASSERT_TRUE(tester2.Enter(server, kRoom));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
            // PostMessage only queues the request to enter, and the window can exist before its
            // connection has joined the room. Waiting for the room id and the chat view keeps the
            // references taken below from being formed too early.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView();
            }));
            CPlayerDlg& room = *main.GetRoomWindow();
            CChatView& chat = *room.GetChatView();

            // The server's catalogue is newer than the program's: its quick
            // gifts' pictures come and its version is stored.
            const CString versions = CString(Utf8ToWide(app.programFolder() + "StageBar_Version.ini"));
            // The file is read again on each pass until the catalogue's version appears in it. The
            // picture and stage1.xml checks that follow read once without waiting, so they rely on
            // the version being stored after the downloads.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                return GetPrivateProfileIntW(u"StageUpdate", u"Version", 0, versions) ==
                       static_cast<UINT>(fake::SamplePropCatalogue().version);
            }));
            EXPECT_FALSE(app.ReadFile("Item/1002_6.png").empty());
            EXPECT_EQ(resources.Requests("/gift/Qz/2001_6.png"), 0) << "the program's own gifts are unchanged";
            EXPECT_NE(app.ReadFile("Item/stage1.xml").find("ID=\"1012\""), std::string::npos);
            PropInfo lollipop{};
            EXPECT_EQ(room.Catalogue().GetPropInfo(1002, lollipop), 1);

            // Nine roses for tester2: the room hears of them, the sender pays.
            ASSERT_TRUE(apptest::PumpUntil([&] { return room.Users().FindUser(kTester2Id) != nullptr; }));
            // A rose costs its sender 100 and is worth 50 to its receiver: nine take 900 from the
            // user, while the notice carries 450. The test waits until tester2 is in the user's
            // own list before it sends.
            ASSERT_EQ(SendGift(room, 2001, 9), 1);
            EXPECT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                // The size check comes first because the reads below reach byte 31 of the notice;
                // a shorter or different call is passed over and the wait goes on. The fields are
                // copied out with memcpy since the bytes of a string need not be aligned for a
                // LONG.
                if (c.slot != "OnGiftNotify" || c.bytes.size() < 68)
                    return false;
                LONG receiver = 0, prop = 0, value = 0;
                std::memcpy(&receiver, c.bytes.data() + 8, 4);
                std::memcpy(&prop, c.bytes.data() + 12, 4);
                std::memcpy(&value, c.bytes.data() + 28, 4);
                return receiver == kTester2Id && prop == 2001 && value == 9 * 50;
            }));
            // The client's figure changes only when the server's answer has been handled, so it is
            // waited for. By then the server has settled the gift, and its own balance can be
            // compared at once.
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return g_GlobalData.CurrentUser.dotMoney ==
                       static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance - 9 * 100);
            }));
            EXPECT_EQ(server.Balance(kTesterId), fake::FakeRoomServer::kDefaultBalance - 9 * 100);
            EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(chat, u"玫瑰"); }));

            // More sports cars than the balance pays for.
            ASSERT_EQ(SendGift(room, 2005, 50), 1);
            // SendGift still gives 1 for this gift, because the refusal is the server's answer and
            // not a failure to send. The balance must stay at the default less the 900 for the
            // roses.
            EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(chat, u"您的账户余额不足，请及时充值!"); }));
            EXPECT_EQ(server.Balance(kTesterId), fake::FakeRoomServer::kDefaultBalance - 9 * 100);

            room.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

namespace {

// The two clients tell each other how far they got by marker files.
struct Markers {
    // The folder is joined to a marker's name with nothing between them, so it has to end in a
    // separator. Files serve here because the clients are separate processes and share no
    // variables.
    std::string folder;
    void Set(const char* name, const std::string& text = "1") const { std::ofstream(folder + name) << text; }
    bool WaitFor(const char* name) const
    {
        // Pumping while waiting keeps this client's windows and connection working, so gifts and
        // chat lines still arrive in the meantime. Only the file's existence is tested, not that
        // its text is complete.
        return apptest::PumpUntil([&] { return std::filesystem::exists(folder + name); });
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(folder + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Gives null when the login fails or the room's bars do not come up. The result of the wait is not
// used: the window is fetched again afterwards and checked, so a wait that ran out ends in null
// and the caller's ASSERT stops the scenario.
CPlayerDlg* EnterRoom(CMainFrameDlg& main, const char16_t* account)
{
    if (!apptest::LogInUntilListed(main, account, kRoom))
        return nullptr;
    main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
    apptest::PumpUntil([&] {
        CPlayerDlg* room = main.GetRoomWindow();
        return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() && room->GetUserBar() &&
               room->GetGiftBar() && room->GetMsgBar();
    });
    CPlayerDlg* room = main.GetRoomWindow();
    return room && room->GetGiftBar() && room->GetMsgBar() ? room : nullptr;
}

bool Lists(CPlayerDlg& room, int32_t userId)
{
    const std::vector<RoomUserRecord> users = room.GetUserBar()->Users();
    return std::any_of(users.begin(), users.end(), [&](const RoomUserRecord& u) { return u.userId == userId; });
}

// Looks only at the latest text of the marquee, so a later item would hide an earlier one. The
// text is markup, which is why a test can also search it for a picture's tag.
bool MarqueeShows(CPlayerDlg& room, const char16_t* text) { return room.GetMsgBar()->Model().LastText().Find(text) >= 0; }

// A click on the picture of a page's cell, whichever look the bar has.
void ClickCell(CPropListWnd* page, int index)
{
    // The page is probed every 2 pixels for a point that lies in the wanted cell together with the
    // point 10 pixels right and below. The click goes to that second point, which is inside the
    // cell and not on its edge. Asking CellAt keeps the helper free of any fixed cell size.
    CRect client;
    page->GetClientRect(&client);
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2)
            if (page->CellAt(CPoint(x, y)) == index && page->CellAt(CPoint(x + 10, y + 10)) == index) {
                uitest::Click(page, CPoint(x + 10, y + 10));
                return;
            }
    ADD_FAILURE() << "no cell " << index << " on the page";
}

// One client in a child process of its own.
pid_t StartClient(const fake::FakeRoomServer& server, const fake::FakeAccount* extra,
                  const std::function<void(CMainFrameDlg&)>& scenario)
{
    // Output still buffered at the fork would be copied into the child and written twice, so it is
    // flushed first. The parent gets the child's id at once and goes on; the child never returns
    // from this function. It works on a copy of the parent's memory, so what the real server
    // records can be read only in the parent.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    {
        // The inner block ends the harness and the community site before the process leaves, since
        // _exit runs no destructors. Each client has a hall of its own, so an account the harness
        // lacks is added here, before the client starts.
        AppHarness app;
        if (!app.Start())
            ::_exit(2);
        if (extra)
            app.hall().AddAccount(*extra);
        auto web = apptest::StartCommunity(app, &server);
        app.RunClient({}, scenario);
    }
    // _exit does not flush stdio, so failure messages would be lost without this. It also skips
    // the destructors of objects copied from the parent, such as the temporary folder and the
    // server, which still belong to the parent. A failed check in the child is unknown to the
    // parent's test, so the exit code carries it.
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Blocks until the child ends, and is true only for a normal exit with code 0. A client killed by
// a signal fails WIFEXITED, and one whose harness did not start left with code 2.
bool Passed(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The gift request as the layout gives it: a 44-byte head (its size, the
// name block's length, sender, receiver, prop, count, the sender's dot
// money, the tally's sent value, the room) and the two names, each a byte
// length and UTF-16 text.
std::string ExpectedGiftRequest(int32_t propId, int32_t count, int32_t money, const std::u16string& sender,
                                const std::u16string& receiver)
{
    // The length in front of each name counts bytes, not characters: "tester" gives 12 and
    // "tester2" 14, so the block is 4 + 12 + 4 + 14 = 34 bytes and the whole request 78.
    std::string names;
    for (const std::u16string* name : {&sender, &receiver}) {
        names += fake::Le32(static_cast<int32_t>(name->size() * 2));
        for (char16_t c : *name)
            names += fake::Le16(static_cast<uint16_t>(c));
    }
    // The head starts as zeros, and the bytes not written below, 24 to 27 and 32 to 43, are
    // expected to be zero in the client's request too.
    std::string head(44, '\0');
    fake::Put16(head, 0, 44);
    fake::Put16(head, 2, static_cast<uint16_t>(names.size()));
    fake::Put32(head, 4, kTesterId);
    fake::Put32(head, 8, kTester2Id);
    fake::Put32(head, 12, propId);
    fake::Put32(head, 16, count);
    fake::Put32(head, 20, money);
    fake::Put32(head, 28, kRoom);
    return head + names;
}

// The room requests of a sub-command a user sent: their data behind the
// 16-byte request head.
std::vector<std::string> RequestsOf(const fake::FakeRoomServer& server, int32_t userId, std::initializer_list<int32_t> subs)
{
    std::vector<std::string> out;
    // A body shorter than 16 bytes is skipped, because the sub-command is read at offset 12 and
    // the data is cut off from offset 16. The order of receipt is kept, and the tests rely on it
    // when they index the result.
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest)) {
        if (r.userId != userId || r.frame.body.size() < 16)
            continue;
        const int32_t sub = fake::Get32(r.frame.body, 12);
        if (std::find(subs.begin(), subs.end(), sub) != subs.end())
            out.push_back(r.frame.body.substr(16));
    }
    return out;
}

constexpr int32_t kKiss = 2002, kSportsCar = 2005, kBear = 1059;

} // namespace

TEST(LanmoorRoomGifts, AGiftClickedForTheUserPickedReachesBothClientsChatsAndMarquees)
{
    TempFolder folder;
    const Markers markers{folder.path()};
    fake::FakeRoomServer server(fake::FakeRoomServer::Options{"127.0.0.1", 0});
    fake::FurnishSampleRooms(server);
    // The server prices by the sample catalogue the program folder holds,
    // and hands none out, so the pages stay as they are.
    fake::PropCatalogue prices = fake::SamplePropCatalogue();
    prices.version = 0;
    server.SetCatalogue(std::move(prices));
    server.SetGiftEcho(true);
    server.SetPackageCount(kTesterId, kBear, 3);
    // Started before either fork, so both children copy an object that is already running and hand
    // it to StartCommunity. The server goes on serving from the parent while that waits in Passed.
    ASSERT_TRUE(server.Start());

    const pid_t tester = StartClient(server, nullptr, [&](CMainFrameDlg& main) {
        CPlayerDlg* room = EnterRoom(main, u"tester");
        ASSERT_NE(room, nullptr);
        // Two conditions are needed: this client must list tester2 before he can be picked, and
        // tester2's own window must be up before a gift is sent. The marker is set only after his
        // room has opened and lists tester.
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTester2Id); }));
        ASSERT_TRUE(markers.WaitFor("tester2-in"));
        CWndStageBar& bar = *room->GetGiftBar();
        // The balance before the first gift and the partner id exist only in this process, yet the
        // parent needs them to build the expected requests, so they go into the marker's text.
        markers.Set("tester-facts", std::to_string(g_GlobalData.CurrentUser.dotMoney) + " " +
                                        std::to_string(g_GlobalData.GetPartnerId()));

        // tester2 picked in the user list is the gift's receiver.
        CUserListView* list = room->GetUserBar()->List(UserTab::Users);
        // Selecting the row stands for the user's click in the list. The gift bar learns of it
        // through the window's messages, so the receiver is waited for before anything is sent.
        list->SetItemState(list->Rows().RowOf(kTester2Id), LVIS_SELECTED, LVIS_SELECTED);
        ASSERT_TRUE(apptest::PumpUntil([&] { return bar.GetReceiverId() == kTester2Id; }));
        EXPECT_EQ(bar.GetReceiverText(), CString(u"tester2"));

        // Three kisses from the first page.
        CWndStageListEx* page = bar.GetPage(0);
        ASSERT_TRUE(page && (page->GetStyle() & WS_VISIBLE));
        // Four cells are required because the test uses index 1 for the kiss here and index 3 for
        // the sports car further down.
        ASSERT_GE(page->Cells().size(), 4u);
        ASSERT_EQ(page->Cells()[1].propId, kKiss);
        bar.SetCountText(u"3");
        ClickCell(page, 1);
        EXPECT_TRUE(apptest::PumpUntil([&] {
            return g_GlobalData.CurrentUser.dotMoney == static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance - 3 * 200);
        })) << "the balance the server settled";
        EXPECT_TRUE(apptest::PumpUntil([&] { return apptest::ChatText(*room->GetChatView()).Find(u"香吻") >= 0; }));
        EXPECT_TRUE(apptest::PumpUntil([&] { return MarqueeShows(*room, u"香吻"); }));
        EXPECT_TRUE(MarqueeShows(*room, u"tester(20000001)")) << WideToUtf8(room->GetMsgBar()->Model().LastText().str());
        EXPECT_TRUE(MarqueeShows(*room, u"<img src=\"../Item\\2002_1.gif\"")) << "the kiss's own picture, the build drew it";
        // The count falls back to 1 after a gift, so each later gift in this scenario sets its own
        // count first.
        EXPECT_EQ(bar.GetCountText(), CString(u"1"));

        // Two bears from the package page.
        PackageRecord bear{};
        bear.packageId = kBear;
        bear.packageInfo = 50;
        // The lengths are bytes of UTF-16 without the terminator: two characters are 4, one is 2,
        // and the nine of box_1.gif are 18. The zeroed record supplies the terminators.
        std::memcpy(bear.name, u"小熊", 4);
        std::memcpy(bear.context, u"只", 2);
        std::memcpy(bear.picture, u"box_1.gif", 18);
        g_GlobalData.Packages = {bear};
        // Its picture where the hall's downloader leaves it, in the user's
        // layer: the gift box the build draws.
        const std::filesystem::path picture(NativeWritePath(GetAppPath() + u"Package/box_1.gif"));
        std::filesystem::create_directories(picture.parent_path());
        std::filesystem::copy_file(std::string(OSTREL_PROGRAM_DIR) + "Item/DefaultProp.gif", picture,
                                   std::filesystem::copy_options::skip_existing);
        // Three bears are owned here, the same number the server was given with SetPackageCount.
        // The lists must be filled before ReloadPackagePage, which builds the page whose first
        // cell is clicked below.
        g_GlobalData.PropIds = {{kBear, 3}};
        g_GlobalData.SavePackageList(); // as the hall's package list is kept
        bar.ReloadPackagePage();
        bar.SendMessage(WM_COMMAND, CWndStageBar::kPackageTab, 0);
        CWndPackageListEx* package = bar.GetPackagePage();
        ASSERT_TRUE(package && (package->GetStyle() & WS_VISIBLE));
        bar.SetCountText(u"2");
        ClickCell(package, 0);

        // Fifty sports cars are more than is left: the server refuses them
        // (its answer follows the bears' on the one connection).
        bar.SendMessage(WM_COMMAND, CWndStageBar::kFirstTab, 0);
        ASSERT_EQ(page->Cells()[3].propId, kSportsCar);
        bar.SetCountText(u"50");
        ClickCell(page, 3);
        // The refusal is the last answer to come, so once it shows, the bears' line can be checked
        // without a wait. The balance is down by the three kisses alone, 3 * 200 = 600: the bears
        // came from the package and the cars were refused.
        EXPECT_TRUE(apptest::PumpUntil([&] {
            return apptest::ChatText(*room->GetChatView()).Find(u"您的账户余额不足，请及时充值!") >= 0;
        }));
        EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance - 3 * 200));
        EXPECT_GE(apptest::ChatText(*room->GetChatView()).Find(u"您赠送给tester2(20000002)2只小熊"), 0) << "the bears' line";
        if (const char* shots = std::getenv("OSTREL_GIFT_SHOT")) {
            room->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            uitest::PumpFor(1500); // pictures load and the panes paint
            EXPECT_TRUE(uitest::SaveScreenGrab(room, std::string(shots) + "gift_bar.png"));
        }
        markers.Set("tester-done");
        EXPECT_TRUE(markers.WaitFor("tester2-saw"));
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    const fake::FakeAccount second{10002, "tester2", "ostrel123", kTester2Id, "tester2"};
    const pid_t tester2 = StartClient(server, &second, [&](CMainFrameDlg& main) {
        CPlayerDlg* room = EnterRoom(main, u"tester2");
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTesterId); }));
        markers.Set("tester2-in");
        EXPECT_TRUE(apptest::PumpUntil([&] { return apptest::ChatText(*room->GetChatView()).Find(u"香吻") >= 0; }));
        EXPECT_TRUE(apptest::PumpUntil([&] { return MarqueeShows(*room, u"香吻"); }));
        EXPECT_TRUE(MarqueeShows(*room, u"tester2(20000002)")) << WideToUtf8(room->GetMsgBar()->Model().LastText().str());
        // Tester2 stays in the room until the sender is through, because the bears and the refused
        // cars are also addressed to him. His answer marker then lets tester quit.
        ASSERT_TRUE(markers.WaitFor("tester-done"));
        markers.Set("tester2-saw");
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    // Both children are waited for even when the first one failed, so neither is left running.
    // Only after this are the server's records complete and the marker file fully written.
    EXPECT_TRUE(Passed(tester)) << "tester's client";
    EXPECT_TRUE(Passed(tester2)) << "tester2's client";

    int32_t money = 0, partner = 0;
    std::istringstream(markers.Read("tester-facts")) >> money >> partner;
    const std::vector<std::string> gifts = RequestsOf(server, kTesterId, {1, 10});
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0], ExpectedGiftRequest(kKiss, 3, money, u"tester", u"tester2"));
    // The refused gift still reached the server, and its money field must hold the balance after
    // the kisses. This shows that the client builds each request from the settled figure and not
    // from the one it had at login.
    EXPECT_EQ(gifts[1], ExpectedGiftRequest(kSportsCar, 50, static_cast<int32_t>(fake::FakeRoomServer::kDefaultBalance - 600),
                                            u"tester", u"tester2"));
    const std::vector<std::string> packages = RequestsOf(server, kTesterId, {23});
    ASSERT_EQ(packages.size(), 1u);
    // The text is compared byte for byte, so the order of the keys, the indentation and spellings
    // such as "parterid" are all part of what is tested.
    EXPECT_EQ(packages[0], "{\n    \"userid\": 20000001,\n    \"dstuserid\": 20000002,\n    \"packageid\": 1059,\n"
                           "    \"packagenum\": 2,\n    \"parterid\": " + std::to_string(partner) +
                               ",\n    \"roomid\": 10001,\n    \"sendflag\": 1,\n    \"srcname\": \"tester\",\n"
                               "    \"dstname\": \"tester2\"\n}");
    EXPECT_EQ(server.Balance(kTesterId), fake::FakeRoomServer::kDefaultBalance - 600);
    server.Stop();
}

namespace {

CString Coupons(CPlayerDlg& room)
{
    return static_cast<CZWStatic*>(room.GetGiftBar()->GetDlgItem(CWndStageBar::kCouponValue))->m_strText;
}

// The room's gift bar and the hall's panel show one balance, the one the
// room server settled.
bool BothShow(CMainFrameDlg& main, CPlayerDlg& room, int balance)
{
    // The bar must equal the figure exactly, while the hall's line only has to contain it, since
    // that line may hold other text. Both must agree in the same pass, so a wait on this function
    // ends only when the two displays match.
    const CString figure = FormatText(u"%d", balance);
    return Coupons(room) == figure && main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).Find(figure) >= 0;
}

} // namespace

// Two clients start with different balances and give in both directions, so each display is tested
// both for paying and for receiving. Markers order the steps: the taker shows his starting 5000,
// the giver sends two roses, the taker checks and sends a kiss back, and only then does the giver
// leave.
TEST(LanmoorRoomGifts, TheGiftBarAndTheHallShowTheBalanceTheRoomSettled)
{
    constexpr int32_t kGiverId = 20000011, kTakerId = 20000012, kRose = 2001;
    TempFolder folder;
    const Markers markers{folder.path()};
    fake::FakeRoomServer server(fake::FakeRoomServer::Options{"127.0.0.1", 0});
    fake::FurnishSampleRooms(server);
    fake::PropCatalogue prices = fake::SamplePropCatalogue();
    prices.version = 0;
    server.SetCatalogue(std::move(prices));
    ASSERT_TRUE(server.Start());
    fake::FakeAccount giver{10011, "giver", "ostrel123", kGiverId, "giver"};
    giver.dotMoney = 100000;
    fake::FakeAccount taker{10012, "taker", "ostrel123", kTakerId, "taker"};
    taker.dotMoney = 5000;

    const pid_t giving = StartClient(server, &giver, [&](CMainFrameDlg& main) {
        CPlayerDlg* room = EnterRoom(main, u"giver");
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(BothShow(main, *room, 100000)) << WideToUtf8(Coupons(*room).str());
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTakerId); }));
        // The taker reads his starting balance before the first rose lands.
        ASSERT_TRUE(markers.WaitFor("taker-in"));
        CWndStageBar& bar = *room->GetGiftBar();
        bar.SelectReceiver(u"taker", kTakerId);
        CWndStageListEx* page = bar.GetPage(0);
        ASSERT_TRUE(page && !page->Cells().empty());
        ASSERT_EQ(page->Cells()[0].propId, kRose);
        // Each click waits for its own settled balance before the next: 100000 - 100 = 99900, then
        // 99800. Without that wait the first figure could be passed over before both displays were
        // seen to show it.
        for (int balance : {99900, 99800}) {
            ClickCell(page, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return BothShow(main, *room, balance); }))
                << balance << ": the bar shows " << WideToUtf8(Coupons(*room).str()) << ", the hall "
                << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).str());
        }
        markers.Set("giver-done");
        // The giver remains in the room until the taker's kiss is settled, as he is its receiver.
        EXPECT_TRUE(markers.WaitFor("taker-saw"));
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    const pid_t taking = StartClient(server, &taker, [&](CMainFrameDlg& main) {
        CPlayerDlg* room = EnterRoom(main, u"taker");
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(apptest::PumpUntil([&] { return BothShow(main, *room, 5000); }));
        markers.Set("taker-in");
        // With both roses settled there is one figure to wait for, 5000 + 2 * 50 = 5100. The kiss
        // then brings it to 5100 - 200 = 4900.
        ASSERT_TRUE(markers.WaitFor("giver-done"));
        // Each rose gives its receiver 50; a kiss back costs 200.
        EXPECT_TRUE(apptest::PumpUntil([&] { return BothShow(main, *room, 5100); }))
            << "the bar shows " << WideToUtf8(Coupons(*room).str());
        CWndStageBar& bar = *room->GetGiftBar();
        bar.SelectReceiver(u"giver", kGiverId);
        ASSERT_EQ(bar.GetPage(0)->Cells()[1].propId, kKiss);
        ClickCell(bar.GetPage(0), 1);
        EXPECT_TRUE(apptest::PumpUntil([&] { return BothShow(main, *room, 4900); }))
            << "the bar shows " << WideToUtf8(Coupons(*room).str());
        markers.Set("taker-saw");
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    EXPECT_TRUE(Passed(giving)) << "the giver's client";
    EXPECT_TRUE(Passed(taking)) << "the taker's client";
    // The extra 100 is the giver's share of the kiss, half of its price of 200. It arrives after
    // his last look at the displays, so it is checked only on the server.
    EXPECT_EQ(server.Balance(kGiverId), 99800 + 100);
    EXPECT_EQ(server.Balance(kTakerId), 4900);
    server.Stop();
}
