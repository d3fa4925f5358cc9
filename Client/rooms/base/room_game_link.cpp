/*
 * Turns the chosen game into JSON and sends it over the room connection as data of kind 15.
 */
#include "room_game_link.h"

#include "player_dlg.h"
#include "room_game_json.h"

namespace {

constexpr LONG kRoomGameDataKind = 15;

} // namespace

void CRoomGameLink::OnRoomGameInfo(const CString& height, const CString& width, const CString& url)
{
    // The fields go in as url, width, height, the reverse of the parameters; a mix-up would still
    // compile, as the three share one type.
    const std::string json = RoomGameJson({url, width, height});
    m_room.GetConnection().SendData(json.data(), static_cast<LONG>(json.size()), kRoomGameDataKind);
}
