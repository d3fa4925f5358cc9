// An ICarrowNotify that records the calls the tests look at, copying the
// records as the main program must (they are valid only during the call).
#pragma once

#include "carrow_notify.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class RecordingNotify : public ICarrowNotify {
public:
    struct Call {
        std::string name;
        LONG result = 0;
    };

    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // Waits until `name` was called at least `count` times.
    bool WaitFor(const std::string& name, size_t count = 1, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Count(name) >= count; });
    }
    LONG LastResult(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
            if (it->name == name)
                return it->result;
        return -99999;
    }

    ClientLoginResult login{};
    HallUserRecord user{};
    AccountInfoRecord info{};

    void OnStatus(LONG) override { Add("OnStatus", 0); }
    void OnNotice(const NoticeRecord*) override { Add("OnNotice", 0); }
    void OnIdListEntry(const void*, LONG, LONG, LONG) override { Add("OnIdListEntry", 0); }
    void OnIdRemoved(LONG) override { Add("OnIdRemoved", 0); }
    void OnBulletins(LONG type, LONG, const BulletinItem*) override { Add("OnBulletins", type); }
    void OnReadme(LONG result) override { Add("OnReadme", result); }
    void OnLoginResult(LONG result, const ClientLoginResult* r) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        login = *r;
        AddLocked("OnLoginResult", result);
    }
    void OnAccountLogin(LONG result, const HallUserRecord* r) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        user = *r;
        AddLocked("OnAccountLogin", result);
    }
    void OnAccountInfo(LONG result, const AccountInfoRecord* r) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        info = *r;
        AddLocked("OnAccountInfo", result);
    }
    void Reserved9() override { Add("Reserved9", 0); }
    void OnRoomList(LONG, const HallChannelRecord*, LONG, const HallRoomRecord*) override { Add("OnRoomList", 0); }
    void OnServiceReply(LONG, LONG, LONG, LONG, LONG, LONG) override { Add("OnServiceReply", 0); }
    void OnUserUpdates(const BYTE*, LONG) override { Add("OnUserUpdates", 0); }
    void OnProgramUrl(LONG, LONG, const char*, LONG) override { Add("OnProgramUrl", 0); }
    void OnQueryValue(LONG value) override { Add("OnQueryValue", value); }
    void OnRoomServer(LONG result, const BYTE*) override { Add("OnRoomServer", result); }
    void OnUpdateRequest1(LONG value) override { Add("OnUpdateRequest1", value); }
    void OnUpdateRequest2(LONG value) override { Add("OnUpdateRequest2", value); }
    void OnTextReply(LONG result, LONG, const BYTE*) override { Add("OnTextReply", result); }
    void OnTextReply2(LONG result, const BYTE*) override { Add("OnTextReply2", result); }
    void OnEventRecords(LONG count, const BYTE*) override { Add("OnEventRecords", count); }
    void OnAccountStream(LONG count, const AccountStreamItem*) override { Add("OnAccountStream", count); }
    void OnPackages(LONG count, const PackageRecord*) override { Add("OnPackages", count); }
    void OnActivities(const ActivityRecord*) override { Add("OnActivities", 0); }

private:
    size_t Count(const std::string& name) const
    {
        size_t n = 0;
        for (const Call& c : m_calls)
            n += c.name == name;
        return n;
    }
    void Add(const char* name, LONG result)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        AddLocked(name, result);
    }
    void AddLocked(const char* name, LONG result)
    {
        m_calls.push_back({name, result});
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
};
