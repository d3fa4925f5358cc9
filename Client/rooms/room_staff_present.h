// The room's staff listed beside the viewer, each once, from the entry that
// lists them to their leaving or the room's reset: the room offers each of
// them on the gift bar when first listed.
#pragma once

#include "room_user_record.h"
#include "wintypes.h"

#include <vector>

class CRoomStaffPresent {
public:
    // True the first time a staff member other than the viewer is listed.
    bool NoteListed(const RoomUserRecord& record, bool self);
    void NoteLeft(LONG userId);
    void Clear() { m_ids.clear(); }
    const std::vector<LONG>& Ids() const { return m_ids; }

private:
    std::vector<LONG> m_ids;
};
