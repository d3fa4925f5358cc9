/*
 * Answers questions about entering a room from its arguments alone; only CopyHallRooms touches
 * shared state, the hall's list. The vector it returns can go to ChooseRandomRoom or
 * IsAnnouncedRoomServer, which then need no lock. ChooseRandomRoom turns one record into a
 * RoomEntryRequest and takes the port from RoomPortFor.
 */
#include "room_entry_rules.h"

#include "hall_room_list.h"
#include "web_command_text.h"

#include <mutex>

RoomWindowClass RoomWindowClassFor(LONG kind, int roomMode)
{
    // The kind is tested before the mode, so kind 6 with roomMode 1 still gives BigScreen, while
    // kind 0 with roomMode 1 gives TopScreen.
    if (kind == 4 || kind == 6 || kind == 11)
        return RoomWindowClass::BigScreen;
    if (kind == 10)
        return RoomWindowClass::GameScreen;
    switch (roomMode) {
    case 0:
    case 2: return RoomWindowClass::Standard;
    case 1: return RoomWindowClass::TopScreen;
    default: return RoomWindowClass::None;
    }
}

bool IsPlayableStreamUrl(const char16_t* url)
{
    if (!url || !*url)
        return false;
    CString lower(url);
    lower.MakeLower();
    for (const char16_t* scheme : {u"http://", u"rtsp://", u"rtspt://"})
        if (lower.Find(scheme) == 0)
            return true;
    return false;
}

std::optional<StreamTicket> ParseStreamUrl(const CString& url)
{
    CString lower = url;
    lower.MakeLower();
    int pid = lower.Find(u"pid=");
    if (pid < 0)
        return std::nullopt;
    int type = lower.Find(u"type=");
    if (type < 0)
        return std::nullopt;
    int tf = lower.Find(u"tf=");
    if (tf < 0)
        return std::nullopt;
    StreamTicket ticket;
    ticket.pid = ReadDecimal(lower.Mid(pid + 4));
    ticket.type = ReadDecimal(lower.Mid(type + 5));
    // The value ends at the next '&', so "tf=7&x=1" hands "7" to ReadDecimal.
    CString tfText = lower.Mid(tf + 3);
    if (int amp = tfText.Find(u'&'); amp >= 0)
        tfText = tfText.Left(amp);
    ticket.tf = ReadDecimal(tfText);
    return ticket;
}

LONG RoomPortFor(const HallRoomRecord& room, int networkArea)
{
    // The cast keeps the low 16 bits, the range of a port: 70000 would become 4464.
    return networkArea == 2 ? room.areaTwoPort : static_cast<WORD>(room.tag114);
}

std::optional<RoomEntryRequest> ChooseRandomRoom(const std::vector<HallRoomRecord>& rooms, LONG ownPartner,
                                                 LONG secondPartner, int secondPartnerPercent, int networkArea,
                                                 const std::function<unsigned()>& random)
{
    if (rooms.empty())
        return std::nullopt;
    // With 30 percent, remainders 0 to 29 pick the second partner; 0 never picks it and 100 always
    // does. The cast to int keeps the comparison signed.
    LONG partner = static_cast<int>(random() % 100) < secondPartnerPercent ? secondPartner : ownPartner;
    std::vector<const HallRoomRecord*> candidates;
    for (const HallRoomRecord& room : rooms)
        if (room.partnerId == partner)
            candidates.push_back(&room);
    if (candidates.empty())
        return std::nullopt;
    // The pool is at least 1 because an empty list has returned above, so the modulo cannot divide
    // by zero. With 12 candidates a random 13 picks index 3.
    size_t pool = std::min<size_t>(candidates.size(), 5);
    const HallRoomRecord& room = *candidates[random() % pool];
    if (room.roomId == 0)
        return std::nullopt;
    RoomEntryRequest request;
    request.roomId = static_cast<DWORD>(room.roomId);
    // The record's status field holds the server address, the same field IsAnnouncedRoomServer
    // compares.
    request.address = static_cast<DWORD>(room.status);
    request.port = RoomPortFor(room, networkArea);
    request.roomKind = room.roomKind;
    request.partnerCode = room.partnerId;
    return request;
}

const char16_t* RoomEntryRefusalText(LONG resultCode)
{
    switch (resultCode) {
    case 4122: return u"需要门票才能进入！";
    case 4113: return u"你刚刚被请出该房间，20分钟内不能重新进入！";
    case 4118: return u"你被添加进房间黑名单了！";
    case -1009:
    case -1010: return u"你被封IP了！";
    default: return nullptr;
    }
}

std::vector<HallRoomRecord> CopyHallRooms(CHallRoomList& list)
{
    // The lock is held while the records are copied by value, so the result stays valid when the
    // list changes later.
    std::lock_guard<CCriticalSection> lock(list.GetRoomListLock());
    std::vector<HallRoomRecord> rooms;
    for (const auto& room : list.GetRoomList())
        rooms.push_back(*room);
    return rooms;
}

bool IsAnnouncedRoomServer(const std::vector<HallRoomRecord>& rooms, DWORD address)
{
    // In a request, address 0 means "look it up", so it never counts as announced, even if a
    // record's status is 0.
    if (address == 0)
        return false;
    for (const HallRoomRecord& room : rooms)
        if (static_cast<DWORD>(room.status) == address)
            return true;
    return false;
}
