/*
 * Runs one worker thread that takes messages and commands off a locked queue, applies them to the
 * session and publishes after each. Other threads add work through Post and Run and read a copy of
 * the last view; stream callbacks go through the same queue. One lock guards the queue and its
 * open flag, another the view and the cancellable download. Stop joins the thread before it clears
 * the download list, so that list needs no lock.
 */
#include "carrow_thread.h"

#include "byte_order.h"

CCarrowThread::CCarrowThread(const CarrowSettings& settings)
    : m_settings(settings), m_session(*this, settings)
{
    m_view = m_session.View();
    for (int i = 0; i < kHallStreamCount; ++i) {
        m_links[i] = {this, static_cast<HallStream>(i)};
        // Stream replies count the body only in word 0.
        m_streams[i].SetExtraLength(kPacketHeaderSize);
        m_streams[i].SetSettings(settings.streamTiming);
    }
}

CCarrowThread::~CCarrowThread() { Stop(); }

void CCarrowThread::Stop()
{
    // Not joinable when Start was not called or failed, or when an earlier Stop has joined; then
    // just the cleanup below runs, as in the destructor after Quit.
    if (m_thread.joinable()) {
        m_stopping = true;
        m_session.Close();
        {
            // The flag changes under the lock that guards the worker's wait; set without it, the
            // change could fall between the worker's test and its sleep, the wake-up would be lost
            // and join would hang.
            std::lock_guard<std::mutex> lock(m_queueLock);
            m_queueOpen = false;
        }
        m_queued.notify_all();
        // Cuts a fetch the worker may be waiting in, so join need not sit out its timeouts.
        m_fetchCancel.Cancel();
        if (m_settings.onQuitting)
            m_settings.onQuitting();
        m_thread.join();
    }
    StopStreams();
    {
        std::lock_guard<std::mutex> lock(m_viewLock);
        m_cancellable.reset();
    }
    // All are cancelled before the first join, so their endings overlap instead of adding up.
    for (const auto& job : m_jobs)
        job->Cancel();
    m_jobs.clear(); // joins them
    CloseUdpSocket();
}

bool CCarrowThread::Start()
{
    WSADATA data;
    if (WSAStartup(0x0202, &data) != 0)
        return false;
    try {
        // True means just that the thread exists: Loop opens the UDP socket itself, and if that
        // fails Post and Run start returning false.
        m_thread = std::thread([this] { Loop(); });
    } catch (...) {
        return false;
    }
    return true;
}

void CCarrowThread::Quit(CCarrowThread* worker)
{
    if (!worker)
        return;
    // The thread ends before the destructor starts: it calls this object's
    // transport operations until it returns.
    worker->Stop();
    delete worker;
}

bool CCarrowThread::Queue(Item item)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (!m_queueOpen)
            return false;
        m_queue.push_back(std::move(item));
    }
    m_queued.notify_one();
    return true;
}

bool CCarrowThread::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    Item item;
    item.message = message;
    item.wParam = wParam;
    item.lParam = lParam;
    return Queue(std::move(item));
}

bool CCarrowThread::Run(Command command)
{
    Item item;
    item.command = std::move(command);
    return Queue(std::move(item));
}

void CCarrowThread::Loop()
{
    if (!OpenUdp()) {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queueOpen = false;
        m_queue.clear();
        return;
    }
    for (;;) {
        Item item;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_queued.wait(lock, [&] { return !m_queue.empty() || !m_queueOpen; });
            // Tested before the front is taken: on closing, the queue may be empty, and items
            // still in it are dropped unrun.
            if (!m_queueOpen)
                break;
            // Moved out so the item runs without the lock; a command that posts further work would
            // otherwise deadlock on m_queueLock.
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            if (item.command)
                item.command(m_session);
            else
                m_session.Handle(item.message, item.wParam, item.lParam);
        } catch (...) {
            // One failed command must not end the worker.
        }
        m_session.Publish();
    }
    // Nothing the streams queue from now on is read; what is queued goes.
    StopStreams();
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.clear();
}

CarrowView CCarrowThread::View() const
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    return m_view;
}

void CCarrowThread::Publish(const CarrowView& view)
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_view = view;
}

void CCarrowThread::CancelDownload()
{
    std::shared_ptr<CDownloadJob> job;
    {
        std::lock_guard<std::mutex> lock(m_viewLock);
        // The swap empties the slot, so a second call finds nothing, and job keeps the object
        // alive while Cancel runs outside the lock.
        job.swap(m_cancellable);
    }
    if (job)
        job->Cancel();
}

LONG CCarrowThread::Fetch(const HttpFetchRequest& request)
{
    // A request with its own cancel object is left as is, so the m_fetchCancel that Stop uses does
    // not reach it.
    if (request.cancel)
        return HttpFetch(request);
    HttpFetchRequest r = request;
    r.cancel = &m_fetchCancel;
    return HttpFetch(r);
}

void CCarrowThread::FetchInBackground(CDownloadJob::Body body, bool cancellable)
{
    std::shared_ptr<CDownloadJob> job = CDownloadJob::Start(std::move(body));
    if (!job)
        return;
    // Finished ones are joined here, so the list holds only running jobs and the new one.
    std::erase_if(m_jobs, [](const std::shared_ptr<CDownloadJob>& j) { return j->Finished(); });
    m_jobs.push_back(job);
    if (cancellable) {
        std::lock_guard<std::mutex> lock(m_viewLock);
        m_cancellable = job;
    }
}

// ---- streams ----

void CCarrowThread::OnStreamEvent(void* context, const BYTE* frame, int length, LONG)
{
    const StreamLink& link = *static_cast<const StreamLink*>(context);
    std::vector<BYTE> bytes;
    if (frame && length > 0)
        bytes.assign(frame, frame + length);
    const bool connect = frame == nullptr;
    if (!connect && bytes.empty())
        return;
    // Handed to the worker: the session is touched on its thread only.
    link.worker->Run([stream = link.stream, connect, bytes = std::move(bytes)](CHallSession& session) {
        if (connect)
            session.OnStreamFrame(stream, nullptr, 0);
        else
            session.OnStreamFrame(stream, bytes.data(), static_cast<int>(bytes.size()));
    });
}

bool CCarrowThread::StartStream(HallStream stream, DWORD server, int port)
{
    const int i = static_cast<int>(stream);
    return m_streams[i].Start(&m_links[i], server, port, OnStreamEvent) != FALSE;
}

bool CCarrowThread::SendOnStream(HallStream stream, const std::vector<BYTE>& packet)
{
    // GetLE32 below reads bytes 4 to 7, so a packet of 7 bytes is refused and one of 8 passes.
    if (packet.size() < 8)
        return false;
    return m_streams[static_cast<int>(stream)].SendPacket(packet.data(), static_cast<int>(packet.size()),
                                                          GetLE32(packet.data() + 4)) != FALSE;
}

void CCarrowThread::StopStream(HallStream stream) { m_streams[static_cast<int>(stream)].Stop(); }

bool CCarrowThread::StreamConnected(HallStream stream) { return m_streams[static_cast<int>(stream)].IsConnected(); }

void CCarrowThread::StopStreams()
{
    for (CTcpClient& client : m_streams)
        client.Stop();
}
