// Carrow's worker: the thread, sockets and download threads under the hall
// session. One thread owns the session and everything it knows; the
// facade's calls reach it as queued messages and commands, the streams'
// connects and frames likewise, and the caller reads only what the session
// publishes. Every ICarrowNotify call runs on this thread.
#pragma once

#include "hall_session.h"
#include "tcp_client.h"
#include "winsock.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CCarrowThread final : private IHallTransport {
public:
    using Command = std::function<void(CHallSession&)>;

    explicit CCarrowThread(const CarrowSettings& settings);
    ~CCarrowThread();
    CCarrowThread(const CCarrowThread&) = delete;
    CCarrowThread& operator=(const CCarrowThread&) = delete;

    // The session before the thread runs, for the values Init hands over.
    CHallSession& SessionBeforeStart() { return m_session; }
    // Starts the thread; false when it cannot start.
    bool Start();
    // Ends the worker and frees it. Returns once the thread has ended: a
    // notification that is running is waited for, none starts afterwards.
    static void Quit(CCarrowThread* worker);

    // Queues a thread message (TM_*); false once the worker has ended.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    // Queues a call that the worker makes on its session.
    bool Run(Command command);
    // Switches the session's sink from the caller's thread; see CNotifyGate.
    void SetNotify(ICarrowNotify* notify) { m_session.SetNotify(notify); }

    // The session's last publication.
    CarrowView View() const;
    // Cuts the file download that the main program asked for, if one runs.
    void CancelDownload();
    bool ServiceLineConnected() const { return m_streams[static_cast<int>(HallStream::Service)].IsConnected(); }

    // The facade's own values, read and written on the caller's thread only.
    struct CallerSide {
        ICarrowNotify* notify = nullptr;
        DWORD loginServer = 0;
        LONG loginPort = 0;
        unsigned loginServerSets = 0;
    } caller;
    // Set by the facade when it hands a report over, cleared by the worker
    // once the report has had its answer.
    std::atomic<bool> reportPending{false};

private:
    struct Item {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        Command command; // set: a command instead of a message
    };
    struct StreamLink {
        CCarrowThread* worker;
        HallStream stream;
    };

    bool Queue(Item item);
    void Loop();
    // Ends the thread, the streams and the downloads and waits for them;
    // nothing once they have ended.
    void Stop();
    static void OnStreamEvent(void* context, const BYTE* frame, int length, LONG id);
    bool WaitReadable(SOCKET s, DWORD timeoutMs);
    void CloseUdpSocket();
    void StopStreams();

    // IHallTransport.
    bool OpenUdp() override;
    LONG UdpRequest(const std::vector<BYTE>& request, DWORD address, int port, const LONG* match,
                    HallReply& reply) override;
    LONG TcpRequest(const std::vector<BYTE>& request, DWORD address, int port, HallReply& reply) override;
    DWORD Resolve(const std::string& host) override;
    bool StartStream(HallStream stream, DWORD server, int port) override;
    bool SendOnStream(HallStream stream, const std::vector<BYTE>& packet) override;
    void StopStream(HallStream stream) override;
    bool StreamConnected(HallStream stream) override;
    LONG Fetch(const HttpFetchRequest& request) override;
    void FetchInBackground(CDownloadJob::Body body, bool cancellable) override;
    void Publish(const CarrowView& view) override;

    const CarrowSettings m_settings;
    CHallSession m_session; // the worker thread's, once it runs
    std::atomic<bool> m_stopping{false};
    SOCKET m_udp = INVALID_SOCKET;
    std::thread m_thread;

    std::mutex m_queueLock;
    std::condition_variable m_queued;
    std::deque<Item> m_queue;
    bool m_queueOpen = true;

    mutable std::mutex m_viewLock; // the publication and the cancellable download
    CarrowView m_view;
    std::shared_ptr<CDownloadJob> m_cancellable;

    std::vector<std::shared_ptr<CDownloadJob>> m_jobs; // the worker thread's
    HttpFetchCancel m_fetchCancel; // the fetch the worker waits for, cut by Quit

    StreamLink m_links[kHallStreamCount];
    // Last, so they stop before anything their callbacks reach goes away.
    CTcpClient m_streams[kHallStreamCount] = {CTcpClient(TcpClientForm::Hall), CTcpClient(TcpClientForm::Hall),
                                              CTcpClient(TcpClientForm::Hall), CTcpClient(TcpClientForm::Hall),
                                              CTcpClient(TcpClientForm::Hall)};
};
