// The hall session: Carrow's rules apart from sockets and threads. It holds
// what the worker knows (identity, servers, the records it hands out, the
// poll values and periods, the id table, the service exchange), takes the
// worker's messages, OnTimer's ticks and the streams' connects and frames,
// asks its transport for every request and send, and calls ICarrowNotify.
//
// Everything here runs on one thread (the worker's, or a test's); only
// Close may come from another.
#pragma once

#include "carrow_messages.h"
#include "carrow_notify.h"
#include "carrow_settings.h"
#include "carrow_state.h"
#include "codec/hall_requests.h"
#include "hall_transport.h"
#include "notify_gate.h"
#include "service_exchange.h"

#include <atomic>
#include <string>
#include <vector>

// The updater program the client starts ("update.exe" of the program folder,
// or "update" where that is the one that runs), where a fetched one goes.
CString UpdaterProgramFile();

class CHallSession {
public:
    static constexpr LONG kNoReply = 1460;
    static constexpr LONG kShortSend = -10003;
    static constexpr LONG kWrongReply = -1000;

    CHallSession(IHallTransport& transport, const CarrowSettings& settings);
    CHallSession(const CHallSession&) = delete;
    CHallSession& operator=(const CHallSession&) = delete;

    // The facade's set-up values. The sink may be switched from any thread;
    // the old one is no longer called once this returns.
    void SetNotify(ICarrowNotify* notify) { m_notify.Set(notify); }
    void SetUserId(LONG userId, LONG value);
    void SetLoginServer(DWORD address, LONG port, unsigned serial);
    void SetLocalAddress(DWORD address) { m_state.localAddress = address; }
    void SetLoginValues(LONG clientVersion, LONG value2, LONG value3, LONG value4, LONG value5);
    void SetAccount(const AccountLoginRecord& account) { m_state.account = account; }
    void SetWordSums(DWORD diy, DWORD stream);
    void SetChannelServer(DWORD address, LONG port);
    void SetNoticeSequence(LONG sequence) { m_state.noticeSequence[1] = sequence; }
    // Periods below 120 s become 300 s.
    void SetIdListValues(LONG a, LONG b, LONG periodSeconds);
    void SetBulletinFlag(LONG flag) { m_state.bulletinFlag = flag; }
    void SetDownloadText(std::string text) { m_state.downloadText = std::move(text); }
    void SetProgressWindow(HWND window, UINT message);
    void SetClientValue1(LONG value) { m_state.clientValue1 = value; }
    void SetClientValue2(LONG value) { m_state.clientValue2 = value; }
    void SetNoticeInterval(LONG seconds) { m_noticePeriod = seconds > 0 ? seconds * 1000 : 0; }
    void EnableChannelKeepAlive(LONG flag) { m_keepAliveEnabled = flag != 0; }
    void SetClientPair(LONG a, LONG b);
    void SetListVersion(LONG value) { m_state.listValue = value; }
    void SetLoginHost(std::string host) { m_state.loginHost = std::move(host); }
    void SetSignText(std::string text) { m_state.signText = std::move(text); }

    // The report 8210 with its value.
    void SendReport(const std::vector<BYTE>& data, LONG value);
    // Starts the service connection unless an exchange is open on a connected line.
    void StartServiceRequest(const ServiceRequestValues& values);

    // One of the worker's thread messages; others are ignored.
    void Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // OnTimer: advances the clock and queues the polls that are due.
    void OnTimer(DWORD elapsedMs);
    // A stream's connect (null frame) or one whole frame, header included.
    void OnStreamFrame(HallStream stream, const BYTE* frame, int length);

    // Any thread: from now on no notification starts.
    void Close() { m_closed = true; }
    // What the caller may read, as it stands.
    CarrowView View() const;
    void Publish() { m_transport.Publish(View()); }

private:
#define CARROW_DECLARE_HANDLER(name, value, handler) void handler(WPARAM wParam, LPARAM lParam);
    CARROW_THREAD_MESSAGES(CARROW_DECLARE_HANDLER)
#undef CARROW_DECLARE_HANDLER

    // Publishes first, so that what the caller reads is never older than
    // what the sink was told.
    template <class Call>
    void Notify(Call call);
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return m_transport.Post(message, wParam, lParam); }

    // Logins.
    LONG RunLogin(const std::vector<BYTE>& request, bool tcpFallback, HallReply& reply);
    // A login-route request whose reply fills the account records; its word 3 is the result.
    LONG AccountExchange(const std::vector<BYTE>& request, LONG command, bool tcpFallback);
    void FinishClientLogin(LONG result, LONG clientVersion, const HallReply& reply);
    void DispatchReply(const HallReply& reply);
    // Polls and queries.
    HallRequestContext Context(bool withListValue = false);
    bool ServiceRequest(const std::vector<BYTE>& request, HallReply& reply, const LONG* match = nullptr);
    void DispatchHallReply(const HallReply& reply);
    void OnNoticeReply(const HallReply& reply);
    void OnIdListReply(const HallReply& reply);
    void OnBulletinReply(const HallReply& reply);
    void OnStatusPollReply(const HallReply& reply);
    void ReportIdListEntries(LONG value);
    // Streams.
    bool StartStream(HallStream stream, DWORD server, int port);
    bool ConnectRoomList();
    void StartStatusPoll();
    void OnRoomListFrame(const BYTE* frame, int length);
    void OnEventFrame(const BYTE* frame, int length);
    void OnPackageFrame(const BYTE* frame, int length);
    void OnAccountFrame(const BYTE* frame, int length);
    void OnServiceFrame(const BYTE* frame, int length);
    // Downloads and the reports that go over HTTP.
    HttpFetchRequest UpdateServerFetch(const std::string& remotePath, const char16_t* localName, DWORD wordSum);
    void FetchUpdater();
    void WriteUpdateIni();
    void ReportClientInfo(LONG clientVersion);

    IHallTransport& m_transport;
    const CarrowSettings m_settings;
    CNotifyGate m_notify;
    std::atomic<bool> m_closed{false};

    CarrowState m_state;
    unsigned m_loginServerSets = 0;
    // Periods in ms (0: off) and the clock that OnTimer advances.
    LONG m_noticePeriod = 0, m_idListPeriod = 0, m_bulletinPeriod = 0, m_statusPeriod = 0;
    bool m_keepAliveEnabled = false;
    DWORD m_clock = 0;
    LONG m_roundTrip = 35;
    std::vector<LONG> m_idTable; // the ids the last id-list reply asked about
    CServiceExchange m_serviceExchange;
    // Streams 1 to 4 handle one frame after their opening request.
    bool m_awaitingFrame[kHallStreamCount] = {};
};

template <class Call>
void CHallSession::Notify(Call call)
{
    if (!m_notify.HasSink() || m_closed)
        return;
    Publish();
    m_notify.Call(call);
}
