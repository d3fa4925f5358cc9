// Chat lines per second from the fake room server to a room sink over
// loopback: the server writes bursts of chat relays (one 540-byte line per
// frame, as it relays them) and the benchmark waits until the sink has
// seen every line of the burst.
#include "fake_room_server.h"
#include "quillet.h"
#include "quillet_settings.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

constexpr LONG kRoom = 777;
constexpr LONG kUser = 1001;
constexpr int kLinesPerBurst = 1000;

// Every report but the chat lines is dropped.
class SilentSink : public IRoomSink {
public:
#define NOTHING_SLOT(name, params, args) \
    void name params override {}
    QUILLET_ROOM_SINK_SLOTS(NOTHING_SLOT)
#undef NOTHING_SLOT
};

class ChatCounter final : public SilentSink {
public:
    void OnChatMessage(const RoomChatRecord*, LONG) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_lines;
        m_changed.notify_all();
    }
    bool WaitFor(long lines)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_lines >= lines; });
    }
    long lines()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    long m_lines = 0;
};

void BM_ChatLinesToTheSink(benchmark::State& state)
{
    fake::FakeRoomServer server;
    if (!server.Start()) {
        state.SkipWithError("the fake room server did not start");
        return;
    }
    ChatCounter sink;
    CQuillet quillet;
    QuilletSettings settings;
    settings.keepAliveMs = 3600000;
    quillet.CreateSessionWithSettings(settings);
    quillet.SetSink(&sink);
    RoomUserRecord own{};
    own.userId = kUser;
    quillet.SetUserRecord(&own);
    RoomLoginRecord login{};
    quillet.EnterRoom(server.address(), kRoom, server.port(), 0, &login);
    if (!server.WaitMembers(kRoom, 1)) {
        state.SkipWithError("the client did not enter the room");
        return;
    }

    std::string record(540, '\0');
    std::memcpy(&record[28], "a line of chat", 14);
    std::string burst;
    for (int i = 0; i < kLinesPerBurst; ++i)
        burst += fake::WriteRoomFrame(0x2003, fake::RoomItemBytes(5, record), {{4, kRoom}});

    long expected = sink.lines();
    for (auto _ : state) {
        server.SendToUser(kUser, burst);
        expected += kLinesPerBurst;
        if (!sink.WaitFor(expected)) {
            state.SkipWithError("lines went missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLinesPerBurst);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(burst.size()));
    quillet.DestroySession();
}
BENCHMARK(BM_ChatLinesToTheSink)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
