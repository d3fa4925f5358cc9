// Frames per second through the TCP client's reassembly on loopback, against
// a plain recv loop that reads the same bytes in large pieces. The client
// reads each frame in two sized reads (header, then the rest), so it costs
// more per frame than a bulk read; this shows how much.
#include "byte_order.h"
#include "loopback_tcp_server.h"
#include "tcp_client.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kFramesPerBatch = 20000;

std::string Batch(int frameSize)
{
    std::string frame(static_cast<size_t>(frameSize), 'f');
    std::fill(frame.begin(), frame.begin() + 44, '\0');
    PutLE32(reinterpret_cast<BYTE*>(frame.data()), frameSize);
    PutLE32(reinterpret_cast<BYTE*>(frame.data()) + 4, 0x2003);
    std::string batch;
    batch.reserve(frame.size() * kFramesPerBatch);
    for (int i = 0; i < kFramesPerBatch; ++i)
        batch += frame;
    return batch;
}

struct Counter {
    std::mutex lock;
    std::condition_variable changed;
    long frames = 0;
    bool connected = false;

    static void Callback(void* context, const BYTE* frame, int, LONG)
    {
        auto* self = static_cast<Counter*>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        if (frame)
            ++self->frames;
        else
            self->connected = true;
        // Wake the benchmark once per batch, not once per frame.
        if (!frame || self->frames % kFramesPerBatch == 0)
            self->changed.notify_all();
    }
};

void BM_TcpClientReassembly(benchmark::State& state)
{
    const int frameSize = static_cast<int>(state.range(0));
    const std::string batch = Batch(frameSize);
    LoopbackTcpServer server;
    Counter counter;
    CTcpClient client(TcpClientForm::Hall);
    client.SetExtraLength(0);
    client.Start(&counter, server.address(), server.port(), Counter::Callback);
    {
        std::unique_lock<std::mutex> guard(counter.lock);
        counter.changed.wait(guard, [&] { return counter.connected; });
    }
    server.WaitConnections(1);
    long target = 0;
    for (auto _ : state) {
        target += kFramesPerBatch;
        std::thread sender([&] { server.Send(batch); });
        std::unique_lock<std::mutex> guard(counter.lock);
        counter.changed.wait(guard, [&] { return counter.frames >= target; });
        guard.unlock();
        sender.join();
    }
    client.Stop();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerBatch, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(batch.size()));
}

void BM_PlainRecvLoop(benchmark::State& state)
{
    const int frameSize = static_cast<int>(state.range(0));
    const std::string batch = Batch(frameSize);
    LoopbackTcpServer server;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = server.address();
    a.sin_port = htons(server.port());
    int receiveBuffer = 204800; // as the client sets it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    server.WaitConnections(1);
    std::string buffer(65536, '\0');
    for (auto _ : state) {
        std::thread sender([&] { server.Send(batch); });
        size_t got = 0;
        while (got < batch.size()) {
            ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        sender.join();
    }
    ::close(fd);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerBatch, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(batch.size()));
}

} // namespace

BENCHMARK(BM_TcpClientReassembly)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecvLoop)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
