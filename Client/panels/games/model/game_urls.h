// The addresses the web games open, before they are signed.
#pragma once

#include "cstring.h"

// A query pair added to an address: after "&" when it has a "?" already,
// else after "?".
CString AppendQuery(const CString& url, const CString& pair);
// The web game dialog's page: a guest gets the address unchanged, everyone
// else with "parterid=<partner id>" (signed later).
CString WebGamePageUrl(const CString& url, bool guest, int partnerId);
// A game tab's page: the game site's address with "gameid=<id>".
CString GameTabPageUrl(const CString& gameLink, long gameId);
