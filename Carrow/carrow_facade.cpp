#include "carrow.h"

#include "carrow_thread.h"
#include "paths.h"
#include "ticks.h"
#include "file_word_sum.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

constexpr LONG kNoWorker = -10007;

// One pass of the worker clock: a period fires when the clock is a multiple of it.
bool Due(DWORD clock, LONG period) { return period > 0 && clock % static_cast<DWORD>(period) == 0; }

std::string Bounded(const char* text, size_t limit) { return text ? std::string(text, strnlen(text, limit)) : ""; }

} // namespace

LONG CCarrow::InitWithSettings(const CarrowSettings& settings)
{
    if (m_worker)
        return -1;
    auto* worker = new (std::nothrow) CCarrowThread(settings);
    if (!worker)
        return -1;
    {
        std::lock_guard<std::mutex> lock(worker->DataLock());
        worker->State().diyWordSum = FileWordSum(GetAppPath() + u"diy.ini");
        worker->State().streamWordSum = FileWordSum(GetAppPath() + u"Stream.ini");
    }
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
    CCarrowThread* worker = m_worker;
    m_worker = nullptr;
    try {
        CCarrowThread::Quit(worker);
    } catch (...) {
    }
}

void CCarrow::SetUserId(LONG userId, LONG value)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().identity.userId = userId;
    m_worker->State().identity.secondValue = value;
}

void CCarrow::SetNotify(ICarrowNotify* notify)
{
    if (m_worker)
        m_worker->SetNotify(notify);
}

void CCarrow::SetLoginServer(DWORD address, LONG port)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().loginServer = address;
    m_worker->State().loginPort = port;
}

DWORD CCarrow::GetLocalIp()
{
    if (!m_worker)
        return 0;
    SOCKADDR_IN to{};
    to.sin_family = AF_INET;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        to.sin_addr.s_addr = m_worker->State().loginServer;
        to.sin_port = htons(static_cast<uint16_t>(m_worker->State().loginPort));
    }
    if (to.sin_addr.s_addr == 0)
        return 0;
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return 0;
    DWORD local = 0;
    SOCKADDR_IN mine{};
    socklen_t size = sizeof mine;
    if (::connect(s, reinterpret_cast<const SOCKADDR*>(&to), sizeof to) == 0 &&
        ::getsockname(s, reinterpret_cast<SOCKADDR*>(&mine), &size) == 0)
        local = mine.sin_addr.s_addr;
    closesocket(s);
    if (local) {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().localAddress = local;
    }
    return local;
}

void CCarrow::GetLoginResult(ClientLoginResult* result)
{
    if (!m_worker || !result)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    *result = m_worker->State().loginResult;
}

void CCarrow::GetUserRecord(HallUserRecord* user)
{
    if (!m_worker || !user)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    *user = m_worker->State().user;
}

DWORD CCarrow::Login(LONG clientVersion, LONG value2, LONG value3, LONG value4, LONG value5)
{
    if (!m_worker)
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        LoginIdentity& id = m_worker->State().identity;
        id.clientVersion = clientVersion;
        id.value2 = value2;
        id.value3 = value3;
        id.value4 = value4;
        id.value5 = value5;
    }
    // The local address goes into the login result, so it is known before the worker starts.
    DWORD local = GetLocalIp();
    DWORD updaterSum = FileWordSum(GetAppPath() + u"update.exe");
    if (!m_worker->Post(TM_LOGIN, static_cast<WPARAM>(static_cast<DWORD>(clientVersion)),
                        static_cast<LPARAM>(static_cast<LONG>(updaterSum)))) {
        ClientLoginResult result;
        GetLoginResult(&result);
        if (ICarrowNotify* notify = m_worker->GetNotify())
            notify->OnLoginResult(1460, &result);
    }
    return local;
}

LONG CCarrow::LoginAccount(AccountLoginRecord record)
{
    if (!m_worker)
        return kNoWorker;
    LONG clientVersion;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().account = record;
        clientVersion = m_worker->State().identity.clientVersion;
    }
    m_worker->Post(TM_LOGIN_AUX, static_cast<WPARAM>(static_cast<DWORD>(clientVersion)));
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
        m_worker->Post(TM_FETCH_UPDATER, 0, 0, 1);
    return 0;
}

DWORD CCarrow::GetFileWordSum(const char16_t* path) { return path ? FileWordSum(CString(path)) : 0; }

void CCarrow::SetChannelServer(DWORD address, LONG port)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().channelServer = address;
    m_worker->State().channelPort = port;
}

LONG CCarrow::SendReport(const void* data, LONG length, LONG value)
{
    if (!m_worker)
        return kNoWorker;
    if (length < 0 || (length > 0 && !data))
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        CarrowState& s = m_worker->State();
        if (s.reportPending)
            return 0;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        s.pendingReport.assign(bytes, bytes + length);
        s.reportValue = value;
        s.reportPending = true;
    }
    if (m_worker->Post(TM_SEND_BLOB, 0, length))
        return 1;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().pendingReport.clear();
    m_worker->State().reportPending = false;
    return 0;
}

LONG CCarrow::SetNoticePeriod(LONG sequence, LONG)
{
    if (!m_worker)
        return kNoWorker;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().noticeSequence[1] = sequence;
    }
    m_worker->Post(TM_HALL_LIST);
    return 0;
}

LONG CCarrow::SetIdListPeriod(LONG a, LONG b, LONG periodSeconds)
{
    if (!m_worker)
        return kNoWorker;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().idListA = a;
        m_worker->State().idListB = b;
        m_worker->State().idListPeriodSeconds = periodSeconds < 120 ? 300 : periodSeconds;
    }
    m_worker->Post(TM_REQUEST_8198, 1);
    return 0;
}

LONG CCarrow::PostEmptyRequest(WPARAM wParam, LPARAM lParam)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Post(TM_EMPTY_REQUEST, wParam, lParam, 1);
    return 0;
}

LONG CCarrow::EnableBulletins(LONG flag)
{
    if (!m_worker)
        return kNoWorker;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().bulletinFlag = flag;
    }
    m_worker->Post(TM_REQUEST_8200, 1);
    return 0;
}

LONG CCarrow::PostUnhandled(LPARAM lParam)
{
    if (!m_worker)
        return kNoWorker;
    m_worker->Post(TM_UNHANDLED, 0, lParam, 1);
    return 0;
}

LONG CCarrow::DownloadFile(const char* nameOrUrl)
{
    if (!m_worker)
        return kNoWorker;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().downloadText = Bounded(nameOrUrl, 259);
    }
    m_worker->Post(TM_DOWNLOAD_FILE, 0, 0, 1);
    return 0;
}

void CCarrow::SetProgressWindow(HWND window, UINT message)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().progressWindow = window;
    m_worker->State().progressMessage = message;
}

void CCarrow::CancelDownload()
{
    if (m_worker)
        m_worker->CancelDownloadThread();
}

LONG CCarrow::SetServiceRequest(LONG a, LONG b, LONG c, const char* text, LONG length)
{
    return m_worker ? m_worker->StartServiceRequest(a, b, c, 0, text, length) : 1;
}

LONG CCarrow::SetServiceRequestEx(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length)
{
    return m_worker ? m_worker->StartServiceRequest(a, b, c, d, text, length) : 1;
}

LONG CCarrow::QueryProgramUrl(LONG programId, LONG t)
{
    if (m_worker)
        m_worker->Post(TM_PROGRAM_URL, static_cast<WPARAM>(static_cast<DWORD>(programId)), t, 1);
    return 1;
}

LONG CCarrow::QueryValue()
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8191, 0, 0, 1);
    return 1;
}

void CCarrow::OnTimer(DWORD elapsedMs)
{
    if (!m_worker)
        return;
    CCarrowThread& w = *m_worker;
    w.clock += elapsedMs;
    if (w.keepAliveEnabled && Due(w.clock, 20000))
        w.Post(TM_CHANNEL_KEEPALIVE, 0, 0, 1);
    if (Due(w.clock, w.idListPeriod))
        w.Post(TM_REQUEST_8198, 0, 0, 1);
    if (Due(w.clock, w.noticePeriod))
        w.Post(TM_HALL_LIST, 0, 0, 1);
    if (Due(w.clock, w.bulletinPeriod))
        w.Post(TM_REQUEST_8200, 0, 0, 1);
    if (Due(w.clock, w.statusPeriod))
        w.Post(TM_REQUEST_8452, 0, 0, 1);
    if (w.clock > 3599999)
        w.clock = 0;
}

LONG CCarrow::GetServerList(PartnerSite* buffer, LONG sizeBytes)
{
    if (!m_worker || !buffer || sizeBytes <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    const PartnerSite* list = m_worker->State().serverList;
    LONG fit = sizeBytes / static_cast<LONG>(sizeof(PartnerSite));
    LONG count = 0;
    for (int i = 0; i < kServerListSize && count < fit; ++i) {
        if (list[i].id == 0 && list[i].name[0] == 0)
            break;
        buffer[count++] = list[i];
    }
    return count;
}

LONG CCarrow::GetLoginValue()
{
    if (!m_worker)
        return 0;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    return m_worker->State().servers.loginValue;
}

void CCarrow::QueryRoomServer(WPARAM wParam, LPARAM lParam)
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8453, wParam, lParam, 1);
}

void CCarrow::SetClientValue1(LONG value)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().clientValue1 = value;
}

void CCarrow::SetClientValue2(LONG value)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().clientValue2 = value;
}

void CCarrow::SetNoticeInterval(LONG seconds)
{
    if (m_worker)
        m_worker->noticePeriod = seconds > 0 ? seconds * 1000 : 0;
}

void CCarrow::EnableChannelKeepAlive(LONG flag)
{
    if (m_worker)
        m_worker->keepAliveEnabled = flag;
}

void CCarrow::SetClientPair(LONG a, LONG b)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().clientPairA = a;
    m_worker->State().clientPairB = b;
}

LONG CCarrow::GetRoundTrip() { return m_worker ? m_worker->roundTrip.load() : 0xffff; }

void CCarrow::ReconnectList()
{
    if (m_worker)
        m_worker->Post(TM_CONNECT_TCP1, 0, 0, 1);
}

void CCarrow::SetListVersion(LONG value)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().listValue = value;
}

void CCarrow::SetLoginHost(const char* host)
{
    if (!m_worker)
        return;
    std::lock_guard<std::mutex> lock(m_worker->DataLock());
    m_worker->State().loginHost = Bounded(host, 255);
}

void CCarrow::RequestText(WPARAM wParam, LONG a, LONG b)
{
    if (!m_worker)
        return;
    LPARAM packed = static_cast<LPARAM>(static_cast<LONG>((static_cast<DWORD>(a) << 16) | (static_cast<DWORD>(b) & 0xFFFF)));
    m_worker->Post(TM_REQUEST_8454, wParam, packed, 1);
}

void CCarrow::RequestText2(WPARAM wParam, LONG value)
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8455, wParam, static_cast<SHORT>(value), 1);
}

void CCarrow::OpenAccountStream(LONG userId, const char* signText)
{
    if (!m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->DataLock());
        m_worker->State().signText = Bounded(signText, 256);
    }
    m_worker->Post(TM_CONNECT_TCP4, static_cast<WPARAM>(static_cast<DWORD>(userId)), 0, 1);
}

void CCarrow::OpenPackageStream(WPARAM wParam)
{
    if (m_worker)
        m_worker->Post(TM_CONNECT_TCP3, wParam, 0, 1);
}

void CCarrow::QueryActivities()
{
    if (m_worker)
        m_worker->Post(TM_REQUEST_8457, 0, 0, 1);
}
