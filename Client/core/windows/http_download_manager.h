// Numbers and owns the downloads of one owner and hands their events to it
// through a queue, drained by a 50 ms timer on the UI thread. UI thread only.
#pragma once

#include "http_download_owner.h"
#include "http_download_task.h"
#include "owned_ptr_list.h"
#include "threadless_timer.h"

#include <deque>
#include <memory>
#include <utility>

class CHttpDownloadManager {
public:
    static constexpr int kEventOpened = 0;
    static constexpr int kEventDone = 1;
    static constexpr UINT kQueuePeriodMs = 50;

    explicit CHttpDownloadManager(IHttpDownloadOwner* owner);
    // Deletes every task; none of them reports any more.
    virtual ~CHttpDownloadManager();
    CHttpDownloadManager(const CHttpDownloadManager&) = delete;
    CHttpDownloadManager& operator=(const CHttpDownloadManager&) = delete;

    // Starts a download; gives its task id.
    int NewTask(const HttpRequestInfo& request);
    CHttpDownloadTask* GetTask(int taskId) const { return m_tasks.GetAt(IndexOfKey(taskId)); }
    int IndexOfKey(int taskId) const;
    // Deletes the task with the id, if any.
    void RemoveByKey(int taskId);
    void DeleteAll() { m_tasks.DeleteAll(); }
    int GetTaskCount() const { return m_tasks.GetCount(); }

    // From the tasks' polls: delivered later, in order.
    void PostEvent(int event, int taskId);

protected:
    virtual void OnEvent(int event, int taskId);

private:
    class CQueueTimer : public CThreadlessTimer {
    public:
        explicit CQueueTimer(CHttpDownloadManager* manager) : m_manager(manager) {}

    private:
        void OnTimer() override { m_manager->DeliverEvents(); }
        CHttpDownloadManager* m_manager;
    };

    void DeliverEvents();

    IHttpDownloadOwner* m_owner;
    std::deque<std::pair<int, int>> m_events; // (event, task id)
    CQueueTimer m_queueTimer{this};
    bool m_delivering = false;
    // Cleared by the destructor, so that delivery stops when a handler
    // deletes the manager itself.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_lastTaskId = 0;
    COwnedPtrList<CHttpDownloadTask> m_tasks;
};
