/*
 * Queues camera notices and sends them from one worker thread, in the order given. The first post
 * starts the thread and later ones wake it. One mutex guards the queue, the counters and the quit
 * flag, and one condition variable serves both the worker's wait and the flush.
 */
#include "camera_notice.h"

#include "cross_process_send.h"
#include "window_handles.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr UINT kSendTimeoutMs = 2000;

class CNoticeSender {
public:
    ~CNoticeSender()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

    void Post(DWORD window, int camera)
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(window, camera);
        ++m_posted;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        m_changed.notify_all();
    }

    void Flush()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done >= m_posted; });
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_quit || !m_queue.empty(); });
            // Quitting alone does not end the loop: notices still queued are sent first, and the
            // destructor's join waits for them.
            if (m_queue.empty())
                return;
            const auto [window, camera] = m_queue.front();
            m_queue.pop_front();
            // Sending happens unlocked, so a post never waits for a slow receiver.
            lock.unlock();
            HWND target = WindowHandleFromNumber(static_cast<long>(window));
            if (target && IsCrossProcessWindow(target)) {
                DWORD_PTR ignored = 0;
                SendCrossProcessMessageTimeout(target, WM_CAMERA_CHANGED, static_cast<WPARAM>(camera), 0,
                                               SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &ignored);
            }
            lock.lock();
            // Dropped notices count too; otherwise a flush would wait forever for them.
            ++m_done;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<DWORD, int>> m_queue;
    std::thread m_thread;
    bool m_quit = false;
    long m_posted = 0;
    long m_done = 0;
};

CNoticeSender& Sender()
{
    static CNoticeSender sender;
    return sender;
}

} // namespace

void PostCameraChanged(DWORD notifyWindow, int camera)
{
    if (notifyWindow == 0)
        return;
    Sender().Post(notifyWindow, camera);
}

void FlushCameraNotices()
{
    Sender().Flush();
}
