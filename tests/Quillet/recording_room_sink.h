// An IRoomSink that records every call: the slot, its integer arguments and
// a copy of the bytes it was handed (a typed record whole, a (data, length)
// pair for its length), so a read past what Quillet owns trips the sanitizer.
#pragma once

#include "room_sink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Turns every sink call into a SinkCall kept in order of arrival, so that a test can wait for and
// examine calls made on another thread. Each generated override passes its arguments to Capture,
// where the Add overload for each type sorts them into values and bytes; Store then names the
// call, runs the hook, appends the call and wakes the waiters. One mutex guards the list and the
// hook, and readers get copies, which stay valid after later calls or a Clear.
struct SinkCall {
    std::string slot;
    std::vector<LONG> values;
    std::string bytes;
    bool null = false; // a record pointer was null

    // A copy of the record handed over (zeros where fewer bytes came).
    template <class T>
    T As() const
    {
        T record{};
        std::memcpy(&record, bytes.data(), std::min(sizeof record, bytes.size()));
        return record;
    }
};

class RecordingRoomSink : public IRoomSink {
public:
// args comes with its own parentheses, so "Capture args" expands to a complete call.
#define RECORDING_SLOT(name, params, args) \
    void name params override { Store(#name, Capture args); }
    QUILLET_ROOM_SINK_SLOTS(RECORDING_SLOT)
#undef RECORDING_SLOT

    // Runs inside every call, on the network thread, before the call is stored.
    void SetOnCall(std::function<void(const SinkCall&)> hook)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_onCall = std::move(hook);
    }

    std::vector<SinkCall> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    std::vector<SinkCall> CallsOf(const std::string& slot) const
    {
        std::vector<SinkCall> out;
        for (const SinkCall& c : Calls())
            if (c.slot == slot)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> Slots() const
    {
        std::vector<std::string> out;
        for (const SinkCall& c : Calls())
            out.push_back(c.slot);
        return out;
    }
    bool WaitFor(const std::string& slot, size_t count, int timeoutMs = 20000) const
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Counts calls since the last Clear, including those made before the wait began; false
        // means the time ran out.
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Count(slot) >= count; });
    }
    // Until a call matches.
    bool WaitUntil(const std::function<bool(const SinkCall&)>& match, int timeoutMs = 20000) const
    {
        // match runs with the lock held, so it must not call back into this sink.
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return std::any_of(m_calls.begin(), m_calls.end(), match); });
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }

private:
    // The comma fold runs left to right, which lets pending carry a data pointer on to its length:
    // for (data, 12) the pointer is remembered, then the 12 goes into values and 12 bytes are
    // copied.
    template <class... Args>
    static SinkCall Capture(Args... args)
    {
        SinkCall call;
        const void* pending = nullptr;
        (Add(call, pending, args), ...);
        (void)pending;
        return call;
    }
    static void Add(SinkCall& c, const void*& pending, LONG v)
    {
        c.values.push_back(v);
        if (pending && v > 0)
            c.bytes.assign(static_cast<const char*>(pending), static_cast<size_t>(v));
        // Cleared even when the length was zero or negative, so a later number is not taken for
        // the length.
        pending = nullptr;
    }
    // Leaves pending alone: a DWORD is never taken as a length.
    static void Add(SinkCall& c, const void*& pending, DWORD v) { c.values.push_back(static_cast<LONG>(v)); }
    static void Add(SinkCall& c, const void*& pending, const BYTE* p) { AddData(c, pending, p); }
    static void Add(SinkCall& c, const void*& pending, const char* p) { AddData(c, pending, p); }
    static void AddData(SinkCall& c, const void*& pending, const void* p)
    {
        // Nothing can be copied yet, as the length is a later argument.
        pending = p;
        c.null = c.null || !p;
    }
    // Byte and char pointers match the overloads above exactly, so only typed records get here,
    // and their size is known from T.
    template <class T>
    static void Add(SinkCall& c, const void*&, const T* p)
    {
        if (p)
            c.bytes.assign(reinterpret_cast<const char*>(p), sizeof(T));
        else
            c.null = true;
    }

    void Store(const char* slot, SinkCall call)
    {
        call.slot = slot;
        std::function<void(const SinkCall&)> hook;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // The hook is copied and then run without the lock, so it may block or use this sink
            // while other threads still read the calls.
            hook = m_onCall;
        }
        if (hook)
            hook(call);
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(std::move(call));
        m_changed.notify_all();
    }
    // The caller must hold m_lock; WaitFor's predicate already does, and locking again here would
    // deadlock.
    size_t Count(const std::string& slot) const
    {
        size_t n = 0;
        for (const SinkCall& c : m_calls)
            n += c.slot == slot;
        return n;
    }

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<SinkCall> m_calls;
    std::function<void(const SinkCall&)> m_onCall;
};
