// Rank groups and the user text the room layouts' mic machines share.
#pragma once

#include "cstring.h"
#include "wintypes.h"

// System, patrol and area managers, room managers, owners and deputies.
bool IsRoomStaff(DWORD role);
// Who watches a VIP seat, and who watches a consent seat without asking:
// the managing ranks and the high VIPs.
bool IsFullyPrivileged(DWORD role);
// VIPs 1 to 5, speakers and hosts, super hosts and event badges.
bool IsPartlyPrivileged(DWORD role, DWORD badgeWord);
// "name(id)" with the name escaped for the chat's HTML.
CString MicNameAndId(const CString& name, LONG id);
