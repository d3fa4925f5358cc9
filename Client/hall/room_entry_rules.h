// The rules of entering a room that need no window: which room-window class
// a kind opens, which stream URLs are kept and how they read, the automatic
// room after login, the refusal texts of the enter results, and which
// addresses a link may make the client dial.
#pragma once

#include "carrow_records.h"
#include "cstring.h"
#include "room_entry_request.h"

#include <functional>
#include <optional>
#include <vector>

enum class RoomWindowClass { None, BigScreen, GameScreen, Standard, TopScreen };

// Kinds 4, 6 and 11 open a big screen, 10 a game screen; the others follow
// ROOMMODE (0 and 2 standard, 1 top screen, others none).
RoomWindowClass RoomWindowClassFor(LONG kind, int roomMode);

// Only http://, rtsp:// and rtspt:// streams are played (any letter case).
bool IsPlayableStreamUrl(const char16_t* url);

struct StreamTicket {
    LONG pid = 0, type = 0, tf = 0;
};
// "pid=", "type=" and "tf=" must all be there.
std::optional<StreamTicket> ParseStreamUrl(const CString& url);

// The port of a listed room for the network area in use.
LONG RoomPortFor(const HallRoomRecord& room, int networkArea);

// The room the client enters by itself after login. random() is called
// once for the partner (modulo 100 against the percentage) and once for
// the room, among the first five of that partner's rooms.
std::optional<RoomEntryRequest> ChooseRandomRoom(const std::vector<HallRoomRecord>& rooms, LONG ownPartner,
                                                 LONG secondPartner, int secondPartnerPercent, int networkArea,
                                                 const std::function<unsigned()>& random);

// The message of a refused entry; null for codes that enter (or need the
// password dialog or the room-full page).
const char16_t* RoomEntryRefusalText(LONG resultCode);

constexpr LONG kEnterPasswordRequired = 4103, kEnterRoomFull = 4100;
constexpr const char16_t* kRoomBusyText = u"该房间正忙，请等一会儿再登陆！";

// True when the address is the server of some room in the hall list: a
// link from a page or another program may only name one of those.
bool IsAnnouncedRoomServer(const std::vector<HallRoomRecord>& rooms, DWORD address);

class CHallRoomList;
// A copy of the hall's room list, taken under its lock.
std::vector<HallRoomRecord> CopyHallRooms(CHallRoomList& list);
