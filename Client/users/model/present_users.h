// Who is present in the room, in arrival order, each with his own copy of
// his record and his arrival number. Contiguous: a leave leaves a gap that a
// later compaction closes.
#pragma once

#include "room_user_record.h"
#include "user_id_index.h"

#include <cstdint>
#include <vector>

class CPresentUsers {
public:
    // Stores the record; a newcomer takes the next arrival number, a user
    // already present keeps his. Returns his arrival number.
    uint64_t Put(const RoomUserRecord& user);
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
        for (const Entry& e : m_entries)
            if (e.arrival != 0 && !visit(e.record))
                return;
    }

private:
    struct Entry {
        uint64_t arrival; // 0 marks a gap
        RoomUserRecord record;
    };
    void Compact();

    uint64_t m_nextArrival = 0;
    std::vector<Entry> m_entries;
    CUserIdIndex m_index; // user id -> entry
};
