/*
 * Holds two independent collections under one lock: the sorted rooms and the online count per id.
 * Replacing the rooms leaves the counts alone. Each record sits in its own allocation, so sorting
 * and growth move only pointers and a room keeps its address until the list is cleared.
 */
#include "hall_room_list.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// The old rooms are freed before the copying starts, so records must not point into this list.
// ClearRoomList takes and releases the lock itself, so another thread can find the list empty
// before the refill. Null records or a count of 0 leave it empty.
void CHallRoomList::SetRoomList(int count, const HallRoomRecord* records)
{
    ClearRoomList();
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    for (int i = 0; records && i < count; ++i)
        m_rooms.push_back(std::make_unique<HallRoomRecord>(records[i]));
    // Orders 5, 9, 1 become 9, 5, 1. std::sort is not stable, so rooms of equal order may come out
    // in either sequence.
    std::sort(m_rooms.begin(), m_rooms.end(),
              [](const auto& a, const auto& b) { return a->sortOrder > b->sortOrder; });
}

void CHallRoomList::ClearRoomList()
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    m_rooms.clear();
}

// The caller must already hold m_roomListLock.
HallRoomRecord* CHallRoomList::FindLocked(LONG roomId)
{
    for (const auto& room : m_rooms)
        if (room->roomId == roomId)
            return room.get();
    return nullptr;
}

HallRoomRecord* CHallRoomList::FindRoom(LONG roomId)
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    return FindLocked(roomId);
}

bool CHallRoomList::GetRoomInfo(LONG roomId, void* out)
{
    if (!out)
        return false;
    // Cleared first, so a caller that reads the copy of an unknown room
    // finds address 0 and never dials what an earlier call left there.
    std::memset(out, 0, kRoomInfoSize);
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    const HallRoomRecord* room = FindLocked(roomId);
    if (!room)
        return false;
    std::memcpy(out, room, kRoomInfoSize);
    return true;
}

void CHallRoomList::SetRoomName(LONG roomId, const char16_t* name)
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    if (HallRoomRecord* room = FindLocked(roomId)) {
        // Clears the whole field, since "Bar" written over "Lounge" would otherwise leave "ge"
        // behind the terminator in raw copies of the record.
        std::memset(room->name, 0, sizeof room->name);
        WideCopy(room->name, std::size(room->name), name ? name : u"");
    }
}

void CHallRoomList::SetRoomStatus(LONG value, LONG roomId)
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    if (HallRoomRecord* room = FindLocked(roomId))
        room->status = value;
}

// Updating in place keeps one entry per id, which GetTotalOnline needs to count nobody twice.
void CHallRoomList::SetOnlineCount(const OnlineCountPair& pair)
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    for (const auto& known : m_onlineCounts) {
        if (known->id == pair.id) {
            known->count = pair.count;
            return;
        }
    }
    m_onlineCounts.push_back(std::make_unique<OnlineCountPair>(pair));
}

LONG CHallRoomList::GetOnlineCount(LONG id)
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    for (const auto& known : m_onlineCounts)
        if (known->id == id)
            return known->count;
    return 0;
}

LONG CHallRoomList::GetTotalOnline()
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    // Wraps like a 32-bit sum, without signed overflow.
    DWORD total = 0;
    for (const auto& known : m_onlineCounts)
        total += static_cast<DWORD>(known->count);
    return static_cast<LONG>(total);
}

void CHallRoomList::ClearOnlineCounts()
{
    std::lock_guard<CCriticalSection> lock(m_roomListLock);
    m_onlineCounts.clear();
}
