/*
 * Keeps the ids of staff already listed, so NoteListed answers true once per id until NoteLeft or
 * Clear removes it.
 */
#include "room_staff_present.h"

#include "mic_event_ranks.h"

#include <algorithm>

bool CRoomStaffPresent::NoteListed(const RoomUserRecord& record, bool self)
{
    if (self || !IsRoomStaff(record.roleWord) || std::ranges::find(m_ids, record.userId) != m_ids.end())
        return false;
    m_ids.push_back(record.userId);
    return true;
}

void CRoomStaffPresent::NoteLeft(LONG userId) { std::erase(m_ids, userId); }
