// The notice list and the chat flood control. Notices are queued on Quillet's
// thread and released on the UI thread. A notice handed to the window for
// display is marked until the window releases it: the tick never posts it a
// second time (a modal loop inside its handler runs the tick again) and the
// purge of old notices never frees it under the handler.
#include "room_connection.h"

#include "room_messages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr long long kNoticeLifetimeSeconds = 180;
constexpr size_t kNoticeHeader = offsetof(RoomNotice, payload);
constexpr size_t kNoticeSpare = 4;

// A chat line the flood control holds back (and counts).
bool IsHeldBackLine(const RoomNotice* notice) { return notice->type == 4 && !IsImmediateChatKind(notice->ChatKind()); }

} // namespace

WORD RoomNotice::ChatKind() const
{
    if (length < 30)
        return 0;
    WORD kind;
    std::memcpy(&kind, payload + 28, sizeof kind);
    return kind;
}

RoomNotice* CRoomConnection::Enqueue(LONG type, const void* data, LONG length, LONG layout, LONG extra, bool posted)
{
    const LONG copied = data ? std::clamp<LONG>(length, 0, std::max<LONG>(layout, 0)) : 0;
    const LONG size = std::max(copied, layout);
    auto* notice = static_cast<RoomNotice*>(std::calloc(1, kNoticeHeader + static_cast<size_t>(size) + kNoticeSpare));
    if (!notice)
        return nullptr;
    if (copied > 0)
        std::memcpy(notice->payload, data, static_cast<size_t>(copied));
    notice->type = type;
    notice->time = static_cast<LONG>(m_clock());
    notice->extra = extra;
    notice->length = size;
    std::lock_guard<CCriticalSection> lock(m_lock1);
    try {
        m_notices.push_back({notice, posted});
    } catch (...) {
        std::free(notice);
        return nullptr;
    }
    return notice;
}

RoomNotice* CRoomConnection::QueueNotice(LONG type, const void* data, LONG length)
{
    return Enqueue(type, data, length, length, 0, false);
}

void CRoomConnection::PostNotice(LONG type, const void* data, LONG length, LONG layout, LONG extra)
{
    PostNoticeAs(type, type, data, length, layout, extra);
}

void CRoomConnection::PostNoticeAs(LONG posted, LONG recorded, const void* data, LONG length, LONG layout, LONG extra)
{
    if (RoomNotice* notice = Enqueue(recorded, data, length, layout, extra, true))
        PostToWindow(WM_ROOM_NOTIFY, static_cast<WPARAM>(posted), reinterpret_cast<LPARAM>(notice));
}

void CRoomConnection::PostTextNotice(LONG type, const void* data, LONG length, LONG layout)
{
    if (RoomNotice* notice = Enqueue(type, data, length, layout, 0, true))
        PostToWindow(WM_ROOM_TEXT_NOTIFY, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(notice));
}

void CRoomConnection::OnChatMessage(const RoomChatRecord* chat, LONG live)
{
    if (!chat)
        return;
    constexpr LONG size = sizeof(RoomChatRecord);
    WORD kind;
    std::memcpy(&kind, chat->chat, sizeof kind);
    if (kind == 260 || kind == 264 || kind == 277) {
        PostNoticeAs(4, 4, chat, size, size, live);
        return;
    }
    if (kind == 278) {
        PostNoticeAs(42, 4, chat, size, size, 0);
        return;
    }
    RoomNotice* notice = nullptr;
    bool firstOfBurst = false;
    {
        // Queued and counted in one step, so a tick never sees the line uncounted.
        std::lock_guard<CCriticalSection> lock(m_lock1);
        notice = Enqueue(4, chat, size, size, 0, false);
        if (!notice)
            return;
        {
            std::lock_guard<CCriticalSection> counter(m_lock2);
            ++m_nHeldBack;
        }
        firstOfBurst = m_bBurst.exchange(1) == 0;
    }
    // The window starts the release timer and leaves the line for the tick.
    if (firstOfBurst)
        PostToWindow(WM_ROOM_NOTIFY, 21, reinterpret_cast<LPARAM>(notice));
}

int CRoomConnection::FlushQueuedChat()
{
    LONG waiting;
    {
        std::lock_guard<CCriticalSection> counter(m_lock2);
        waiting = m_nHeldBack;
    }
    if (waiting <= 0)
        return 1;
    const LONG quota = (waiting - 1) / 7 + 1;
    std::vector<RoomNotice*> release;
    {
        std::lock_guard<CCriticalSection> lock(m_lock1);
        for (QueuedNotice& entry : m_notices) {
            if (static_cast<LONG>(release.size()) >= quota)
                break;
            if (entry.posted || !IsHeldBackLine(entry.notice))
                continue;
            entry.posted = true;
            release.push_back(entry.notice);
        }
    }
    // Only this thread frees notices, so they outlive the lock until posted.
    for (RoomNotice* notice : release)
        PostToWindow(WM_ROOM_NOTIFY, 4, reinterpret_cast<LPARAM>(notice));
    return 1;
}

void CRoomConnection::FreeEntry(std::list<QueuedNotice>::iterator it)
{
    if (IsHeldBackLine(it->notice)) {
        std::lock_guard<CCriticalSection> counter(m_lock2);
        --m_nHeldBack;
    }
    std::free(it->notice);
    m_notices.erase(it);
}

void CRoomConnection::ReleaseNotice(RoomNotice* notice)
{
    if (!notice)
        return;
    const long long now = m_clock();
    std::lock_guard<CCriticalSection> lock(m_lock1);
    auto target = std::find_if(m_notices.begin(), m_notices.end(),
                               [&](const QueuedNotice& entry) { return entry.notice == notice; });
    // A notice the list no longer holds was released already.
    if (target == m_notices.end())
        return;
    for (auto it = m_notices.begin(); it != target;) {
        auto next = std::next(it);
        if (!it->posted && now - it->notice->time > kNoticeLifetimeSeconds)
            FreeEntry(it);
        it = next;
    }
    FreeEntry(target);
}

void CRoomConnection::ClearNotices()
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    for (QueuedNotice& entry : m_notices)
        std::free(entry.notice);
    m_notices.clear();
    std::lock_guard<CCriticalSection> counter(m_lock2);
    m_nHeldBack = 0;
}

size_t CRoomConnection::QueuedNoticeCount() const
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    return m_notices.size();
}

LONG CRoomConnection::HeldBackCount() const
{
    std::lock_guard<CCriticalSection> counter(m_lock2);
    return m_nHeldBack;
}
