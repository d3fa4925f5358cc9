// Who is present in the room, in arrival order, each with his own copy of
// his record and his arrival number. A record stays where it is until its
// user leaves, so the lists show the present copy instead of their own.
#pragma once

#include "room_user_record.h"
#include "user_id_index.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPresentUsers {
public:
    struct Placed {
        RoomUserRecord* record;
        uint64_t arrival;
    };
    // Stores the record; a newcomer takes the next arrival number, a user
    // already present keeps his place and number.
    Placed Put(const RoomUserRecord& user);
    // Put is coming for the id (see CUserIdIndex::Prefetch).
    void Prefetch(LONG userId) const { m_index.Prefetch(userId); }
    void Erase(LONG userId);
    void Clear();
    void Reserve(size_t users);

    int Count() const { return static_cast<int>(m_index.Size()); }
    RoomUserRecord* Find(LONG userId);
    const RoomUserRecord* Find(LONG userId) const;
    // 0 when absent.
    uint64_t ArrivalOf(LONG userId) const;

    // Calls `visit` for each user in arrival order while it returns true.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (uint32_t slot = m_first; slot != kNone; slot = m_links[slot].next)
            if (!visit(RecordOf(slot)))
                return;
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kChunkBits = 10;
    struct Link {
        uint64_t arrival;
        uint32_t previous, next; // arrival order
    };
    RoomUserRecord& RecordOf(uint32_t slot) const
    {
        return m_chunks[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)];
    }
    uint32_t NewSlot();

    uint64_t m_nextArrival = 0;
    // Records in chunks that never move; a leaver's slot is taken again.
    std::vector<std::unique_ptr<RoomUserRecord[]>> m_chunks;
    std::vector<Link> m_links; // by slot
    std::vector<uint32_t> m_free;
    uint32_t m_first = kNone, m_last = kNone;
    CUserIdIndex m_index; // user id -> slot
};
