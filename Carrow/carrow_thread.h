// Carrow's worker: a thread driven by thread messages that performs every
// UDP request, the logins, the polls and the worker's own downloads one
// after another, owns the hall's TCP streams and the download threads, and
// calls the main program's ICarrowNotify (also from those threads).
#pragma once

#include "carrow_messages.h"
#include "carrow_notify.h"
#include "carrow_settings.h"
#include "carrow_state.h"
#include "codec/hall_requests.h"
#include "download_job.h"
#include "hall_reply.h"
#include "service_exchange.h"
#include "sync.h"
#include "tcp_client.h"
#include "winsock.h"

#include <atomic>
#include <mutex>
#include <thread>

class CCarrowThread {
public:
    static constexpr LONG kNoReply = 1460;
    static constexpr LONG kShortSend = -10003;
    static constexpr LONG kWrongReply = -1000;

    explicit CCarrowThread(const CarrowSettings& settings);
    ~CCarrowThread();
    CCarrowThread(const CCarrowThread&) = delete;
    CCarrowThread& operator=(const CCarrowThread&) = delete;

    // Starts the thread and waits for it to be ready; false when it cannot start.
    bool Start();
    // Ends the worker and frees it. One that does not end in time (stuck in
    // a notification) is cut off and frees itself when it ends.
    static void Quit(CCarrowThread* worker);

    // Posts to the worker, repeating a failed post up to `tries` times 50 ms apart.
    BOOL Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, int tries = 3);

    std::mutex& DataLock() { return m_dataLock; }
    CarrowState& State() { return m_state; } // under DataLock()
    const CarrowSettings& Settings() const { return m_settings; }
    void SetNotify(ICarrowNotify* notify) { m_notify = notify; }
    ICarrowNotify* GetNotify() const { return m_notify.load(); }

    // Periods in ms (0: off) and the clock that OnTimer advances.
    std::atomic<LONG> noticePeriod{0}, idListPeriod{0}, bulletinPeriod{0}, statusPeriod{0};
    std::atomic<LONG> keepAliveEnabled{0};
    std::atomic<LONG> roundTrip{35};
    DWORD clock = 0; // only OnTimer's thread

    // 0 with the reply filled, kShortSend or kNoReply. A reply counts only
    // when it comes from the address and port asked, has the length of its
    // word 0, answers the command sent and, when given, the match value.
    LONG UdpRequest(const std::vector<BYTE>& request, DWORD address, int port, const LONG* match, HallReply& reply);
    // The last login fallback: 0 with the reply filled, or kNoReply.
    LONG TcpRequest(const std::vector<BYTE>& request, DWORD address, int port, HallReply& reply);
    void DispatchReply(const HallReply& reply);

    // Service connection requests; 1 when a connection started.
    LONG StartServiceRequest(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length);
    // Cuts the file download that the main program asked for, if one runs.
    void CancelDownloadThread();

private:
#define CARROW_DECLARE_HANDLER(name, value, handler) void handler(WPARAM wParam, LPARAM lParam);
    CARROW_THREAD_MESSAGES(CARROW_DECLARE_HANDLER)
#undef CARROW_DECLARE_HANDLER

    void Run();
    void Dispatch(const MSG& msg);
    bool OpenUdpSocket();
    void CloseUdpSocket();
    bool WaitReadable(SOCKET s, DWORD timeoutMs);
    template <class Call>
    void Notify(Call call);

    // Logins.
    LoginIdentity Identity();
    LONG RunLogin(const std::vector<BYTE>& request, bool tcpFallback, HallReply& reply);
    // A login-route request whose reply fills the account records; its word 3 is the result.
    LONG AccountExchange(const std::vector<BYTE>& request, LONG command, bool tcpFallback);
    void FinishClientLogin(LONG result, LONG clientVersion, const HallReply& reply);
    // Polls and queries.
    HallRequestContext Context(bool withListValue = false);
    bool ServiceRequest(const std::vector<BYTE>& request, HallReply& reply, const LONG* match = nullptr);
    // Replies beyond the logins, the refresh and the keep-alive.
    void DispatchHallReply(const HallReply& reply);
    void OnNoticeReply(const HallReply& reply);
    void OnIdListReply(const HallReply& reply);
    void OnBulletinReply(const HallReply& reply);
    void OnStatusPollReply(const HallReply& reply);
    void ReportIdListEntries(LONG value);

    // The hall's TCP streams; each callback runs on its stream's thread.
    enum Stream { kRoomList, kEventStream, kPackageStream, kAccountStream, kService, kStreamCount };
    bool StartStream(Stream stream, DWORD server, int port, TcpReceiveCallback callback);
    DWORD ServiceServer();
    void StopStreams();
    bool ConnectRoomList();
    void OnRoomListFrame(const BYTE* frame, int length);
    void OnEventFrame(const BYTE* frame, int length);
    void OnPackageFrame(const BYTE* frame, int length);
    void OnAccountFrame(const BYTE* frame, int length);
    void OnServiceFrame(const BYTE* frame, int length);

    // Downloads and the reports that go over HTTP.
    HttpFetchRequest UpdateServerFetch(const std::string& remotePath, const char16_t* localName, DWORD wordSum);
    void KeepJob(const std::shared_ptr<CDownloadJob>& job, bool cancellable);
    void FetchUpdater();
    void WriteUpdateIni();
    void ReportClientInfo(LONG clientVersion);

    const CarrowSettings m_settings;
    std::mutex m_dataLock;
    CarrowState m_state;
    std::atomic<ICarrowNotify*> m_notify{nullptr};

    SOCKET m_udp = INVALID_SOCKET;
    std::thread m_thread;
    std::atomic<DWORD> m_threadId{0};
    CEvent m_ready{true, false};
    CEvent m_ended{true, false};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_orphan{false};

    CServiceExchange m_serviceExchange; // under m_dataLock
    std::vector<LONG> m_idTable;        // the ids the last id-list reply asked about; worker thread only

    std::mutex m_jobLock;
    std::vector<std::shared_ptr<CDownloadJob>> m_jobs;
    std::shared_ptr<CDownloadJob> m_keptDownload;

    // Last, so they stop before anything their callbacks read goes away.
    CTcpClient m_streams[kStreamCount] = {CTcpClient(TcpClientForm::Hall), CTcpClient(TcpClientForm::Hall),
                                          CTcpClient(TcpClientForm::Hall), CTcpClient(TcpClientForm::Hall),
                                          CTcpClient(TcpClientForm::Hall)};
};

// Calls the sink unless there is none or the worker is being ended (the
// sink may be gone by then).
template <class Call>
void CCarrowThread::Notify(Call call)
{
    ICarrowNotify* notify = m_notify.load();
    if (notify && !m_stopping)
        call(notify);
}
