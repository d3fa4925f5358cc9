/*
 * Stores the room's users in slots, found by id through m_index and chained in arrival order
 * through m_links. Records live in chunks of 1024, so their addresses survive growth, while the
 * links may move. A leaver's slot goes to a free list, which is used before a new slot is made.
 */
#include "present_users.h"

uint32_t CPresentUsers::NewSlot()
{
    if (!m_free.empty()) {
        const uint32_t slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    const auto slot = static_cast<uint32_t>(m_links.size());
    m_links.emplace_back();
    // Slot 1024 is the first to need a second chunk, as 1024 >> 10 is 1. Chunks kept by Clear
    // already pass this test.
    if ((slot >> kChunkBits) >= m_chunks.size())
        m_chunks.push_back(std::make_unique_for_overwrite<RoomUserRecord[]>(size_t{1} << kChunkBits));
    return slot;
}

CPresentUsers::Placed CPresentUsers::Put(const RoomUserRecord& user)
{
    // The id goes in with a placeholder 0 that the real slot replaces below; NewSlot does not
    // touch the index.
    const auto [found, added] = m_index.TryEmplace(user.userId, 0);
    if (!added) {
        RoomUserRecord& record = RecordOf(*found);
        record = user;
        return {&record, m_links[*found].arrival};
    }
    const uint32_t slot = NewSlot();
    *found = slot;
    // Numbers start at 1, which leaves 0 free to mean absent in ArrivalOf.
    m_links[slot] = Link{++m_nextArrival, m_last, kNone};
    (m_last == kNone ? m_first : m_links[m_last].next) = slot;
    m_last = slot;
    RoomUserRecord& record = RecordOf(slot);
    record = user;
    return {&record, m_nextArrival};
}

void CPresentUsers::Erase(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    if (!found)
        return;
    const uint32_t slot = *found;
    // At either end of the chain there is no neighbour, so m_first or m_last takes the change
    // instead.
    const Link link = m_links[slot];
    (link.previous == kNone ? m_first : m_links[link.previous].next) = link.next;
    (link.next == kNone ? m_last : m_links[link.next].previous) = link.previous;
    m_free.push_back(slot);
    m_index.Erase(userId);
}

void CPresentUsers::Clear()
{
    // The chunks stay for the next room's users.
    m_links.clear();
    m_free.clear();
    m_first = m_last = kNone;
    m_index.Clear();
}

void CPresentUsers::Reserve(size_t users)
{
    m_links.reserve(users);
    m_index.Reserve(users);
}

RoomUserRecord* CPresentUsers::Find(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    return found ? &RecordOf(*found) : nullptr;
}

const RoomUserRecord* CPresentUsers::Find(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? &RecordOf(*found) : nullptr;
}

uint64_t CPresentUsers::ArrivalOf(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? m_links[*found].arrival : 0;
}
