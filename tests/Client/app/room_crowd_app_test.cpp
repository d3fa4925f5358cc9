// A crowded room end to end: tester enters room 10001 with ten thousand
// more members of every rank; the user bar lists everyone he may see in
// rank order, and keeps its numbers right while the room churns.
#include "app_harness.h"
#include "player_dlg.h"

#include "fake_room_server.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "ui_testing.h"
#include "user_orders.h"
#include "wnd_user_bar.h"

#include <gtest/gtest.h>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001;
constexpr int32_t kOtherPartner = 9;

// Who a plain member sees: invisible users stay out of his lists.
size_t VisibleCount(const std::vector<fake::WireUser>& listed)
{
    return static_cast<size_t>(std::count_if(listed.begin(), listed.end(),
                                             [](const fake::WireUser& u) { return !(u.roleWord & 0x80); }));
}

} // namespace

TEST(LanmoorRoomCrowd, TenThousandListedInRankOrderAndCountedThroughAChurn)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge();
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        server.SetCrowd(kRoom, 10000);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetUserBar() && room->GetConnection().GetRoomId() == kRoom;
            }));
            CWndUserBar& bar = *main.GetRoomWindow()->GetUserBar();
            const size_t everyone = VisibleCount(server.Listed(kRoom));
            ASSERT_GT(everyone, 9000u);
            ASSERT_TRUE(apptest::PumpUntil([&] { return bar.Users().size() == everyone; }))
                << bar.Users().size() << " of " << everyone;

            // Rank order: places never go back up the list, guests last.
            const NoUserEvents events;
            const std::vector<RoomUserRecord> rows = bar.Users();
            for (size_t i = 1; i < rows.size(); ++i)
                ASSERT_LE(RankPosition(rows[i - 1], events), RankPosition(rows[i], events)) << "row " << i;
            EXPECT_EQ(bar.TabCaption(UserTab::Users), CString(FormatText(u"用户/%d", static_cast<int>(everyone))));

            // The room churns for a while, then rests: the bar agrees with the server.
            server.StartChurn({kRoom, 40});
            ASSERT_TRUE(apptest::PumpUntil([&] { return server.ChurnSteps(kRoom) >= 120; }));
            server.StartChurn({kRoom, 0});
            const std::vector<fake::WireUser> after = server.Listed(kRoom);
            const size_t visible = VisibleCount(after);
            int managers = 0;
            for (const fake::WireUser& u : after)
                managers += !(u.roleWord & 0x80) && (server.RoleIn(kRoom, u.userId) & 0x8) ? 1 : 0;
            EXPECT_TRUE(apptest::PumpUntil([&] { return bar.Users().size() == visible; }))
                << bar.Users().size() << " listed, the server " << visible;
            EXPECT_EQ(bar.TabCaption(UserTab::Users), CString(FormatText(u"用户/%d", static_cast<int>(visible))));
            EXPECT_GE(bar.Model()->CountManagers(), managers);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
