/*
 * Owns downloads by number and passes their events to the owner from a timer instead of from the
 * task that reports them. PostEvent queues an event and starts the timer; DeliverEvents empties
 * the queue in order, and a finished task is deleted after its owner has heard of it.
 */
#include "http_download_manager.h"

CHttpDownloadManager::CHttpDownloadManager(IHttpDownloadOwner* owner) : m_owner(owner) {}

CHttpDownloadManager::~CHttpDownloadManager()
{
    *m_alive = false;
    m_queueTimer.Stop();
    m_tasks.DeleteAll();
}

int CHttpDownloadManager::NewTask(const HttpRequestInfo& request)
{
    // Ids start at 1 and count up, so a late event can't reach a newer task.
    int id = ++m_lastTaskId;
    m_tasks.Insert(new CHttpDownloadTask(this, id, request));
    return id;
}

int CHttpDownloadManager::IndexOfKey(int taskId) const
{
    for (int i = 0; i < m_tasks.GetCount(); ++i)
        if (m_tasks.GetAt(i)->GetId() == taskId)
            return i;
    return -1;
}

void CHttpDownloadManager::RemoveByKey(int taskId) { m_tasks.RemoveAt(IndexOfKey(taskId)); }

void CHttpDownloadManager::PostEvent(int event, int taskId)
{
    m_events.emplace_back(event, taskId);
    if (!m_queueTimer.IsRunning())
        m_queueTimer.Start(kQueuePeriodMs);
}

void CHttpDownloadManager::DeliverEvents()
{
    m_queueTimer.Stop();
    // A handler that runs a message loop can let the timer fire again; the outer loop then
    // delivers what is queued, which keeps the order.
    if (m_delivering)
        return;
    m_delivering = true;
    std::shared_ptr<bool> alive = m_alive;
    while (!m_events.empty()) {
        auto [event, taskId] = m_events.front();
        m_events.pop_front();
        OnEvent(event, taskId);
        if (!*alive)
            return;
    }
    m_delivering = false;
}

void CHttpDownloadManager::OnEvent(int event, int taskId)
{
    CHttpDownloadTask* task = GetTask(taskId);
    // The task may have been deleted while its event waited.
    if (!task || !m_owner)
        return;
    if (event == kEventOpened) {
        m_owner->OnUrlDownloadOpened(task);
    } else if (event == kEventDone) {
        m_owner->OnUrlDownloadDone(task);
        RemoveByKey(taskId);
    }
}
