// The facade: every operation runs on the caller's thread. Values and
// requests go to the worker as queued messages or commands; what the caller
// reads comes from the worker's last publication.
#include "carrow.h"

#include "carrow_thread.h"
#include "hall_session.h"
#include "file_word_sum.h"
#include "paths.h"

#include <cstring>

namespace {

// The answer of most LONG operations that find no worker, before Init or after Uninit.
// DownloadUpdater still answers 0 then, and the service and query calls 1.
constexpr LONG kNoWorker = -10007;

// Copies up to the first NUL or limit bytes, whichever comes first, so a buffer of limit bytes
// needs no terminator. Null becomes an empty string. Queued commands own this copy, so the caller
// may free its text on return.
std::string Bounded(const char* text, size_t limit) { return text ? std::string(text, strnlen(text, limit)) : ""; }

} // namespace

// Prepares the worker completely before Start and stores it in m_worker only once it runs. A
// failure therefore leaves the facade without a worker, and Init may be tried again.
LONG CCarrow::InitWithSettings(const CarrowSettings& settings)
{
    if (m_worker)
        return -1;
    auto* worker = new (std::nothrow) CCarrowThread(settings);
    if (!worker)
        return -1;
    // The session is reached directly, not through Run, which is possible only here because the
    // worker has not been started. After Start it belongs to the worker's thread.
    worker->SessionBeforeStart().SetWordSums(FileWordSum(GetAppPath() + u"diy.ini"),
                                             FileWordSum(GetAppPath() + u"Stream.ini"));
    // GetLocalIp needs a port on the caller's side until SetLoginServer gives one.
    worker->caller.loginPort = settings.loginUdpPort;
    if (!worker->Start()) {
        delete worker;
        return -1;
    }
    m_worker = worker;
    return 0;
}

LONG CCarrow::Init() { return InitWithSettings(CarrowSettings{}); }

void CCarrow::Uninit()
{
    // The member is cleared first, so whatever Quit does, later calls find no worker and Init can
    // make a new one.
    CCarrowThread* worker = m_worker;
    m_worker = nullptr;
    try {
        // Exceptions end here so that ReleaseCarrowObject goes on to free the facade.
        CCarrowThread::Quit(worker);
    } catch (...) {
    }
}

void CCarrow::SetUserId(LONG userId, LONG value)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetUserId(userId, value); });
}

void CCarrow::SetNotify(ICarrowNotify* notify)
{
    if (!m_worker)
        return;
    // The caller's side keeps its own pointer because Login reports through it when its command
    // cannot be queued.
    m_worker->caller.notify = notify;
    // At once, not queued: the caller may free the old sink when this returns.
    m_worker->SetNotify(notify);
}

void CCarrow::SetLoginServer(DWORD address, LONG port)
{
    if (!m_worker)
        return;
    CCarrowThread::CallerSide& c = m_worker->caller;
    c.loginServer = address;
    c.loginPort = port;
    // The serial travels with the command so that GetLocalIp can tell whether the worker has
    // caught up. After a second call this count is 2; while the published one is still 1, the
    // caller's address and port are used.
    const unsigned serial = ++c.loginServerSets;
    m_worker->Run([=](CHallSession& s) { s.SetLoginServer(address, port, serial); });
}

DWORD CCarrow::GetLocalIp()
{
    if (!m_worker)
        return 0;
    // The worker's login server once it has taken in the caller's last one
    // (a host that answered may have replaced it); the caller's until then.
    const CCarrowThread::CallerSide& c = m_worker->caller;
    // One copy serves the serial, address and port, so all three come from the same publication.
    const CarrowView view = m_worker->View();
    const bool current = view.loginServerSets == c.loginServerSets;
    SOCKADDR_IN to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = current ? view.loginServer : c.loginServer;
    to.sin_port = htons(static_cast<uint16_t>(current ? view.loginPort : c.loginPort));
    if (to.sin_addr.s_addr == 0)
        return 0;
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return 0;
    DWORD local = 0;
    SOCKADDR_IN mine{};
    socklen_t size = sizeof mine;
    // Connecting a UDP socket sends no packet. It makes the system choose the route and with it
    // the local address, which getsockname then reads. If either call fails, local stays 0 and the
    // socket is still closed.
    if (::connect(s, reinterpret_cast<const SOCKADDR*>(&to), sizeof to) == 0 &&
        ::getsockname(s, reinterpret_cast<SOCKADDR*>(&mine), &size) == 0)
        local = mine.sin_addr.s_addr;
    closesocket(s);
    // Only an address that was found is passed on, so a failed lookup does not overwrite the
    // session's earlier one with 0.
    if (local)
        m_worker->Run([=](CHallSession& session) { session.SetLocalAddress(local); });
    return local;
}

void CCarrow::GetLoginResult(ClientLoginResult* result)
{
    // Without a worker the caller's record is left untouched, not cleared.
    if (m_worker && result)
        *result = m_worker->View().loginResult;
}

void CCarrow::GetUserRecord(HallUserRecord* user)
{
    if (m_worker && user)
        *user = m_worker->View().user;
}

// Queues the login values, then the local address, then the login itself, and the worker relies on
// that order. The return value says nothing about the login's outcome, which comes through
// OnLoginResult.
DWORD CCarrow::Login(LONG clientVersion, LONG value2, LONG value3, LONG value4, LONG value5)
{
    if (!m_worker)
        return 0;
    m_worker->Run([=](CHallSession& s) { s.SetLoginValues(clientVersion, value2, value3, value4, value5); });
    // The local address goes into the login result, so it is known before the login starts.
    DWORD local = GetLocalIp();
    // The updater's sum (a read of the whole program) is taken on the worker,
    // which sends it next; the caller's window shows meanwhile.
    const bool queued = m_worker->Run([clientVersion](CHallSession& s) {
        const DWORD updaterSum = FileWordSum(UpdaterProgramFile());
        // The version goes through DWORD so that a negative one is not sign-extended in a wider
        // WPARAM: -1 becomes 0xFFFFFFFF.
        s.Handle(TM_LOGIN, static_cast<WPARAM>(static_cast<DWORD>(clientVersion)),
                 static_cast<LPARAM>(static_cast<LONG>(updaterSum)));
    });
    // No worker will answer a command that was not queued, so the failure is reported here, on the
    // caller's thread and before Login returns, with the last published result.
    if (!queued) {
        ClientLoginResult result = m_worker->View().loginResult;
        if (ICarrowNotify* notify = m_worker->caller.notify)
            notify->OnLoginResult(1460, &result);
    }
    return local;
}

LONG CCarrow::LoginAccount(AccountLoginRecord record)
{
    if (!m_worker)
        return kNoWorker;
    // The message carries no record, so the account is queued ahead of it. The 1 returned means a
    // worker exists, not that the login succeeded.
    m_worker->Run([=](CHallSession& s) { s.SetAccount(record); });
    m_worker->Post(TM_LOGIN_AUX);
    return 1;
}

LONG CCarrow::RefreshAccount(LONG value)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Post(TM_REQUEST_8205, static_cast<WPARAM>(static_cast<DWORD>(value)));
    return 1;
}

LONG CCarrow::DownloadUpdater()
{
    if (m_worker)
        m_worker->Post(TM_FETCH_UPDATER);
    return 0;
}

DWORD CCarrow::GetFileWordSum(const char16_t* path) { return path ? FileWordSum(CString(path)) : 0; }

void CCarrow::SetChannelServer(DWORD address, LONG port)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetChannelServer(address, port); });
}

// Takes one report at a time: 1 when it is queued, 0 when the arguments are bad, another is
// pending or queueing fails. Arguments are checked before the flag is taken, so a bad call cannot
// leave it set.
LONG CCarrow::SendReport(const void* data, LONG length, LONG value)
{
    if (!m_worker)
        return kNoWorker;
    if (length < 0 || (length > 0 && !data))
        return 0;
    // Testing and setting in one atomic step keeps two callers from both getting through.
    if (m_worker->reportPending.exchange(true))
        return 0;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The block is copied because the worker sends it after this call has returned. Length 0 with
    // null data gives an empty block.
    std::vector<BYTE> block(bytes, bytes + length);
    std::atomic<bool>& pending = m_worker->reportPending;
    if (m_worker->Run([block = std::move(block), value, &pending](CHallSession& s) {
            s.SendReport(block, value);
            pending = false;
        }))
        return 1;
    // The command that would clear the flag was never queued; left set, it would refuse every
    // later report.
    pending = false;
    return 0;
}

LONG CCarrow::SetNoticePeriod(LONG sequence, LONG)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Run([=](CHallSession& s) { s.SetNoticeSequence(sequence); });
    m_worker->Post(TM_HALL_LIST);
    return 0;
}

LONG CCarrow::SetIdListPeriod(LONG a, LONG b, LONG periodSeconds)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Run([=](CHallSession& s) { s.SetIdListValues(a, b, periodSeconds); });
    m_worker->Post(TM_REQUEST_8198, 1);
    return 0;
}

LONG CCarrow::PostEmptyRequest(WPARAM wParam, LPARAM lParam)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Post(TM_EMPTY_REQUEST, wParam, lParam);
    return 0;
}

LONG CCarrow::EnableBulletins(LONG flag)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Run([=](CHallSession& s) { s.SetBulletinFlag(flag); });
    m_worker->Post(TM_REQUEST_8200, 1);
    return 0;
}

LONG CCarrow::PostUnhandled(LPARAM lParam)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Post(TM_UNHANDLED, 0, lParam);
    return 0;
}

LONG CCarrow::DownloadFile(const char* nameOrUrl)
{
    if (!m_worker)
        return kNoWorker;
    // The text goes first because the message that starts the download carries only numbers. At
    // most 259 bytes are kept.
    m_worker->Run([text = Bounded(nameOrUrl, 259)](CHallSession& s) { s.SetDownloadText(text); });
    m_worker->Post(TM_DOWNLOAD_FILE);
    return 0;
}

void CCarrow::SetProgressWindow(HWND window, UINT message)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetProgressWindow(window, message); });
}

void CCarrow::CancelDownload()
{
    // Called directly, since a queued command would have to wait behind the work already ahead of
    // it.
    if (m_worker)
        m_worker->CancelDownload();
}

namespace {

// 1 when the service connection starts: refused while an exchange waits for
// its answer on a connected line, or while no service server is known.
LONG StartService(CCarrowThread& worker, const ServiceRequestValues& values)
{
    const CarrowView view = worker.View();
    if (view.serviceConnectionServer == 0 || (view.serviceOpen && worker.ServiceLineConnected()))
        return 0;
    // 1 means the start was queued, not that the connection is up.
    return worker.Run([values](CHallSession& s) { s.StartServiceRequest(values); }) ? 1 : 0;
}

ServiceRequestValues ServiceValues(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length)
{
    ServiceRequestValues values{a, b, c, d, {}};
    // Copies by length and does not stop at a NUL, unlike Bounded. A length of 200 takes 128
    // bytes; null text or a length of 0 or less leaves the text empty.
    if (text && length > 0)
        values.text.assign(text, std::min<size_t>(static_cast<size_t>(length), 128));
    return values;
}

} // namespace

LONG CCarrow::SetServiceRequest(LONG a, LONG b, LONG c, const char* text, LONG length)
{
    return m_worker ? StartService(*m_worker, ServiceValues(a, b, c, 0, text, length)) : 1;
}

LONG CCarrow::SetServiceRequestEx(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length)
{
    return m_worker ? StartService(*m_worker, ServiceValues(a, b, c, d, text, length)) : 1;
}

LONG CCarrow::QueryProgramUrl(LONG programId, LONG t)
{
    if (m_worker)
        m_worker->Post(TM_PROGRAM_URL, static_cast<WPARAM>(static_cast<DWORD>(programId)), t);
    return 1;
}

LONG CCarrow::QueryValue()
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8191);
    return 1;
}

void CCarrow::OnTimer(DWORD elapsedMs)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.OnTimer(elapsedMs); });
}

LONG CCarrow::GetServerList(PartnerSite* buffer, LONG sizeBytes)
{
    if (!m_worker || !buffer || sizeBytes <= 0)
        return 0;
    const CarrowView view = m_worker->View();
    // Only whole entries count: at 52 bytes each, a buffer of 200 bytes takes 3.
    LONG fit = sizeBytes / static_cast<LONG>(sizeof(PartnerSite));
    LONG count = 0;
    for (int i = 0; i < kServerListSize && count < fit; ++i) {
        // An entry with id 0 and no name ends the list; id 0 with a name is still copied.
        if (view.serverList[i].id == 0 && view.serverList[i].name[0] == 0)
            break;
        buffer[count++] = view.serverList[i];
    }
    return count;
}

LONG CCarrow::GetLoginValue() { return m_worker ? m_worker->View().loginValue : 0; }

void CCarrow::QueryRoomServer(WPARAM wParam, LPARAM lParam)
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8453, wParam, lParam);
}

void CCarrow::SetClientValue1(LONG value)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetClientValue1(value); });
}

void CCarrow::SetClientValue2(LONG value)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetClientValue2(value); });
}

void CCarrow::SetNoticeInterval(LONG seconds)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetNoticeInterval(seconds); });
}

void CCarrow::EnableChannelKeepAlive(LONG flag)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.EnableChannelKeepAlive(flag); });
}

void CCarrow::SetClientPair(LONG a, LONG b)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetClientPair(a, b); });
}

LONG CCarrow::GetRoundTrip() { return m_worker ? m_worker->View().roundTrip : 0xffff; }

void CCarrow::ReconnectList()
{
    if (m_worker)
        m_worker->Post(TM_CONNECT_TCP1);
}

void CCarrow::SetListVersion(LONG value)
{
    if (m_worker)
        m_worker->Run([=](CHallSession& s) { s.SetListVersion(value); });
}

void CCarrow::SetLoginHost(const char* host)
{
    // A null host is queued as an empty one and so also selects the configured login host.
    if (m_worker)
        m_worker->Run([text = Bounded(host, 255)](CHallSession& s) { s.SetLoginHost(text); });
}

void CCarrow::RequestText(WPARAM wParam, LONG a, LONG b)
{
    if (!m_worker)
        return;
    // Packs a into the high and b into the low 16 bits: 2 and 5 give 0x00020005. The mask keeps a
    // negative b from overwriting a, and the upper half of a is lost.
    LPARAM packed = static_cast<LPARAM>(static_cast<LONG>((static_cast<DWORD>(a) << 16) | (static_cast<DWORD>(b) & 0xFFFF)));
    m_worker->Post(TM_REQUEST_8454, wParam, packed);
}

void CCarrow::RequestText2(WPARAM wParam, LONG value)
{
    // Only 16 bits survive, with their sign: 70000 arrives as 4464.
    if (m_worker)
        m_worker->Post(TM_REQUEST_8455, wParam, static_cast<SHORT>(value));
}

void CCarrow::OpenAccountStream(LONG userId, const char* signText)
{
    if (!m_worker)
        return;
    // The sign text is queued before the connect message, which carries only the user id.
    m_worker->Run([text = Bounded(signText, 256)](CHallSession& s) { s.SetSignText(text); });
    m_worker->Post(TM_CONNECT_TCP4, static_cast<WPARAM>(static_cast<DWORD>(userId)));
}

void CCarrow::OpenPackageStream(WPARAM wParam)
{
    if (m_worker)
        m_worker->Post(TM_CONNECT_TCP3, wParam);
}

void CCarrow::QueryActivities()
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8457);
}
