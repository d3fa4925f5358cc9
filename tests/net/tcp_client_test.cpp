/*
 * Runs a real CTcpClient against a loopback server and checks what its worker thread reports
 * through the callback. Recorder stores each report under a mutex and wakes the test thread, which
 * waits for a number of events and then inspects a copy of the list. The hall tests share a
 * fixture that adds 44 to word 0, while the room tests build their own client. Connects, losses,
 * stops and full buffers are provoked from the server's side or by calls on the client.
 */
#include "byte_order.h"
#include "loopback_tcp_server.h"
#include "tcp_client.h"
#include "ticks.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Event {
    std::string frame; // empty for a connection event
    // For a frame this is its word 1. For a connection event it tells the outcome: 0 for a
    // connect, 1 for a room client's reconnect after a loss, -1 for a room client's failed
    // connect.
    LONG id;
};

// Records what a client reports, from its worker thread.
struct Recorder {
    // Guards events and idles, which the worker changes while the test thread reads them.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;
    int idles = 0;
    // This pointer and the two fields below are read by the callback without the lock, so they
    // must be set before Start lets the worker run.
    CTcpClient* client = nullptr;
    bool stopOnFrame = false;
    std::string sendOnConnect;

    static void Callback(void* context, const BYTE* frame, int length, LONG id)
    {
        auto* self = static_cast<Recorder*>(context);
        // A null frame marks a connection event. Sending from here checks that the client can
        // already send while it is still reporting the connect.
        if (!frame && !self->sendOnConnect.empty())
            self->client->SendPacket(self->sendOnConnect.data(), static_cast<int>(self->sendOnConnect.size()), 0);
        // The callback runs on the worker, so it only asks for the stop. Stop waits for a callback
        // under way, which here would be this very one.
        if (frame && self->stopOnFrame)
            self->client->RequestStop();
        // Taken after the calls into the client, so the recorder's lock is not held while the
        // client's own code runs.
        std::lock_guard<std::mutex> guard(self->lock);
        self->events.push_back({frame ? std::string(reinterpret_cast<const char*>(frame), length) : "", id});
        self->changed.notify_all();
    }
    static void Idle(void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        ++self->idles;
        self->changed.notify_all();
    }
    bool WaitForIdles(int count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return idles >= count; });
    }
    bool WaitFor(size_t count, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is tested before sleeping and again after each wake-up, so events that
        // came in before the call count too, and a spurious wake-up does no harm.
        return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return events.size() >= count; });
    }
    std::vector<Event> Snapshot()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};

// Word 0 is separate from the body size because its meaning depends on the client: hall frames
// pass the body's length, room frames the whole length, and the oversize test a length that no
// body backs.
std::string Frame(LONG word0, LONG id, size_t bodySize)
{
    std::string f(44 + bodySize, 'x');
    std::fill(f.begin(), f.begin() + 44, '\0');
    PutLE32(reinterpret_cast<BYTE*>(f.data()), word0);
    PutLE32(reinterpret_cast<BYTE*>(f.data()) + 4, id);
    return f;
}

// Starts from the form's own settings and shortens only the pauses and the back-off, so the tests
// see the form's behaviour without its waiting times.
TcpClientSettings Quick(TcpClientForm form)
{
    TcpClientSettings t = TcpClientSettings::For(form);
    t.backoffSleepMs = 10;
    t.backoffPasses = 3;
    t.readErrorSleepMs = 10;
    t.selectErrorSleepMs = 10;
    t.sendRetryMs = 5;
    return t;
}

// Polls a condition the client gives no event for, up to a generous limit.
template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 10000)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        if (GetTickCount() - start > static_cast<DWORD>(timeoutMs))
            return false;
        Sleep(1);
    }
    return true;
}

// A loopback port with nothing listening.
uint16_t ClosedPort()
{
    // Binding to port 0 lets the system choose a free port, and getsockname tells which. Once the
    // socket is closed, a connect to that port is refused. The port is returned in host order, as
    // Start takes it, while the address goes to Start in network order.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

class HallClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.SetExtraLength(44);
        client.SetSettings(Quick(TcpClientForm::Hall));
        recorder.client = &client;
    }
    // Members are destroyed in reverse order, the recorder before the client. Stopping here ends
    // the worker while the recorder still exists, also when an ASSERT has left the test early.
    void TearDown() override { client.Stop(); }

    LoopbackTcpServer server;
    CTcpClient client{TcpClientForm::Hall};
    Recorder recorder;
};

} // namespace

TEST_F(HallClient, ConnectsAndDeliversASplitFrameOnceWhole)
{
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_TRUE(server.WaitConnections(1));
    EXPECT_EQ(recorder.Snapshot()[0].id, 0);
    EXPECT_TRUE(client.IsConnected());
    std::string frame = Frame(300, 8209, 300);
    // Pieces of 7 bytes cut the 44-byte header as well as the body, and the 344 bytes take 50
    // pieces.
    ASSERT_TRUE(server.SendInPieces(frame, 7, 0));
    // A marker behind it: once it is in, everything the split frame gave is too.
    ASSERT_TRUE(server.Send(Frame(0, 8215, 0)));
    ASSERT_TRUE(recorder.WaitFor(3));
    auto events = recorder.Snapshot();
    // The connect, the split frame and the marker, with no partial delivery between them.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].frame, frame);
    EXPECT_EQ(events[1].id, 8209);
    EXPECT_EQ(events[2].id, 8215);
}

// Many frames in one read, frames split across reads and a frame nearly the
// size of the buffer behind smaller ones: each arrives whole, in order, once.
TEST_F(HallClient, EveryFrameOfAStreamArrivesWholeAndInOrderWhateverThePieces)
{
    std::vector<std::string> frames;
    // A third of these are bare 44-byte headers and the rest are 1044 bytes long, so frame ends
    // fall at changing offsets within the reads.
    for (int i = 0; i < 300; ++i)
        frames.push_back(Frame(i % 3 == 0 ? 0 : 1000, 9000 + i, i % 3 == 0 ? 0 : 1000));
    frames.push_back(Frame(450000, 9500, 450000));
    for (int i = 0; i < 50; ++i)
        frames.push_back(Frame(7, 9600 + i, 7));
    std::string stream;
    for (const std::string& f : frames)
        stream += f;
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_TRUE(server.WaitConnections(1)); // the server's side of it is taken too
    // Counts the connect event. Each round adds 351 frames on the same connection, so the first
    // round's frames start at index 352 - 351 = 1.
    size_t expected = 1;
    for (size_t piece : {stream.size(), size_t{65536}, size_t{4097}}) {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(server.SendInPieces(stream, piece, 0));
        expected += frames.size();
        ASSERT_TRUE(recorder.WaitFor(expected));
        auto events = recorder.Snapshot();
        ASSERT_EQ(events.size(), expected);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Event& e = events[expected - frames.size() + i];
            ASSERT_EQ(e.frame, frames[i]) << "frame " << i;
            ASSERT_EQ(e.id, GetLE32(reinterpret_cast<const BYTE*>(frames[i].data()) + 4));
        }
    }
}

TEST_F(HallClient, OversizeHeaderDropsTheConnectionAndReconnects)
{
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(server.WaitConnections(1));
    // Word 0 alone would still fit, but the 44 added to it puts the frame above the capacity.
    ASSERT_TRUE(server.Send(Frame(CFrameAssembler::kCapacity, 1, 0)));
    ASSERT_TRUE(server.WaitConnections(2));
    ASSERT_TRUE(recorder.WaitFor(2));
    for (const Event& e : recorder.Snapshot())
        EXPECT_TRUE(e.frame.empty()) << "nothing but connects is delivered";
    // A good frame on the new connection must arrive as exactly its 44 bytes, which shows that
    // nothing of the refused header was left in the assembler.
    ASSERT_TRUE(server.Send(Frame(0, 8215, 0)));
    ASSERT_TRUE(recorder.WaitFor(3));
    EXPECT_EQ(recorder.Snapshot()[2].frame.size(), 44u);
}

TEST_F(HallClient, StartAgainWithTheSameAddressReportsAConnectAndKeepsTheConnection)
{
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_TRUE(server.WaitConnections(1));
    // The worker is already connected, yet this call must produce a connect event of its own, or a
    // caller waiting for one after Start would wait in vain.
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.Snapshot()[1].id, 0);
    // The first connection still carries frames: it was kept, not made anew.
    ASSERT_TRUE(server.Send(Frame(0, 8215, 0)));
    ASSERT_TRUE(recorder.WaitFor(3));
    EXPECT_EQ(recorder.Snapshot()[2].id, 8215);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(HallClient, StartWithAnotherAddressMovesToIt)
{
    // The next address in the loopback block, so the two servers differ by address and not just by
    // port.
    LoopbackTcpServer other(INADDR_LOOPBACK + 1);
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_TRUE(client.Start(&recorder, other.address(), other.port(), Recorder::Callback));
    ASSERT_TRUE(other.WaitConnections(1));
    ASSERT_TRUE(recorder.WaitFor(2));
}

TEST_F(HallClient, RequestStopFromTheCallbackEndsTheWorkerAndStartMakesANewOne)
{
    recorder.stopOnFrame = true;
    recorder.sendOnConnect = Frame(44, 8209, 0);
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(server.WaitReceived(44));
    EXPECT_EQ(server.received(), recorder.sendOnConnect);
    ASSERT_TRUE(server.Send(Frame(0, 8209, 0)));
    ASSERT_TRUE(recorder.WaitFor(2));
    // The event is recorded while the worker is still inside the callback, so the state reaches 0
    // a little later and has to be polled.
    ASSERT_TRUE(WaitUntil([&] { return client.State() == 0; }));
    EXPECT_FALSE(client.IsConnected());
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(server.WaitConnections(2));
    // The third event is the new worker's connect. No frame is sent to it, so stopOnFrame does not
    // end it again.
    ASSERT_TRUE(recorder.WaitFor(3));
}

TEST_F(HallClient, SendFailsAtOnceWhenNotConnectedAndAfterTheTriesWhenTheBufferStaysFull)
{
    std::string packet = Frame(44, 1, 0);
    // Before Start there is no connection, so the send must fail although the packet itself is
    // well formed.
    EXPECT_FALSE(client.SendPacket(packet.data(), 44, 1));
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(server.WaitConnections(1));
    server.StopReading();
    std::string big(256 * 1024, 'z');
    BOOL last = TRUE;
    // The loop ends at the first refused send. Its bound of 64 sends of 256 KiB, 16 MiB in all,
    // keeps a client that never reports failure from running on for ever.
    for (int i = 0; i < 64 && last; ++i)
        last = client.SendPacket(big.data(), static_cast<int>(big.size()), 1);
    EXPECT_FALSE(last) << "a peer that never reads fills the buffers";
}

TEST_F(HallClient, APacketLargerThanTheSocketBuffersArrivesWhole)
{
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_TRUE(server.WaitConnections(1));
    // Far above the 20,480-byte send buffer: a send that takes only part of
    // it must not leave the peer with a cut frame.
    std::string big = Frame(44 + 600000, 1, 600000);
    EXPECT_TRUE(client.SendPacket(big.data(), static_cast<int>(big.size()), 1));
    ASSERT_TRUE(server.WaitReceived(big.size()));
    EXPECT_EQ(server.received(), big);
}

TEST(RoomClient, ReportsEveryFailedConnectAndBacksOff)
{
    Recorder recorder;
    CTcpClient client(TcpClientForm::Room);
    client.SetSettings(Quick(TcpClientForm::Room));
    recorder.client = &client;
    ASSERT_TRUE(client.Start(&recorder, htonl(INADDR_LOOPBACK), ClosedPort(), Recorder::Callback));
    // Three events mean that the client keeps trying and reports each failure, not just the first.
    ASSERT_TRUE(recorder.WaitFor(3));
    client.Stop();
    for (const Event& e : recorder.Snapshot())
        EXPECT_EQ(e.id, -1);
}

TEST(RoomClient, ReportsAReconnectAfterALossAndCallsTheIdleHook)
{
    LoopbackTcpServer server;
    Recorder recorder;
    CTcpClient client(TcpClientForm::Room);
    client.SetSettings(Quick(TcpClientForm::Room));
    recorder.client = &client;
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback, Recorder::Idle));
    ASSERT_TRUE(server.WaitConnections(1));
    // An idle call shows that the worker has got past connecting and is in its loop before the
    // connection is dropped.
    ASSERT_TRUE(recorder.WaitForIdles(1));
    server.DropClient();
    ASSERT_TRUE(recorder.WaitFor(2));
    auto events = recorder.Snapshot();
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[1].id, 1);
    client.Stop();
}

TEST(RoomClient, SendingTheLeaveMessageEndsTheWorker)
{
    LoopbackTcpServer server;
    Recorder recorder;
    CTcpClient client(TcpClientForm::Room);
    recorder.client = &client;
    ASSERT_TRUE(client.Start(&recorder, server.address(), server.port(), Recorder::Callback));
    ASSERT_TRUE(recorder.WaitFor(1));
    std::string leave = Frame(44, 0x2001, 0);
    // The leave message must reach the server although sending it ends the worker. The state is
    // read without polling below, so it has to be 0 by the time SendPacket has returned, and the
    // next send must already fail.
    EXPECT_TRUE(client.SendPacket(leave.data(), 44, 0x2001));
    EXPECT_FALSE(client.SendPacket(leave.data(), 44, 0x2003));
    EXPECT_EQ(client.State(), 0);
    ASSERT_TRUE(server.WaitReceived(44));
}

// Stopped while its worker is held inside a callback and frames keep
// coming: Stop waits for that callback, and none starts once it returned.
TEST(RoomClient, StopWaitsForTheCallbackUnderWayAndNoneFollows)
{
    struct Holder {
        // Guards every other field. The worker, the stopper and the test thread hand over through
        // held, stopping, release and stopReturned.
        std::mutex lock;
        std::condition_variable changed;
        int frames = 0;
        bool held = false;
        bool release = false;
        bool stopping = false;
        bool stopReturned = false;
        int callsAfterStop = 0;
        bool stopReturnedInsideTheHeldCall = false;

        static void Callback(void* context, const BYTE* frame, int, LONG)
        {
            auto* self = static_cast<Holder*>(context);
            std::unique_lock<std::mutex> guard(self->lock);
            if (self->stopReturned)
                ++self->callsAfterStop;
            // Connection events return before the count is raised. The third frame is the one
            // held, and later frames pass straight through, so only one call ever blocks.
            if (!frame || ++self->frames != 3)
                return;
            self->held = true;
            self->changed.notify_all();
            // Waiting gives up the lock, which lets the stopper set stopping and, if Stop returned
            // too early, lets it set stopReturned for the next line to see.
            self->changed.wait(guard, [&] { return self->release; });
            self->stopReturnedInsideTheHeldCall = self->stopReturned;
        }
    } holder;
    LoopbackTcpServer server;
    CTcpClient client(TcpClientForm::Room);
    client.SetSettings(Quick(TcpClientForm::Room));
    ASSERT_TRUE(client.Start(&holder, server.address(), server.port(), Holder::Callback));
    ASSERT_TRUE(server.WaitConnections(1));
    std::atomic<bool> sending{true};
    std::thread replies([&] {
        std::string frame = Frame(44, 0x2003, 0);
        // Ends when the flag is cleared or when a send fails, for instance because the stopped
        // client has closed its side.
        while (sending && server.Send(frame)) {
        }
    });
    {
        std::unique_lock<std::mutex> guard(holder.lock);
        ASSERT_TRUE(holder.changed.wait_for(guard, std::chrono::seconds(10), [&] { return holder.held; }));
    }
    std::thread stopper([&] {
        {
            std::lock_guard<std::mutex> guard(holder.lock);
            // Announced before Stop is called, since Stop cannot return until the held callback is
            // released, and the test thread releases it only after seeing this flag.
            holder.stopping = true;
        }
        holder.changed.notify_all();
        client.Stop();
        std::lock_guard<std::mutex> guard(holder.lock);
        holder.stopReturned = true;
    });
    {
        std::unique_lock<std::mutex> guard(holder.lock);
        holder.changed.wait(guard, [&] { return holder.stopping; });
        holder.release = true;
    }
    holder.changed.notify_all();
    // The stopper is joined while frames are still being sent, so a worker that outlived Stop
    // would have something to deliver and callsAfterStop would show it.
    stopper.join();
    sending = false;
    replies.join();
    std::lock_guard<std::mutex> guard(holder.lock);
    EXPECT_FALSE(holder.stopReturnedInsideTheHeldCall) << "Stop returned while a callback ran";
    EXPECT_EQ(holder.callsAfterStop, 0) << "a callback started after Stop returned";
    EXPECT_FALSE(client.IsConnected());
}
