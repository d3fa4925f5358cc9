// One HTTP download: an open thread and then a read thread do the blocking
// work, and two poll timers on the UI thread see them end and tell the
// manager. Constructed and destroyed on the UI thread; destruction at any
// moment aborts the thread that runs and waits for it.
#pragma once

#include "download_speed_meter.h"
#include "http_request_info.h"
#include "sync.h"
#include "threadless_timer.h"

#include <atomic>
#include <memory>
#include <thread>

class CHttpDownloadManager;

class CHttpDownloadTask {
public:
    static constexpr int kInitialCapacity = 0x20000;
    static constexpr int kCapacityStep = 0x20000;
    static constexpr DWORD kReadChunk = 8192;
    static constexpr UINT kPollMs = 200;

    // Starts the download.
    CHttpDownloadTask(CHttpDownloadManager* manager, int id, const HttpRequestInfo& request);
    virtual ~CHttpDownloadTask();
    CHttpDownloadTask(const CHttpDownloadTask&) = delete;
    CHttpDownloadTask& operator=(const CHttpDownloadTask&) = delete;

    int GetId() const { return m_id; }
    const HttpRequestInfo& GetRequest() const { return m_request; }
    const HttpResponseInfo& GetResponse() const { return m_response; }
    const CDownloadSpeedMeter& GetSpeedMeter() const { return m_speed; }

    // Hands out what was received so far, followed by two zero bytes, and
    // empties the buffer; null and 0 when there is nothing.
    void TakeReceivedData(std::unique_ptr<BYTE[]>& data, int& length);
    int GetBufferCapacity() const;

private:
    class CPollTimer : public CThreadlessTimer {
    public:
        CPollTimer(CHttpDownloadTask* task, void (CHttpDownloadTask::*poll)()) : m_task(task), m_poll(poll) {}

    private:
        void OnTimer() override { (m_task->*m_poll)(); }
        CHttpDownloadTask* m_task;
        void (CHttpDownloadTask::*m_poll)();
    };

    void OpenSession();
    void RunOpen();
    void RunRead();
    void PollOpen();
    void PollRead();
    void FillResponse();
    void Append(const BYTE* data, DWORD count);
    static void CloseHandle(HINTERNET& handle);

    int m_id;
    CHttpDownloadManager* m_manager;
    HttpRequestInfo m_request;
    HttpResponseInfo m_response;
    CDownloadSpeedMeter m_speed;

    mutable CCriticalSection m_bufferLock;
    std::unique_ptr<BYTE[]> m_buffer;
    int m_capacity = 0;
    int m_length = 0;

    HINTERNET m_session = nullptr;
    HINTERNET m_requestHandle = nullptr; // written by the open thread
    CPollTimer m_openPoll{this, &CHttpDownloadTask::PollOpen};
    CPollTimer m_readPoll{this, &CHttpDownloadTask::PollRead};
    std::thread m_openThread;
    std::thread m_readThread;
    std::atomic<bool> m_openEnded{false};
    std::atomic<bool> m_readEnded{false};
    std::atomic<int> m_readExit{0};
};
