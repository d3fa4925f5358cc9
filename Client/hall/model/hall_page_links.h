// The addresses the hall opens: a page again after a login (its old sign
// taken off, the managers' flag set or cleared), the managers' flag on a
// channel page or search, and the room-list pages of favourites and recent
// rooms. Signing itself is SignUrl's.
#pragma once

#include "cstring.h"

#include <list>

// The role words whose pages carry "isys=1": system managers, patrol
// managers, system managers with VIP 7, VIP 6 and VIP 7.
bool IsPageManager(DWORD role);

// Takes off a "sign=" parameter (with the "?" or "&" before it) and
// everything after it. "sign" inside a path or another parameter's name or
// value stays.
CString RemoveSignParameter(const CString& url);
// "isys=1" after "?" or "&" as needed, unless the address has it.
CString AddManagerFlag(const CString& url);
// The address with its "isys=1" and the character before it removed.
CString RemoveManagerFlag(const CString& url);
// What a page is loaded again with after a login, before it is signed.
CString ResignedUrl(const CString& url, DWORD role);
// Adds the managers' flag to a channel page or search address for them.
CString WithManagerFlag(const CString& url, DWORD role);

// base followed by the room ids in decimal, one space apart.
CString RoomIdListUrl(const CString& base, const std::list<LONG>& roomIds);
// The favourites or recent rooms page: the list address with its title, or
// the local page of the program folder when there are no rooms.
CString RoomListPageUrl(const CString& base, const std::list<LONG>& roomIds, const CString& title);
// The card game's page with the inviter's id.
CString InviterUrl(const CString& url, LONG inviterId);
