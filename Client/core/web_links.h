// Links to the community's web pages: signed with the member's sign text and
// a cache-defeating random number, and opened in the desktop's browser.
#pragma once

#include "cstring.h"

// The host of an address, lower-cased, without user, port or brackets; an
// address without "scheme://" is read as starting with its host. Empty when
// there is none ("about:blank", a relative path).
CString GetUrlHost(const CString& url);

// Whether the address is on one of the community's own web hosts: the hosts
// of the web links the deployment configured.
bool IsCommunityAddress(const CString& url);

// For a logged-in member or before the login (not a guest): the address with
// "?sign=" (or "&sign=" when it has a "?") and the sign text, then
// "&rannum=" and a random number. Guests' addresses and addresses outside
// the community come back unchanged, so the sign text never leaves it.
CString SignUrl(const CString& url);

// Opens an http or https address in the browser; other addresses are not
// opened (2). Returns what the shell returns (above 32 on success).
INT_PTR OpenInIExplore(HWND owner, const CString& url, int showCommand);
// Signed once the skinned main window is up, as it is after start-up.
INT_PTR OpenUrl(HWND owner, const CString& url, int showCommand);
