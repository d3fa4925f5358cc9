/*
 * Keeps users in a vector in arrival order, with an index from user id to slot. Erase only marks a
 * slot as a gap, so the other slots stay valid until Compact renumbers them. A pointer from Find
 * lasts only until the next Put of a newcomer, Erase or Clear.
 */
#include "present_users.h"

uint64_t CPresentUsers::Put(const RoomUserRecord& user)
{
    // The index gets the slot that the push_back below fills, so the two must stay together.
    const auto [found, added] = m_index.TryEmplace(user.userId, static_cast<uint32_t>(m_entries.size()));
    if (!added) {
        Entry& entry = m_entries[*found];
        entry.record = user;
        return entry.arrival;
    }
    m_entries.push_back(Entry{++m_nextArrival, user});
    return m_nextArrival;
}

void CPresentUsers::Erase(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    if (!found)
        return;
    m_entries[*found].arrival = 0;
    m_index.Erase(userId);
    // With 100 users left, compaction waits until there are more than 264 entries, which spreads
    // its cost over many leaves.
    if (m_entries.size() > 2 * m_index.Size() + 64)
        Compact();
}

void CPresentUsers::Compact()
{
    size_t kept = 0;
    for (Entry& entry : m_entries) {
        if (entry.arrival == 0)
            continue;
        *m_index.Find(entry.record.userId) = static_cast<uint32_t>(kept);
        // Entries only move down, so none is overwritten before it is read, and arrival numbers
        // stay as they are.
        m_entries[kept++] = entry;
    }
    m_entries.resize(kept);
}

void CPresentUsers::Clear()
{
    // m_nextArrival runs on, so numbers are not used again.
    m_entries.clear();
    m_index.Clear();
}

void CPresentUsers::Reserve(size_t users)
{
    m_entries.reserve(users);
    m_index.Reserve(users);
}

RoomUserRecord* CPresentUsers::Find(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    return found ? &m_entries[*found].record : nullptr;
}

const RoomUserRecord* CPresentUsers::Find(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? &m_entries[*found].record : nullptr;
}

uint64_t CPresentUsers::ArrivalOf(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? m_entries[*found].arrival : 0;
}
