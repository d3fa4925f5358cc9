// Random and malformed frames into the receive dispatch, each in a buffer
// of exactly its size: the sink copies every byte it is handed, so a read
// past the frame or the work buffers trips the sanitizers (CI), and every
// text handed over ends inside its field.
#include "random_frames.h"
#include "session_fixture.h"

namespace {

template <size_t N>
bool Terminated(const WCHAR (&field)[N], size_t units = N)
{
    WCHAR last;
    std::memcpy(&last, reinterpret_cast<const BYTE*>(field) + 2 * (units - 1), 2);
    return last == 0;
}

} // namespace

TEST_F(SessionTest, MalformedFramesNeverReachPastWhatTheyHold)
{
    Enter();
    Connected();
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        if (rng() % 50 == 0)
            Connected(static_cast<LONG>(rng() % 3) - 1); // a reconnect, a connect, a failed connect
        Receive(random_frames::RandomFrame(rng));
        for (const SinkCall& c : sink.Calls()) {
            if (c.slot == "OnUserEnter" || c.slot == "OnFindUserResult" || c.slot == "OnUserRecordEx") {
                if (c.null)
                    continue;
                const auto& u = c.As<RoomUserRecord>();
                ASSERT_TRUE(Terminated(u.name)) << c.slot;
                ASSERT_TRUE(Terminated(u.secondText, 22)) << c.slot;
            } else if (c.slot == "OnBroadcast") {
                ASSERT_TRUE(Terminated(c.As<RoomBroadcastRecord>().name));
                ASSERT_TRUE(Terminated(c.As<RoomBroadcastRecord>().text));
            } else if (c.slot == "OnHornMessage") {
                ASSERT_TRUE(Terminated(c.As<RoomHornRecord>().name));
            } else if (c.slot == "OnRoomText") {
                ASSERT_TRUE(Terminated(c.As<RoomTextRecord>().name));
            } else if (c.slot == "OnRoomItem37") {
                ASSERT_EQ(c.bytes.size(), static_cast<size_t>(c.values[0]));
            }
        }
        sink.Clear();
        transport.sent.clear();
    }
}
