// The fake room server's AV side: the AV server list and parameters each
// entry brings, and the mic seats it keeps as members ask for them.
#include "fake_room_fixture.h"

#include <arpa/inet.h>

namespace {

using namespace fake_test;

// Its four LONGs are sent and compared as 16 raw bytes, so their order and the absence of padding
// matter. In the cases below operation 0 queues, 1 leaves the mic, 2 takes a seat and 3 gives back
// the seat of targetId.
struct MicRecord {
    LONG ownId, operation, seat, targetId;
};

// at() throws when the call has not come yet, so callers wait for the slot first.
std::string SinkBytes(const RecordingRoomSink& sink, const char* slot, size_t index)
{
    return sink.CallsOf(slot).at(index).bytes;
}

} // namespace

TEST_F(FakeRoomServerTest, AnEntryBringsTheAVServersAndParameters)
{
    fake::RoomFurnishing room = TestRoom(server.address());
    room.avServerList = "127.0.0.1:17600;127.0.0.1:17601";
    server.SetRoom(kRoom, room);
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem30", 1));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem17", 1));
    const std::string list = SinkBytes(tester.sink, "OnRoomItem17", 0);
    // The test reads two addresses at 0 and 4, two ports at 8 and 10, and the server list as
    // zero-terminated text at 28. The ports come from avPort in the furnishing, not from the list,
    // whose second entry has 17601.
    ASSERT_EQ(list.size(), 540u);
    EXPECT_EQ(static_cast<uint32_t>(fake::Get32(list, 0)), server.address());
    EXPECT_EQ(static_cast<uint32_t>(fake::Get32(list, 4)), server.address());
    EXPECT_EQ(fake::Get16(list, 8), 17600);
    EXPECT_EQ(fake::Get16(list, 10), 17600);
    EXPECT_EQ(std::string(list.c_str() + 28), "127.0.0.1:17600;127.0.0.1:17601");
    const std::string params = SinkBytes(tester.sink, "OnRoomItem30", 0);
    ASSERT_EQ(params.size(), 20u);
    EXPECT_EQ(params[7], 0) << "the engine's defaults";
}

TEST_F(FakeRoomServerTest, MicSeatsAreTakenAndGivenBackThroughTheServer)
{
    RoomClient tester(kOwner, u"tester"), guest(kGuest, u"guest");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(guest.Enter(server, kRoom));
    // The cases share one server and run in order: the seats expected after one case are the
    // starting point of the next. Moving or removing a row changes the answers of the rows below
    // it.
    struct Case {
        const char* what;
        RoomClient* asker;
        MicRecord request;
        LONG result;
        bool othersHear;
        std::map<int32_t, int32_t> seats;
        MicRecord answer{}; // what the server tells of the change, when not the request
    } cases[] = {
        {"own seat", &tester, {kOwner, 2, 1, kOwner}, 0, true, {{1, kOwner}}},
        {"a taken seat", &guest, {kGuest, 2, 1, kGuest}, fake::kSeatTaken, false, {{1, kOwner}}},
        {"a private seat", &guest, {kGuest, 2, 5, kGuest}, 0, true, {{1, kOwner}, {5, kGuest}}},
        {"in another's name", &guest, {kOwner, 3, 0, kOwner}, fake::kNoRight, false, {{1, kOwner}, {5, kGuest}}},
        {"someone else's seat", &guest, {kGuest, 3, 0, kOwner}, fake::kNoRight, false, {{1, kOwner}, {5, kGuest}}},
        {"the owner moves the guest off", &tester, {kOwner, 3, 0, kGuest}, 0, true, {{1, kOwner}}},
        {"no seat to give back", &guest, {kGuest, 3, 0, kGuest}, fake::kNoSuchSeat, false, {{1, kOwner}}},
        {"a seat past 13", &guest, {kGuest, 2, 14, kGuest}, fake::kNoSuchSeat, false, {{1, kOwner}}},
        {"the queue", &guest, {kGuest, 0, 0, kGuest}, 0, true, {{1, kOwner}}, {kGuest, 0, 14, kGuest}},
        {"queued again", &guest, {kGuest, 0, 0, kGuest}, 0, true, {{1, kOwner}}, {kGuest, 0, 14, kGuest}},
        {"a seated user does not queue", &tester, {kOwner, 0, 0, kOwner}, fake::kNoSuchSeat, false, {{1, kOwner}}},
        {"leaving the mic", &tester, {kOwner, 1, 0, kOwner}, 0, true, {}},
        {"the queue's next place", &tester, {kOwner, 0, 0, kOwner}, 0, true, {}, {kOwner, 0, 15, kOwner}},
    };
    size_t results = 0;
    // Item 13 calls expected so far, the tester's at 0 and the guest's at 1.
    size_t heard[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomClient* other = c.asker == &tester ? &guest : &tester;
        const size_t otherIndex = other == &tester ? 0 : 1;
        // Counted before the request, so that the wait below needs a new answer and cannot be met
        // by an earlier one.
        const size_t askerResults = c.asker->sink.CallsOf("OnMicRequestResult").size();
        ASSERT_EQ(c.asker->quillet.MicRequest(kRoom, &c.request), 1);
        ASSERT_TRUE(c.asker->sink.WaitFor("OnMicRequestResult", askerResults + 1));
        const std::string result = c.asker->sink.CallsOf("OnMicRequestResult").back().bytes;
        ASSERT_EQ(result.size(), 20u);
        // A zero targetId marks an answer left out of the table, and the request itself must come
        // back. Queue requests differ: they ask with seat 0 and are told a place. The guest gets
        // 14 both times, and the tester then gets 15 because the guest still holds 14.
        const MicRecord& told = c.answer.targetId ? c.answer : c.request;
        EXPECT_EQ(result.substr(0, 16), std::string(reinterpret_cast<const char*>(&told), 16));
        // The answer is the 16-byte record followed by the result at 16, which makes the 20 bytes
        // checked above.
        EXPECT_EQ(fake::Get32(result, 16), c.result);
        if (c.othersHear) {
            ASSERT_TRUE(other->sink.WaitFor("OnRoomItem13", ++heard[otherIndex]));
            EXPECT_EQ(other->sink.CallsOf("OnRoomItem13").back().bytes,
                      std::string(reinterpret_cast<const char*>(&told), 16));
        }
        // Places in the queue do not show here: after the guest queues at 14 the map still holds
        // only the owner's seat 1.
        EXPECT_EQ(server.MicSeats(kRoom), c.seats);
        ++results;
    }
    // Nothing heard that should not have been: every item 13 was counted.
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem13").size(), heard[0]);
    // heard grows only for the client that did not ask, so an item 13 sent back to the asker would
    // break these counts.
    EXPECT_EQ(guest.sink.CallsOf("OnRoomItem13").size(), heard[1]);
}

TEST_F(FakeRoomServerTest, AnEntrySeatIsTakenOnEnteringAndShownToLaterEntries)
{
    // Set before the entry, since entering is what takes the seat.
    server.SetEntrySeat(kOwner, 1);
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem13", 1));
    const MicRecord taken{kOwner, 2, 1, kOwner};
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem13").at(0).bytes, std::string(reinterpret_cast<const char*>(&taken), 16));
    RoomClient guest(kGuest, u"guest");
    ASSERT_TRUE(guest.Enter(server, kRoom));
    ASSERT_TRUE(guest.sink.WaitFor("OnRoomItem13", 1));
    // The later entry gets the same record the owner got, so a seat already held is told in the
    // form of a fresh change.
    EXPECT_EQ(guest.sink.CallsOf("OnRoomItem13").at(0).bytes, std::string(reinterpret_cast<const char*>(&taken), 16));
    // Leaving frees the seat.
    tester.quillet.LeaveRoom(kRoom, 0);
    // The guest is still in, so one member is left once the server has dealt with the leave.
    // Without this wait the seat could be read too early.
    ASSERT_TRUE(server.WaitMembers(kRoom, 1));
    EXPECT_TRUE(server.MicSeats(kRoom).empty());
}
