// Room games and golden-egg prizes between two clients on the fake room
// server: the user's golden egg reports a result the game's server signed,
// and the other member hears the prize; a forged report sends nothing. The
// other member's own prize shows here as a gift, one claimed for someone
// else nothing. A room game the user sets shows in both; one with a foreign
// address and a size that is no number reaches the chat only as a checked line.
#include "app_harness.h"
#include "player_dlg.h"

#include "chat_view.h"
#include "chat_view_parts.h"
#include "demo_movies.h"
#include "egg_results.h"
#include "fake_room_server.h"
#include "flash_player.h"
#include "game_services.h"
#include "global_data.h"
#include "golden_egg.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "room_client.h"
#include "room_records.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "shared_egg_dialog.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_pop_game_bar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002;
constexpr LONG kEggGameId = 2;
// A prize the chat shows without the gift catalogue (which comes with the gift bar).
constexpr LONG kRedPacket = 2082;

struct QuietPlayer : web::IFlashPlayer {
    void SetGeometry(const RECT&) override {}
    bool Load(const std::u16string&) override { return true; }
    void Play() override {}
    void Stop() override {}
    void CallExternal(const std::u16string&, const std::vector<web::ScriptValue>&,
                      std::function<void(const std::u16string&)>) override
    {
    }
};

CString PaneHtml(CHtmlDisplayWnd& pane)
{
    CString text;
    bool done = false;
    pane.GetView()->Evaluate(u"document.body ? document.body.innerHTML : ''", [&](const std::u16string& value) {
        text = value;
        done = true;
    });
    apptest::PumpUntil([&] { return done; });
    return text;
}

int Count(const CString& text, const char16_t* part)
{
    int n = 0;
    for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1))
        ++n;
    return n;
}

// A kind-271 record heard by the other member: its block's receiver.
bool HeardPrizeOf(const RoomClient& client, LONG userId, LONG propId, int timeoutMs = apptest::ScenarioTimeLeftMs())
{
    return client.sink.WaitUntil([&](const SinkCall& c) {
        if (c.slot != "OnChatMessage" || c.null)
            return false;
        const ::RoomChatRecord record = c.As<::RoomChatRecord>();
        EggGiftBlock block{};
        return ReadPeerEggPrize(record.chat, sizeof record.chat, userId, block) &&
               std::memcmp(&block[12], &propId, 4) == 0;
    }, timeoutMs);
}

} // namespace

TEST(LanmoorRoomGames, EggPrizesAndRoomGamesBetweenTwoClients)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server);
        RoomClient tester2(kTester2Id, u"tester2");
        ASSERT_TRUE(tester2.Enter(server, kRoom));
        web::FlashPlayerSink* movie = nullptr;
        web::SetFlashPlayerFactory([&](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink* sink) {
            movie = sink;
            return std::make_unique<QuietPlayer>();
        });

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
            CWndPopGameBar* bar = chat.ToolBar().GetGamesPopup();
            ASSERT_NE(bar, nullptr);

            // The golden egg from the games bar once the game download is in.
            GetGameServices().downloadDone = [] { return true; };
            bar->LaunchGame(kEggGameId);
            ASSERT_NE(GetSharedEggDialog(), nullptr);
            ASSERT_NE(movie, nullptr);
            fake::EggResult result;
            result.userId = kTesterId, result.point = 300, result.stageId = 2002, result.num = 1, result.stat = 1;
            result.ap = 800;
            result.dt = fake::EggResultDate(static_cast<int64_t>(std::time(nullptr)) - 30);
            std::string forged = fake::EggResultText(result, "NotTheSalt12");
            movie->OnFSCommand(u"gd_showresult", Utf8ToWide(forged));
            result.stageId = kRedPacket;
            movie->OnFSCommand(u"gd_showresult", Utf8ToWide(fake::EggResultText(result, "Ostrel7Egg2Q")));
            EXPECT_TRUE(HeardPrizeOf(tester2, kTesterId, kRedPacket)) << "the signed prize reaches the other member";
            // The forged report went first: had it been sent, it would have
            // arrived before the signed one.
            EXPECT_FALSE(HeardPrizeOf(tester2, kTesterId, 2002, 0)) << "the forged one sent nothing";
            EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 800);

            // The other member's prizes: one for someone else, then his own.
            auto peerPrize = [&](LONG receiver, LONG propId) {
                const auto record = MakeEggPrizeRecord(nullptr, MakeEggGiftBlock(receiver, propId, 1, kRoom));
                return tester2.quillet.SendChat(record.data(), kEggPrizeRecordSize, kRoom, 0, 0);
            };
            peerPrize(kTesterId, kRedPacket);
            peerPrize(kTester2Id, kRedPacket);
            ASSERT_TRUE(apptest::PumpUntil([&] { return Count(PaneHtml(PublicPaneOf(chat)), u"砸金蛋获得") >= 2; }));
            uitest::PumpFor(300);
            const CString prizes = PaneHtml(PublicPaneOf(chat));
            EXPECT_EQ(Count(prizes, u"砸金蛋获得"), 2) << "the user's own prize and the member's own, not the one claimed for the user";

            // The user's room game shows in both clients, and plays here: Ruffle
            // fetches the movie from the game site through the client.
            web->Put("/game/balloon.swf", swf::BalloonMovie(), "application/x-shockwave-flash");
            const std::string game = web->baseUrl() + "/game/balloon.swf";
            CRoomGameLink(room).OnRoomGameInfo(u"300", u"400", CString(Utf8ToWide(game)));
            EXPECT_TRUE(tester2.sink.WaitUntil([&](const SinkCall& c) {
                return c.slot == "OnRoomText" && c.bytes.find("\"GAMEURL\": \"" + game + "\"") != std::string::npos;
            }));
            ASSERT_TRUE(apptest::PumpUntil([&] { return PaneHtml(PublicPaneOf(chat)).Find(u"game%2Fballoon.swf") >= 0; }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return web->Requests("/game/balloon.swf") >= 1; }))
                << "Ruffle fetches the movie through the client";
            EXPECT_EQ(chat.GetRoomGameWidth(), CString(u"400"));

            // A member's game with a foreign address and a size that is no number.
            const std::string hostile = R"json({"GAMEURL": "javascript:alert(1)", "WIDTH": "1\" onload=\"x", "HEIGHT": "50"})json";
            ASSERT_EQ(tester2.quillet.SendData(hostile.data(), static_cast<LONG>(hostile.size()), kRoom, 15, 0), 1);
            ASSERT_TRUE(apptest::PumpUntil([&] { return chat.GetRoomGameHeight() == CString(u"50"); }));
            EXPECT_TRUE(chat.GetRoomGameUrl().IsEmpty());
            EXPECT_EQ(chat.GetRoomGameWidth(), CString(g_GlobalData.DefaultGameWidth));
            const CString html = PaneHtml(PublicPaneOf(chat));
            EXPECT_LT(html.Find(u"javascript:"), 0);
            EXPECT_LT(html.Find(u"onload"), 0);
            CloseSharedEggDialog();
        });
        web::SetFlashPlayerFactory(nullptr);
    }));
}
