// The persistent TCP client of both communication libraries: one server
// address, a worker thread of its own that connects without blocking,
// reconnects for ever with a fixed back-off and hands every complete frame
// to its owner's callback. Sends run on the caller's thread.
//
// What differs between the room form (Quillet) and the hall form (Carrow)
// is all in TcpClientSettings: the back-off, which events are reported, the
// send time-out and the message that ends the connection.
#pragma once

#include "frame_assembler.h"
#include "winsock.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

enum class TcpClientForm { Room, Hall };

// The name of every client's worker thread (at most 15 characters).
constexpr char kTcpClientThreadName[] = "ostrel-tcp";

// A form's waits and reports; tests shorten the waits, the defaults are the forms' own.
struct TcpClientSettings {
    DWORD backoffSleepMs;     // one pass of the back-off after a failed connect
    int backoffPasses;        // passes to wait before the next connect
    bool reportFailedConnect; // (null, 0, -1) once for each failed attempt
    bool reportReconnect;     // (null, 0, 1) instead of 0 for a connect after a loss
    DWORD connectWaitMs;      // wait for a connect in progress
    DWORD readWaitMs;         // wait for data while connected
    DWORD selectErrorSleepMs; // after a failed wait while connected
    DWORD readErrorSleepMs;   // after a lost connection
    DWORD socketErrorSleepMs; // after a socket could not be created
    DWORD sendTimeoutMs;      // the socket's send time-out; 0 leaves it unset
    int sendTries;
    DWORD sendRetryMs;
    LONG closingId;           // a sent packet with this id ends the connection; 0 none

    static TcpClientSettings For(TcpClientForm form);
};

// (owner context, frame or null, frame length, header word 1 or an event):
// (null, 0, 0) connected; (null, 0, 1) connected again after a loss;
// (null, 0, -1) a connect failed.
using TcpReceiveCallback = void (*)(void* context, const BYTE* frame, int length, LONG id);
// After every pass of the worker that began connected.
using TcpIdleCallback = void (*)(void* context);

class CTcpClient {
public:
    explicit CTcpClient(TcpClientForm form = TcpClientForm::Room);
    CTcpClient(const CTcpClient&) = delete;
    CTcpClient& operator=(const CTcpClient&) = delete;
    ~CTcpClient();

    // Address in network order, port in host order. 1 when a worker runs
    // afterwards. With a worker running for the same address, reports a
    // connect at once and keeps the connection. The callbacks run on the
    // worker thread, inside a guard that swallows what they throw.
    BOOL Start(void* context, DWORD address, int port, TcpReceiveCallback callback,
               TcpIdleCallback idle = nullptr);
    // Stops the worker and closes the socket. Waits for a callback under
    // way, so a callback must not wait for the thread that stops the client.
    // From the worker itself it is RequestStop.
    BOOL Stop();
    // 1 when the whole packet went to the socket; 0 when the send buffer
    // stayed full for sendTries tries, sendRetryMs apart.
    BOOL SendPacket(const void* buffer, int length, LONG id);
    // The next connect goes to this address; an open connection stays.
    void SetServerAddress(DWORD address, int port);
    bool IsConnected() const;
    // Ends the worker after its current pass without waiting; the form a
    // callback uses to end its own connection.
    void RequestStop();

    void SetExtraLength(int extraLength) { m_extraLength = extraLength; }
    void SetSettings(const TcpClientSettings& settings) { m_settings = settings; }
    // 0 never connected, 1 lost after a connection, 2 connected.
    int State() const { return m_state; }

private:
    bool OnWorker() const;
    void WakeWorker();
    // Sleeps, but no longer than the worker is to run.
    void Pause(DWORD ms);
    void Run();
    void Pass(CFrameAssembler& assembler);
    void ConnectPass(CFrameAssembler& assembler);
    void ReadPass(CFrameAssembler& assembler);
    void Deliver(const BYTE* frame, int length, LONG id);
    void Idle();
    void CloseSocket();
    void FailConnect();

    TcpClientSettings m_settings;
    SOCKADDR_IN m_address{};
    std::atomic<int> m_state{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_reportConnect{false}; // a Start for the running connection
    std::atomic<bool> m_restart{false};       // a Start from a callback for another address
    SOCKET m_socket = INVALID_SOCKET;
    void* m_context = nullptr;
    std::atomic<int> m_extraLength{0};
    std::atomic<int> m_attempts{0};
    std::atomic<int> m_backoff{0};
    TcpReceiveCallback m_callback = nullptr;
    TcpIdleCallback m_idle = nullptr;

    mutable std::mutex m_socketLock; // the close-and-reset, each send, the address
    std::mutex m_threadLock;         // the worker thread
    std::thread m_thread;
    std::atomic<std::thread::id> m_workerId{};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseChanged;
};
