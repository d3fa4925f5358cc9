// The mic bars inside a room window: what they ask goes to the room's
// connection, positions land in its user table, the private seats are
// counted under the room's lock.
#include "room_fixture.h"

#include "wnd_maixu_bar.h"
#include "wnd_sscreen_manager_bar.h"

namespace {

TEST_F(RoomWindowTest, MicBarsReachTheRoomsConnection)
{
    Open();
    Enter();
    const LONG queued = 30000001;
    AddMember(Member(queued, u"排麦的人"));
    AddMember(Member(kViewerId, u"测试员"));

    CWndMaixuBar queue;
    ASSERT_TRUE(queue.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 200), room.get(), 0xFFFF));
    const MicQueueChange joined{0, 0, 14, queued};
    ASSERT_TRUE(queue.UpdateQueue(&joined));
    EXPECT_EQ(room->GetConnection().FindUser(queued)->seatValue, 14);
    queue.SendMessage(WM_COMMAND, IDC_MAIXU_FOLD, 0);
    EXPECT_EQ(room->GetMicQueueCollapsed(), 1);

    g_GlobalData.OwnRoomUser.roleWord = 0x8; // a room manager takes a free seat at once
    CWndSScreenManangerBar manager;
    ASSERT_TRUE(manager.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 232, 59), room.get(), 0xFFFF));
    {
        std::lock_guard<std::recursive_mutex> hold(room->PrivateMics().Seats().Lock());
        for (LONG seat : {4, 6, 8, 10, 12})
            room->PrivateMics().Seats().Add(false, {seat, 40000000 + seat, 1});
    }
    EXPECT_EQ(manager.MakeMenuContext().vipSeats, 5u);
    quillet->micRequests.clear();
    manager.SendMessage(WM_COMMAND, MicBarId::TakePublicMic, 0);
    ASSERT_EQ(quillet->micRequests.size(), 1u);
    EXPECT_EQ(quillet->micRequests[0], (std::vector<LONG>{static_cast<LONG>(kViewerId), 2, 1, static_cast<LONG>(kViewerId)}));
    queue.DestroyWindow();
    manager.DestroyWindow();
}

} // namespace
