/*
 * Checks, over a raw connection, how the fake room server lists a large crowd and how it keeps a
 * busy room moving. The listing test gathers user records from the login reply and the join frames
 * after it until everyone has been seen, holding each frame to the size limit. The churn test
 * first shows that an idle room stays still, then enters and waits for each kind of change.
 */
#include "fake_room_fixture.h"
#include "room_crowd.h"

#include <gtest/gtest.h>

#include <set>

using namespace fake_test;

namespace {

// The user records of a frame's item-3 lists.
void CollectUsers(const fake::RoomFrame& f, std::set<int32_t>& ids, int& guests, int& invisible, std::set<int32_t>& roles)
{
    // An item is a 16-bit type, a 16-bit length and its data, so the walk moves on by 4 + length.
    // Item 3 holds whole user records back to back, and the inner loop ignores a remainder shorter
    // than one.
    for (size_t at = 0; at + 4 <= f.body.size();) {
        const size_t length = fake::Get16(f.body, at + 2);
        if (fake::Get16(f.body, at) == 3)
            for (size_t r = 0; r + fake::kWireUserBytes <= length; r += fake::kWireUserBytes) {
                const fake::WireUser u = fake::ReadWireUser(f.body, at + 4 + r);
                ids.insert(u.userId);
                guests += u.userId >= 1000000000 ? 1 : 0;
                invisible += (u.roleWord & 0x80) ? 1 : 0;
                // The 0x80 bit is counted as invisibility and then cleared, so 0x81 and 0x01 would
                // count as one role.
                roles.insert(u.roleWord & ~0x80);
            }
        at += 4 + length;
    }
}

} // namespace

TEST_F(FakeRoomServerTest, ACrowdIsListedAcrossFramesUnderTheLimit)
{
    server.SetCrowd(kRoom, 10000);
    RawRoomClient client(server, kGuest, "tester2");
    ASSERT_TRUE(client.Send(fake::WriteRoomFrame(fake::kRoomJoin, fake::WriteWireUser(Resident(kGuest, "tester2")) +
                                                                      std::string(64, '\0')) +
                            fake::WriteRoomFrame(fake::kRoomLogin, std::string(136, '\0'), {{4, kRoom}})));
    std::set<int32_t> ids, roles;
    int guests = 0, invisible = 0;
    auto login = client.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomLogin; });
    ASSERT_TRUE(login);
    EXPECT_LT(login->body.size() + fake::kRoomHeaderSize, fake::kRoomFrameLimit);
    CollectUsers(*login, ids, guests, invisible, roles);
    // The loop runs on distinct ids, so repeated records do not end it early; a user who never
    // comes fails the 5-second wait instead.
    while (ids.size() < 10003) {
        auto more = client.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomJoin; }, 5000);
        ASSERT_TRUE(more) << ids.size();
        EXPECT_LT(more->body.size() + fake::kRoomHeaderSize, fake::kRoomFrameLimit);
        CollectUsers(*more, ids, guests, invisible, roles);
    }
    // The two residents, the crowd and the one who entered, every one once.
    EXPECT_EQ(ids.size(), 10003u);
    EXPECT_GT(guests, 1000);
    EXPECT_GT(invisible, 50);
    EXPECT_GT(roles.size(), 20u);
}

TEST_F(FakeRoomServerTest, AChurningRoomChangesOnlyOnceSomeoneIsIn)
{
    server.SetCrowd(kRoom, 50);
    server.StartChurn({kRoom, 200});
    // Nobody in: nothing moves.
    RawRoomClient outside(server, kGuest + 1, "旁观者");
    // This client has connected but not entered, and a bare connection must not start the churn.
    EXPECT_EQ(server.ChurnSteps(kRoom), 0u);
    RawRoomClient client(server, kGuest, "tester2");
    ASSERT_TRUE(client.Enter(kRoom));
    // Arrivals, departures, the mic queue, managers and invisibility, in turn.
    ASSERT_TRUE(client.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomJoin; }));
    // Each wait discards the frames it skips, so it can only be met by a change that comes after
    // the previous match.
    ASSERT_TRUE(client.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomLeave; }));
    ASSERT_TRUE(client.NextItem(13));
    ASSERT_TRUE(client.NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomNotify; }));
    ASSERT_TRUE(client.NextItem(20));
    EXPECT_GE(server.ChurnSteps(kRoom), 6u);
}
