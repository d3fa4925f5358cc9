#include "carrow_thread.h"

#include "cstring.h"
#include "ticks.h"

CCarrowThread::CCarrowThread(const CarrowSettings& settings) : m_settings(settings)
{
    m_state.loginPort = settings.loginUdpPort;
    m_state.channelPort = settings.channelPort;
    // Stream replies count the body only in word 0.
    for (CTcpClient& stream : m_streams) {
        stream.SetExtraLength(kPacketHeaderSize);
        stream.SetSettings(settings.streamTiming);
    }
    // The guest identity until an account logs in.
    SeedRand(GetTickCount());
    DWORD guest = static_cast<DWORD>(Rand()) * static_cast<DWORD>(Rand());
    if (guest < 1000000000u)
        guest += 1000000000u;
    m_state.user.userId = static_cast<LONG>(guest);
    std::u16string nick = FormatText(u"游客%u", guest);
    WideCopy(m_state.user.nickName, std::size(m_state.user.nickName), nick.c_str());
}

CCarrowThread::~CCarrowThread()
{
    StopStreams();
    std::vector<std::shared_ptr<CDownloadJob>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        jobs.swap(m_jobs);
        m_keptDownload.reset();
    }
    for (const auto& job : jobs)
        job->Cancel();
    jobs.clear(); // joins them
    if (m_thread.joinable())
        m_thread.join();
    CloseUdpSocket();
}

bool CCarrowThread::Start()
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        return false;
    }
    m_ready.Wait(m_settings.readyWaitMs);
    return true;
}

void CCarrowThread::Quit(CCarrowThread* worker)
{
    if (!worker)
        return;
    worker->m_stopping = true;
    if (worker->m_threadId)
        PostThreadMessageW(worker->m_threadId, WM_QUIT, 0, 0);
    if (worker->m_ended.Wait(worker->m_settings.quitWaitMs)) {
        delete worker;
        return;
    }
    // Still inside a notification: let it finish and free itself.
    worker->m_thread.detach();
    if (worker->m_orphan.exchange(true))
        delete worker;
}

BOOL CCarrowThread::Post(UINT message, WPARAM wParam, LPARAM lParam, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (i > 0)
            Sleep(50);
        DWORD id = m_threadId;
        if (id && PostThreadMessageW(id, message, wParam, lParam))
            return TRUE;
    }
    return FALSE;
}

void CCarrowThread::Run()
{
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before anyone posts
    m_threadId = GetCurrentThreadId();
    WSADATA data;
    bool started = WSAStartup(0x0202, &data) == 0;
    m_ready.SetEvent();
    // A Quit that came before the thread had an id could not post WM_QUIT.
    if (started && !m_stopping && OpenUdpSocket()) {
        while (GetMessageW(&msg, nullptr, 0, 0))
            Dispatch(msg);
    }
    noticePeriod = idListPeriod = bulletinPeriod = statusPeriod = 0;
    CloseUdpSocket();
    DestroyThreadQueue();
    m_ended.SetEvent();
    if (m_orphan.exchange(true))
        delete this;
}

void CCarrowThread::Dispatch(const MSG& msg)
{
    if (m_stopping)
        return;
    try {
        switch (msg.message) {
#define CARROW_DISPATCH(name, value, handler) \
    case name:                                \
        handler(msg.wParam, msg.lParam);      \
        break;
            CARROW_THREAD_MESSAGES(CARROW_DISPATCH)
#undef CARROW_DISPATCH
        default:
            break; // TM_EMPTY_REQUEST is answered with nothing, TM_UNHANDLED by nobody
        }
    } catch (...) {
        // One failed request must not end the worker.
    }
}
