// An ICarrowNotify that records every call, copying the records as the main
// program must (they are valid only during the call).
#pragma once

#include "carrow_notify.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// One lock guards the call list and the copied fields. Each callback that copies data does so and
// adds its call under a single hold of the lock, so once WaitFor has seen a call, its copy is
// complete. The fields are public and reading them directly takes no lock; use Locked when another
// call of the same kind may arrive.
class RecordingNotify : public ICarrowNotify {
public:
    struct Call {
        std::string name;
        LONG result = 0;
    };

    // Returns a copy, so the caller can walk through it while further calls come in.
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // Waits until `name` was called at least `count` times.
    bool WaitFor(const std::string& name, size_t count = 1, int timeoutMs = 10000)
    {
        // A unique_lock, because wait_for has to release the lock while it sleeps. The condition
        // uses Count and not CountOf, which would lock the same mutex again. It is checked before
        // the first sleep, so calls made earlier count as well: to wait for a second call, pass 2,
        // not 1. Returns false when the time runs out.
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Count(name) >= count; });
    }
    size_t CountOf(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return Count(name);
    }
    LONG LastResult(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // From the newest call back, so the first match is the latest one.
        for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
            if (it->name == name)
                return it->result;
        // Stands for "never called", so a test that compares with an expected result fails instead
        // of seeing a zero.
        return -99999;
    }

    // A field below copied under the lock, for calls that may come again meanwhile.
    template <class T>
    T Locked(const T& field)
    {
        // The return value is copied before the lock is released. That protects only fields of
        // this object, since no other data is written under this lock.
        std::lock_guard<std::mutex> lock(m_lock);
        return field;
    }

    // Copies of what the last call of each kind carried; read them after WaitFor.
    ClientLoginResult login{};
    HallUserRecord user{};
    AccountInfoRecord info{};
    NoticeRecord notice{};
    std::vector<BulletinItem> bulletins;
    std::vector<HallChannelRecord> channels;
    std::vector<HallRoomRecord> rooms;
    std::vector<std::string> events; // 248 bytes each
    std::vector<PackageRecord> packages;
    std::vector<AccountStreamItem> accountItems;
    ActivityRecord activity{};
    std::vector<LONG> serviceReply;
    std::vector<LONG> idListValues;
    std::string userUpdates;
    std::string text;   // the body of the last room server or text reply, read up to its NUL
    std::string roomServer; // the record of the last room server reply, as long as the record
    std::string programUrl;

    // Only the fact of the call is kept; the status value is not recorded.
    void OnStatus(LONG) override { Add("OnStatus", 0); }
    void OnNotice(const NoticeRecord* r) override { Record("OnNotice", 0, [&] { notice = *r; }); }
    void OnIdListEntry(const void*, LONG, LONG, LONG value) override
    {
        // The value is kept twice: as the call's result and in a list that grows over all calls,
        // unlike the fields that hold just the last one.
        Record("OnIdListEntry", value, [&] { idListValues.push_back(value); });
    }
    void OnIdRemoved(LONG id) override { Add("OnIdRemoved", id); }
    void OnBulletins(LONG type, LONG count, const BulletinItem* items) override
    {
        // A null pointer is treated as an empty list whatever the count says, because adding a
        // count to it would be undefined.
        Record("OnBulletins", type, [&] { bulletins.assign(items, items + (items ? count : 0)); });
    }
    void OnReadme(LONG result) override { Add("OnReadme", result); }
    void OnLoginResult(LONG result, const ClientLoginResult* r) override
    {
        Record("OnLoginResult", result, [&] { login = *r; });
    }
    void OnAccountLogin(LONG result, const HallUserRecord* r) override
    {
        Record("OnAccountLogin", result, [&] { user = *r; });
    }
    void OnAccountInfo(LONG result, const AccountInfoRecord* r) override
    {
        Record("OnAccountInfo", result, [&] { info = *r; });
    }
    void Reserved9() override { Add("Reserved9", 0); }
    void OnRoomList(LONG channelCount, const HallChannelRecord* c, LONG roomCount, const HallRoomRecord* r) override
    {
        // The result recorded here is the number of rooms; the number of channels can be read from
        // the copied vector. Both pointers must cover their counts, as there is no check for null.
        Record("OnRoomList", roomCount, [&] {
            channels.assign(c, c + channelCount);
            rooms.assign(r, r + roomCount);
        });
    }
    void OnServiceReply(LONG flag, LONG a, LONG b, LONG c, LONG d, LONG e) override
    {
        // The flag comes first, then a to e, so a test can compare the whole reply with one list.
        Record("OnServiceReply", flag, [&] { serviceReply = {flag, a, b, c, d, e}; });
    }
    void OnUserUpdates(const BYTE* records, LONG count) override
    {
        // Eight bytes per record. The string is only a container for bytes here: the explicit
        // length keeps the zero bytes inside the records.
        Record("OnUserUpdates", count, [&] { userUpdates.assign(reinterpret_cast<const char*>(records), 8 * count); });
    }
    void OnProgramUrl(LONG, LONG t, const char* data, LONG length) override
    {
        // Looks at the byte just after the announced length, which must be a NUL the caller
        // supplies. Without it a marker text is stored, so that a comparison with the expected
        // address fails.
        Record("OnProgramUrl", t, [&] { programUrl = data[length] == 0 ? std::string(data, length) : "unterminated"; });
    }
    void OnQueryValue(LONG value) override { Add("OnQueryValue", value); }
    void OnRoomServer(LONG result, const BYTE* body) override
    {
        // Copies the body in two ways: as text up to its first NUL, and as a whole record with the
        // zero bytes in it. The body must therefore be at least sizeof(RoomServerRecord) long. A
        // null body gives "(null)" as text, which tells it apart from an empty one.
        Record("OnRoomServer", result, [&] {
            text = body ? reinterpret_cast<const char*>(body) : "(null)";
            roomServer = body ? std::string(reinterpret_cast<const char*>(body), sizeof(RoomServerRecord)) : "";
        });
    }
    void OnUpdateRequest1(LONG value) override { Add("OnUpdateRequest1", value); }
    void OnUpdateRequest2(LONG value) override { Add("OnUpdateRequest2", value); }
    void OnTextReply(LONG result, LONG, const BYTE* body) override { RecordText("OnTextReply", result, body); }
    void OnTextReply2(LONG result, const BYTE* body) override { RecordText("OnTextReply2", result, body); }
    void OnEventRecords(LONG count, const BYTE* records) override
    {
        // Emptied first, so the list holds the records of the last call only. The length of 248 is
        // passed on, since a string built from the pointer alone would end at the first zero byte.
        Record("OnEventRecords", count, [&] {
            events.clear();
            for (LONG i = 0; i < count; ++i)
                events.emplace_back(reinterpret_cast<const char*>(records) + 248 * i, 248);
        });
    }
    void OnAccountStream(LONG count, const AccountStreamItem* items) override
    {
        Record("OnAccountStream", count, [&] { accountItems.assign(items, items + (items ? count : 0)); });
    }
    void OnPackages(LONG count, const PackageRecord* p) override
    {
        Record("OnPackages", count, [&] { packages.assign(p, p + (p ? count : 0)); });
    }
    void OnActivities(const ActivityRecord* r) override { Record("OnActivities", 0, [&] { activity = *r; }); }

private:
    // Takes no lock itself: the caller must hold m_lock.
    size_t Count(const std::string& name) const
    {
        size_t n = 0;
        for (const Call& c : m_calls)
            n += c.name == name;
        return n;
    }
    template <class Copy>
    void Record(const char* name, LONG result, Copy copy)
    {
        // The copy runs before the call is added, and under the same lock, so no waiter can see
        // the call without its data. The copy function must not use a method that locks, as the
        // mutex cannot be taken twice by one thread.
        std::lock_guard<std::mutex> lock(m_lock);
        copy();
        AddLocked(name, result);
    }
    void RecordText(const char* name, LONG result, const BYTE* body)
    {
        Record(name, result, [&] { text = body ? reinterpret_cast<const char*>(body) : "(null)"; });
    }
    void Add(const char* name, LONG result)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        AddLocked(name, result);
    }
    // The caller must hold m_lock. All waiters are woken, because each may be waiting for another
    // name or count and checks for itself.
    void AddLocked(const char* name, LONG result)
    {
        m_calls.push_back({name, result});
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
};
