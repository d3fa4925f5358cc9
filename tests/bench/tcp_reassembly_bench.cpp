// Frames per second through the TCP client's reassembly on loopback, against
// a plain recv loop over the same bytes that walks the frame lengths too, so
// both sides do the same work: the client's cost is its threading, its
// callbacks and its bookkeeping.
#include "byte_order.h"
#include "loopback_tcp_server.h"
#include "tcp_client.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFramesPerBatch = 20000;

std::string Batch(int frameSize)
{
    std::string frame(static_cast<size_t>(frameSize), 'f');
    // The first 44 bytes are the header, zero but for the two words set below, so frameSize must
    // be at least 44; the smallest size registered is 64.
    std::fill(frame.begin(), frame.begin() + 44, '\0');
    // The length word counts the whole frame, header included, which is why the plain loop can
    // step from frame to frame by it alone.
    PutLE32(reinterpret_cast<BYTE*>(frame.data()), frameSize);
    PutLE32(reinterpret_cast<BYTE*>(frame.data()) + 4, 0x2003);
    std::string batch;
    batch.reserve(frame.size() * kFramesPerBatch);
    for (int i = 0; i < kFramesPerBatch; ++i)
        batch += frame;
    return batch;
}

// Shared between the client's callback and the benchmark's wait. The lock guards connected, while
// frames is atomic so that counting a frame needs no lock.
struct Counter {
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<long> frames{0};
    bool connected = false;

    static void Callback(void* context, const BYTE* frame, int, LONG)
    {
        auto* self = static_cast<Counter*>(context);
        // Wake the benchmark once per batch, not once per frame.
        if (frame && (self->frames.fetch_add(1, std::memory_order_relaxed) + 1) % kFramesPerBatch != 0)
            return;
        // The lock is needed although frames is atomic: without it, the notification could fall
        // between the waiter's check and its sleep and be lost.
        std::lock_guard<std::mutex> guard(self->lock);
        if (!frame)
            self->connected = true;
        self->changed.notify_all();
    }
};

void BM_TcpClientReassembly(benchmark::State& state)
{
    const int frameSize = static_cast<int>(state.range(0));
    const std::string batch = Batch(frameSize);
    LoopbackTcpServer server;
    // Declared before the client, so it is destroyed after it; the callback holds a bare pointer
    // to it.
    Counter counter;
    CTcpClient client(TcpClientForm::Hall);
    client.SetExtraLength(0);
    client.Start(&counter, server.address(), server.port(), Counter::Callback);
    {
        std::unique_lock<std::mutex> guard(counter.lock);
        // Waits for the callback with a null frame, which reports the connection, so that
        // connecting is not timed.
        counter.changed.wait(guard, [&] { return counter.connected; });
    }
    server.WaitConnections(1);
    long target = 0;
    for (auto _ : state) {
        // The frame count is never reset, so the target grows with it: the third iteration waits
        // for 60,000 frames.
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
    // Set before connect, because TCP settles its window scaling during the handshake.
    int receiveBuffer = 204800; // as the client sets it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    server.WaitConnections(1);
    // The same buffer as the client's, cut the same way: whole frames by
    // their length word, a partial one kept for the next read.
    std::vector<BYTE> buffer(CFrameAssembler::kCapacity);
    // Bytes from start up to held are received but not yet cut into frames; start never passes
    // held.
    size_t start = 0, held = 0;
    long frames = 0;
    for (auto _ : state) {
        // Sending needs its own thread: at 4096 bytes a frame a batch is 81,920,000 bytes, far
        // more than the socket buffers take, so a sender on this thread would block before the
        // first recv.
        std::thread sender([&] { server.Send(batch); });
        long target = frames + kFramesPerBatch;
        while (frames < target) {
            ssize_t n = ::recv(fd, buffer.data() + held, buffer.size() - held, 0);
            if (n <= 0)
                break;
            held += static_cast<size_t>(n);
            // The length is read only once a full header is there. With 64-byte frames and 150
            // bytes held, two frames are cut, start becomes 128, and the remaining 22 bytes wait
            // for the next read.
            while (held - start >= 44) {
                size_t length = static_cast<size_t>(GetLE32(buffer.data() + start));
                if (held - start < length)
                    break;
                start += length;
                ++frames;
            }
            if (start == held) {
                // With nothing left over, both offsets go back to the front without copying.
                start = held = 0;
            } else if (buffer.size() - held < 65536) {
                // The partial frame moves to the front only when less than 64 KiB is free behind
                // it, which keeps copies rare. Without the move the free space could reach zero,
                // and recv would then return 0 as if the peer had closed. The ranges may overlap,
                // hence memmove.
                std::memmove(buffer.data(), buffer.data() + start, held - start);
                held -= start;
                start = 0;
            }
        }
        benchmark::DoNotOptimize(frames);
        sender.join();
    }
    ::close(fd);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerBatch, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(batch.size()));
}

} // namespace

// Real time is used because much of the work happens on other threads, which this thread's CPU
// time would leave out. Both benchmarks take the same sizes so their rates can be compared.
BENCHMARK(BM_TcpClientReassembly)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecvLoop)->Arg(64)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
