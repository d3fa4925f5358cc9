// The hall's room list and the online counts, written from Carrow's threads
// and read on the UI thread, all under the room-list lock.
#pragma once

#include "carrow_records.h"
#include "cstring.h"
#include "sync.h"

#include <memory>
#include <vector>

#pragma pack(push, 1)
struct OnlineCountPair {
    LONG id;
    LONG count;
};
#pragma pack(pop)
static_assert(sizeof(OnlineCountPair) == 8);

class CHallRoomList {
public:
    // Bytes of a room record that GetRoomInfo copies.
    static constexpr size_t kRoomInfoSize = 180;

    // Replaces the list with copies of the records, larger sort order first.
    void SetRoomList(int count, const HallRoomRecord* records);
    void ClearRoomList();
    // The first room with the id, or null. The pointer lives until the list
    // is next replaced: hold the room-list lock while using it from a thread
    // that may race with a replacement.
    HallRoomRecord* FindRoom(LONG roomId);
    // Copies the first 180 bytes of the room's record; zeros when the room
    // is not in the list. Returns whether it was found.
    bool GetRoomInfo(LONG roomId, void* out);
    // The name cut to the record's field, the rest of the field cleared.
    void SetRoomName(LONG roomId, const char16_t* name);
    // The room's server address field.
    void SetRoomStatus(LONG value, LONG roomId);

    void SetOnlineCount(const OnlineCountPair& pair);
    LONG GetOnlineCount(LONG id);
    LONG GetTotalOnline();
    void ClearOnlineCounts();

    CCriticalSection& GetRoomListLock() { return m_roomListLock; }
    // In list order; read it under the room-list lock.
    const std::vector<std::unique_ptr<HallRoomRecord>>& GetRoomList() const { return m_rooms; }

private:
    HallRoomRecord* FindLocked(LONG roomId);

    CCriticalSection m_roomListLock;
    std::vector<std::unique_ptr<HallRoomRecord>> m_rooms;
    std::vector<std::unique_ptr<OnlineCountPair>> m_onlineCounts;
};
