// The values and decisions of entering a room that need no window.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <list>

// A port of 0 means the room servers' usual one.
LONG EntryPort(LONG port);
// VIP7, VIP6, system managers (with VIP7 too) and patrol managers may enter unseen.
bool MayEnterInvisibly(DWORD accountRole);

enum class EnterOutcome { Entered, LogInAgain, ChangeServer, Refused, Nothing };
// 0 entered; 4099 log in to the room again; 4097 and 4101 the server was not
// reached; 4100, 4113, 4118, 4122, -1009 and -1010 refusals; others nothing.
EnterOutcome ClassifyEnterResult(LONG code);

// A partner number of 0 is the client's own.
bool UsesOwnPartner(LONG partner, LONG ownPartner);
// The key of the catalogue version in StageBar_Version.ini [StageUpdate].
CString CatalogueVersionKey(LONG partner, LONG ownPartner, LONG roomKind);

// A room new to the list is appended, the oldest dropped to keep 5.
void AddRecentRoom(std::list<LONG>& recent, LONG roomId);
