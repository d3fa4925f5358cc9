/*
 * Small stateless decisions around entering a room: port, invisibility, result code, catalogue key
 * and the list of recent rooms.
 */
#include "room_entry_values.h"

#include "user_rights.h"

#include <algorithm>

LONG EntryPort(LONG port) { return port == 0 ? 1600 : port; }

bool MayEnterInvisibly(DWORD role)
{
    return CUserRights::IsVip7(role) || CUserRights::IsVip6(role) || CUserRights::IsSysManagerVip7(role) ||
           CUserRights::IsSysManager(role) || CUserRights::IsPatrolManager(role);
}

EnterOutcome ClassifyEnterResult(LONG code)
{
    switch (code) {
    case 0: return EnterOutcome::Entered;
    case 4099: return EnterOutcome::LogInAgain;
    case 4097:
    case 4101: return EnterOutcome::ChangeServer;
    case 4100:
    case 4113:
    case 4118:
    case 4122:
    case -1009:
    case -1010: return EnterOutcome::Refused;
    }
    return EnterOutcome::Nothing;
}

bool UsesOwnPartner(LONG partner, LONG ownPartner) { return partner == 0 || partner == ownPartner; }

CString CatalogueVersionKey(LONG partner, LONG ownPartner, LONG roomKind)
{
    // Tested before the room kind, so the client's own partner gets "Version" even in a room of
    // kind 11. Another partner, say 7, gets "Version7" in other kinds.
    if (UsesOwnPartner(partner, ownPartner))
        return u"Version";
    if (roomKind == 11)
        return u"VersionKTV";
    CString key;
    key.Format(u"Version%d", partner);
    return key;
}

void AddRecentRoom(std::list<LONG>& recent, LONG roomId)
{
    // A room already listed keeps its place; entering it again does not make it newer.
    if (std::find(recent.begin(), recent.end(), roomId) != recent.end())
        return;
    while (recent.size() >= 5)
        recent.pop_front();
    // Newest at the back, which is why the loop above drops from the front.
    recent.push_back(roomId);
}
