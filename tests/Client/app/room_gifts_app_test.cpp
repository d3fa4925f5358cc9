// Gifts end to end: the room's catalogue update fetches the new gifts'
// pictures from the resource host; the user gives a second member a gift
// through the room connection, the fake server settles it for the room, the
// user's chat shows it and his balance falls; a gift he cannot pay comes
// back as the balance notice.
#include "app_harness.h"

#include "chat_view.h"
#include "fake_room_server.h"
#include "gift_request.h"
#include "gift_resources.h"
#include "global_data.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "profile.h"
#include "room_client.h"
#include "room_windows.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <cstring>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int kWaitMs = 30000;
constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002;

CString PageText(CHtmlDisplayWnd& pane)
{
    CString text;
    bool done = false;
    pane.GetView()->Evaluate(u"document.body ? document.body.innerText : ''", [&](const std::u16string& value) {
        text = value;
        done = true;
    });
    uitest::PumpUntil([&] { return done; }, kWaitMs);
    return text;
}

bool ChatShows(CChatView& chat, const char16_t* text)
{
    return PageText(chat.PublicPane()).Find(text) >= 0 || PageText(chat.PrivatePane()).Find(text) >= 0;
}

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
        app.WriteSetting("diy.ini", u"OTHERS", u"FtpAddrNew", "127.0.0.1");
        app.WriteSetting("diy.ini", u"OTHERS", u"ResourcePort", std::to_string(resources.port()));
        app.WriteSetting("StageBar_Version.ini", u"StageUpdate", u"Version", "0"); // whatever the build's folder holds
        RoomClient tester2(kTester2Id, u"tester2");
        ASSERT_TRUE(tester2.Enter(server, kRoom));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
            ASSERT_TRUE(uitest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView();
            }, kWaitMs));
            CPlayerDlg& room = *main.GetRoomWindow();
            CChatView& chat = *room.GetChatView();

            // The server's catalogue is newer than the program's: its quick
            // gifts' pictures come and its version is stored.
            const CString versions = CString(Utf8ToWide(app.programFolder() + "StageBar_Version.ini"));
            ASSERT_TRUE(uitest::PumpUntil([&] {
                return GetPrivateProfileIntW(u"StageUpdate", u"Version", 0, versions) ==
                       static_cast<UINT>(fake::SamplePropCatalogue().version);
            }, kWaitMs));
            EXPECT_FALSE(app.ReadFile("Item/1002_6.png").empty());
            EXPECT_EQ(resources.Requests("/gift/Qz/2001_6.png"), 0) << "the program's own gifts are unchanged";
            EXPECT_NE(app.ReadFile("Item/stage1.xml").find("ID=\"1012\""), std::string::npos);
            PropInfo lollipop{};
            EXPECT_EQ(room.GetPropInfo(1002, lollipop), 1);

            // Nine roses for tester2: the room hears of them, the sender pays.
            ASSERT_TRUE(uitest::PumpUntil([&] { return room.FindUser(kTester2Id) != nullptr; }, kWaitMs));
            ASSERT_EQ(SendGift(room, 2001, 9), 1);
            EXPECT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                if (c.slot != "OnGiftNotify" || c.bytes.size() < 68)
                    return false;
                LONG receiver = 0, prop = 0, value = 0;
                std::memcpy(&receiver, c.bytes.data() + 8, 4);
                std::memcpy(&prop, c.bytes.data() + 12, 4);
                std::memcpy(&value, c.bytes.data() + 28, 4);
                return receiver == kTester2Id && prop == 2001 && value == 9 * 50;
            }));
            EXPECT_TRUE(uitest::PumpUntil([&] {
                return g_GlobalData.CurrentUser.dotMoney ==
                       static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance - 9 * 100);
            }, kWaitMs));
            EXPECT_EQ(server.Balance(kTesterId), fake::FakeRoomServer::kDefaultBalance - 9 * 100);
            EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows(chat, u"玫瑰"); }, kWaitMs));

            // More sports cars than the balance pays for.
            ASSERT_EQ(SendGift(room, 2005, 50), 1);
            EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows(chat, u"您的账户余额不足，请及时充值!"); }, kWaitMs));
            EXPECT_EQ(server.Balance(kTesterId), fake::FakeRoomServer::kDefaultBalance - 9 * 100);

            room.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }, kWaitMs));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
