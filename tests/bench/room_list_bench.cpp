// Rooms per second through the room list decoder: a list of 100,000 rooms in
// 200 channels, with Chinese names, built by the fake server's own encoder.
#include "codec/room_list.h"
#include "hall_stream_wire.h"
#include "hall_wire.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRooms = 100000;
constexpr int kChannels = 200;

std::string ListFrame()
{
    fake::RoomListScript list;
    list.version = 3;
    for (int i = 0; i < kChannels; ++i)
        list.channels.push_back(
            {i + 1, "频道" + std::to_string(i), 0, 1, 3, 3, "http://web.example/ch" + std::to_string(i)});
    for (int i = 0; i < kRooms; ++i) {
        fake::FakeRoom room;
        // Room ids cycle through the channel ids given above: i = 0 gives 1, i = 199 gives 200 and
        // i = 200 gives 1 again, so each of the 200 channels holds 500 rooms.
        room.tag100 = i % kChannels + 1;
        room.roomId = 100000 + i;
        room.name = "欢乐房间" + std::to_string(i);
        room.sortOrder = i;
        room.address = fake::Loopback(1);
        room.port = 1600;
        list.rooms.push_back(room);
    }
    return fake::RoomListFrame(list);
}

void DecodeRoomList100k(benchmark::State& state)
{
    // The frame is built and its header read once, ahead of the timed loop, so encoding stays out
    // of the figure. bytes points into frame, which must therefore stay unchanged while the loop
    // runs.
    const std::string frame = ListFrame();
    const BYTE* bytes = reinterpret_cast<const BYTE*>(frame.data());
    const PacketHeader header = PacketHeader::Read(bytes);
    for (auto _ : state) {
        RoomList list = DecodeRoomList(header, bytes + kPacketHeaderSize, frame.size() - kPacketHeaderSize);
        // A decoder that stopped early would look fast, so a wrong room count turns the result
        // into an error.
        if (list.rooms.size() != kRooms)
            state.SkipWithError("rooms lost");
        benchmark::DoNotOptimize(list.rooms.data());
    }
    // Items are rooms, not frames, which makes the reported rate rooms per second.
    state.SetItemsProcessed(state.iterations() * kRooms);
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(DecodeRoomList100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
