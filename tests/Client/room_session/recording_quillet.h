// A Quillet facade that records what the room connection asks of it, and a
// room window that records what the connection posts and sends.
#pragma once

#include "quillet.h"
#include "room_connection.h"
#include "room_messages.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// One call as the facade received it. The scalar arguments go to values; bytes holds a copy of
// what a pointer argument pointed to, made during the call, so a test can still read a record
// after the caller's own buffer has gone.
struct QuilletCall {
    std::string name;
    std::vector<LONG> values;
    std::vector<BYTE> bytes;
};

class CRecordingQuillet : public CQuillet {
public:
    // In call order, and without a lock, unlike the window's queue: a second thread that makes
    // calls must be joined before this is read.
    std::vector<QuilletCall> calls;
    // The 7 differs from the 0 and 1 that the connection gives as its own answers, so a test can
    // tell a result passed on from here.
    LONG result = 7;      // what the senders answer
    LONG enterResult = 1; // what EnterRoom answers

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const QuilletCall& c : calls)
            names.push_back(c.name);
        return names;
    }
    // Searches from the newest call back and gives nullptr if the name was never recorded. The
    // pointer leads into calls, so it holds only until the next recorded call or a clear().
    const QuilletCall* Last(const std::string& name) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }

    // The comma drops what Add returns: the session answers 0 here, not result.
    LONG CreateSession() override { return Add("CreateSession", {}), 0; }
    void DestroySession() override { Add("DestroySession", {}); }
    void SetSink(IRoomSink*) override { Add("SetSink", {}); }
    void SetUserRecord(const RoomUserRecord* r) override { Add("SetUserRecord", {}, r, sizeof *r); }
    void SetUserExtra(const RoomUserExtra* r) override { Add("SetUserExtra", {}, r, sizeof *r); }
    void SetClientVersion(LONG v) override { Add("SetClientVersion", {v}); }
    void SetClientValue(LONG v) override { Add("SetClientValue", {v}); }
    void SetLoginValue(LONG v) override { Add("SetLoginValue", {v}); }
    void SetKeepAliveValues(LONG a, LONG b) override { Add("SetKeepAliveValues", {a, b}); }
    // Answers enterResult instead of result, so a test can make an entry fail while the other
    // senders go on answering as before. The call is recorded either way.
    LONG EnterRoom(DWORD ip, LONG room, LONG port, LONG partner, const RoomLoginRecord* r) override
    {
        Add("EnterRoom", {static_cast<LONG>(ip), room, port, partner}, r, sizeof *r);
        return enterResult;
    }
    LONG LeaveRoom(LONG room, LONG v) override { return Add("LeaveRoom", {room, v}); }
    LONG SendChat(const void* r, LONG length, LONG room, LONG t, LONG t2) override
    {
        return Add("SendChat", {length, room, t, t2}, r, static_cast<size_t>(length));
    }
    LONG SetRoomPassword(const char* text, LONG length, LONG room) override
    {
        return Add("SetRoomPassword", {length, room}, text, static_cast<size_t>(length));
    }
    LONG KickUser(const RoomUserCommand* r) override { return Add("KickUser", {}, r, sizeof *r); }
    LONG SendData(const void* t, LONG length, LONG room, LONG kind, LONG v) override
    {
        return Add("SendData", {length, room, kind, v}, t, static_cast<size_t>(length));
    }
    LONG MuteUser(const RoomUserCommand* r) override { return Add("MuteUser", {}, r, sizeof *r); }
    LONG UnmuteUser(const RoomUnmuteCommand* r) override { return Add("UnmuteUser", {}, r, sizeof *r); }
    // The interface passes no size for the gift, so a fixed 32 bytes are copied and the caller's
    // buffer must hold at least that many. The 16, 12 and 140 in the methods below work the same
    // way.
    LONG SendGift(LONG room, const void* gift, LONG flag) override { return Add("SendGift", {room, flag}, gift, 32); }
    LONG MicRequest(LONG room, const void* r) override { return Add("MicRequest", {room}, r, 16); }
    LONG SendAVReport(LONG room, const RoomAVReport* r) override { return Add("SendAVReport", {room}, r, sizeof *r); }
    LONG SetRoomTime(LONG room, const void* r) override { return Add("SetRoomTime", {room}, r, 16); }
    LONG SetManager(LONG room, LONG a, LONG b) override { return Add("SetManager", {room, a, b}); }
    LONG QueryUserIp(LONG room, LONG user) override { return Add("QueryUserIp", {room, user}); }
    LONG ExchangePoints(LONG room, LONG a) override { return Add("ExchangePoints", {room, a}); }
    LONG TransferUsers(LONG room, const LONG* v) override { return Add("TransferUsers", {room}, v, 12); }
    void ChangeServer(LONG room, DWORD ip, LONG port) override { Add("ChangeServer", {room, static_cast<LONG>(ip), port}); }
    // The length counts bytes, not characters: two WCHARs are passed as 4, and 4 bytes are copied.
    LONG SendHorn(const WCHAR* t, LONG length, LONG room, LONG a, LONG b) override
    {
        return Add("SendHorn", {length, room, a, b}, t, static_cast<size_t>(length));
    }
    LONG SetInvisible(LONG room, LONG user, LONG on) override { return Add("SetInvisible", {room, user, on}); }
    LONG FindUser(LONG user) override { return Add("FindUser", {user}); }
    LONG SetTempManager(LONG v, const void* data, LONG length) override
    {
        return Add("SetTempManager", {v, length}, data, static_cast<size_t>(length));
    }
    LONG UpdateUserInfo(const void* r) override { return Add("UpdateUserInfo", {}, r, 140); }
    LONG AddToBlacklist(LONG room, LONG a, LONG b) override { return Add("AddToBlacklist", {room, a, b}); }
    LONG QueryPropVersion(LONG user) override { return Add("QueryPropVersion", {user}); }
    LONG RequestPropCatalogue(LONG user) override { return Add("RequestPropCatalogue", {user}); }
    LONG SendPaperCrane(LONG a, const void* data, LONG length, LONG c) override
    {
        return Add("SendPaperCrane", {a, length, c}, data, static_cast<size_t>(length));
    }
    LONG RoomRequest26(LONG a, const void* data, LONG length) override
    {
        return Add("RoomRequest26", {a, length}, data, static_cast<size_t>(length));
    }
    LONG RoomRequest27(LONG a, const char* text, LONG length) override
    {
        return Add("RoomRequest27", {a, length}, text, static_cast<size_t>(length));
    }
    LONG GrabStarRequest31(LONG a, const char* text, LONG length) override
    {
        return Add("GrabStarRequest31", {a, length}, text, static_cast<size_t>(length));
    }
    LONG SendFireworks(LONG a, const char* text, LONG length, LONG v) override
    {
        return Add("SendFireworks", {a, length, v}, text, static_cast<size_t>(length));
    }
    LONG SetStage(LONG a, const char* text, LONG length) override
    {
        return Add("SetStage", {a, length}, text, static_cast<size_t>(length));
    }
    LONG GrabStarRequest24(LONG v) override { return Add("GrabStarRequest24", {v}); }
    LONG GrabStarRequest25(LONG v) override { return Add("GrabStarRequest25", {v}); }

private:
    // The senders end here: the call is appended and result is returned, which the void methods
    // ignore and EnterRoom and CreateSession replace with their own answer.
    LONG Add(const char* name, std::vector<LONG> values, const void* data = nullptr, size_t size = 0)
    {
        QuilletCall call{name, std::move(values), {}};
        // A null pointer leaves bytes empty. The callers' sizeof *r is not evaluated, so it does
        // not read through a null record either.
        if (data)
            call.bytes.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        calls.push_back(std::move(call));
        return result;
    }
};

// A message as the window got it; sent tells a Send from a Post. Where lParam carries a notice, it
// is the bare pointer, and this struct does not own it.
struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool sent;
};

// Posts queue up for the test's thread, which plays the UI thread; sends are
// recorded at once on the caller's thread.
class CRecordingWindow : public IRoomWindowTarget {
public:
    CString roomName = u"测试房间一";

    void Post(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back({message, wParam, lParam, false});
        }
        // Notified after the lock is given up, so a thread woken in WaitFor does not run straight
        // into a held mutex.
        m_changed.notify_all();
    }
    // Answers 0 without waiting for the test's thread to handle the message, so a sender is not
    // held up here. Post locks the same mutex, which is not recursive, so it has to run before the
    // lock below is taken.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Post(message, wParam, lParam);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.back().sent = true;
        return 0;
    }
    CString RoomName() const override { return roomName; }

    // Empties the queue in one step under the lock, so a message posted meanwhile falls to the
    // next call. Notices behind lParam are not freed: whoever takes them hands them to
    // ReleaseNotice.
    std::vector<WindowMessage> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<WindowMessage> out(m_queue.begin(), m_queue.end());
        m_queue.clear();
        return out;
    }
    // Waits until at least n messages are queued (the network thread posts them).
    void WaitFor(size_t n)
    {
        // The predicate is tested before the first wait, so messages already queued count, and a
        // spurious wake-up goes back to waiting. There is no time limit, so n must not exceed what
        // will really be posted.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_queue.size() >= n; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<WindowMessage> m_queue;
};

// Only for messages whose lParam carries a notice, and only until that notice is released.
inline const RoomNotice* NoticeOf(const WindowMessage& m) { return reinterpret_cast<const RoomNotice*>(m.lParam); }

// A connection over a recording facade, created for a recording window.
class RoomConnectionFixture {
public:
    RoomConnectionFixture()
    {
        // The factory is static and its lambda holds this fixture, so it must be installed before
        // Create and removed before the fixture goes. Each object made is also noted in quillet,
        // which only observes. The second lambda deletes through the concrete type, so the delete
        // does not rest on CQuillet's destructor being virtual.
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new CRecordingQuillet; },
                                            [](CQuillet* q) { delete static_cast<CRecordingQuillet*>(q); }});
        // The connection reads its time from now, so a test ages waiting lines by adding seconds
        // to it instead of sleeping. It is atomic because a network thread may read it while the
        // test's thread changes it.
        connection.SetClock([this] { return now.load(); });
    }
    ~RoomConnectionFixture()
    {
        // Released while the matching deleter is still installed and the window still exists. The
        // empty factory that follows keeps later connections from calling lambdas that point to a
        // destroyed fixture.
        connection.Release(1);
        CRoomConnection::SetQuilletFactory({});
    }

    // Created and in a room; the calls of the set-up are forgotten.
    void Enter(LONG roomId = 10001)
    {
        // The order counts: without the object that Create makes, EnterRoom answers 0, and
        // SetInRoom only marks as entered the room that EnterRoom has made current.
        connection.Create(&window);
        connection.EnterRoom(0x0100007F, roomId, 1600, 0, CString());
        connection.SetInRoom(1);
        quillet->calls.clear();
    }

    std::atomic<long long> now{1'700'000'000};
    CRecordingQuillet* quillet = nullptr;
    CRecordingWindow window;
    // Declared last, so it is destroyed before the window, the clock value and the pointer it was
    // given access to.
    CRoomConnection connection;
};
