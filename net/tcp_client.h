// The persistent TCP client of both communication libraries: one server
// address, a worker thread of its own that connects without blocking,
// reconnects for ever with a fixed back-off and hands every complete frame
// to its owner. Sends run on the caller's thread.
//
// The room form (Quillet) reports through the virtual hooks and reports
// lost connections and failed connects; the hall form (Carrow) calls its
// callback directly, backs off longer and reports only connects.
#pragma once

#include "frame_assembler.h"
#include "winsock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

enum class TcpClientForm { Room, Hall };

// The client's waits; tests shorten them, the defaults are the forms' own.
struct TcpClientTiming {
    DWORD backoffSleepMs;     // one pass of the back-off after a failed connect
    int backoffPasses;        // passes to wait before the next connect
    DWORD connectWaitMs;      // wait for a connect in progress
    DWORD readWaitMs;         // wait for data while connected
    DWORD selectErrorSleepMs; // after a failed wait while connected
    DWORD readErrorSleepMs;   // after a lost connection
    DWORD socketErrorSleepMs; // after a socket could not be created
    int sendTries;
    DWORD sendRetryMs;
    DWORD stopWaitMs;         // how long Stop waits for a callback to return

    static TcpClientTiming For(TcpClientForm form);
};

// (owner context, frame or null, frame length, header word 1 or an event).
using TcpReceiveCallback = void (*)(void* context, const BYTE* frame, int length, LONG id);

class CTcpClient {
public:
    explicit CTcpClient(TcpClientForm form = TcpClientForm::Room);
    CTcpClient(const CTcpClient&) = delete;
    CTcpClient& operator=(const CTcpClient&) = delete;

    // Address in network order, port in host order. 1 when a worker runs
    // afterwards. With a worker running for the same address, reports a
    // connect at once and keeps the connection.
    BOOL Start(void* context, DWORD address, int port, TcpReceiveCallback callback);
    // Stops the worker and closes the socket; not for the worker itself.
    BOOL Stop();
    // 1 when the whole packet went to the socket; 0 when the send buffer
    // stayed full for sendTries tries, sendRetryMs apart.
    BOOL SendPacket(const void* buffer, int length, LONG id);
    // Room form: the next connect goes to this address; an open connection stays.
    void SetServerAddress(DWORD address, int port);
    bool IsConnected() const;
    // Ends the worker after its current pass without waiting; the form a
    // callback uses to end its own connection.
    void RequestStop();

    void SetExtraLength(int extraLength) { m_extraLength = extraLength; }
    void SetTiming(const TcpClientTiming& timing) { m_timing = timing; }
    // 0 never connected, 1 lost after a connection, 2 connected.
    int State() const { return m_state; }

    // Events: (null, 0, 0) connected; (null, 0, 1) connected again after a
    // loss (room form); (null, 0, -1) a connect failed (room form).
    virtual void OnReceive(const BYTE* frame, int length, LONG id);
    virtual void OnIdle();
    virtual ~CTcpClient();

private:
    struct Control;

    void Run(const std::shared_ptr<Control>& control);
    bool Pass(Control& control, CFrameAssembler& assembler);
    bool ConnectPass(Control& control, CFrameAssembler& assembler);
    bool ReadPass(Control& control, CFrameAssembler& assembler);
    bool Deliver(Control& control, const BYTE* frame, int length, LONG id);
    void Hook(const BYTE* frame, int length, LONG id);
    void CallCallback(const BYTE* frame, int length, LONG id);
    void CloseSocket();
    void FailConnect();

    const TcpClientForm m_form;
    TcpClientTiming m_timing;
    SOCKADDR_IN m_address{};
    std::atomic<int> m_state{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_stopRequested{false};
    SOCKET m_socket = INVALID_SOCKET;
    void* m_context = nullptr;
    std::atomic<int> m_extraLength{0};
    std::atomic<int> m_attempts{0};
    std::atomic<int> m_backoff{0};
    TcpReceiveCallback m_callback = nullptr;

    mutable std::mutex m_socketLock; // the close-and-reset and each send
    std::mutex m_threadLock;         // the worker thread and its control
    std::thread m_thread;
    std::shared_ptr<Control> m_control;
};
