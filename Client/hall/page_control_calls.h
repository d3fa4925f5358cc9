// Calls of the page control of whole pages, as the client carries them to
// the web-page bridge: only for pages of the community's own web hosts, and
// only with values the bridge's operations take.
#pragma once

#include "cstring.h"
#include "exe_client.h"
#include "web_view.h"

// An http or https address on one of the community's hosts.
bool PageMayDriveClient(const CString& pageUrl);

// Checks the values (whole 32-bit numbers, texts of at most 8,192
// characters, every parameter given) and calls the operation; false when
// the call was refused and nothing reached the bridge.
bool CallExeClient(skelder::IExeClient& client, const web::PageControlCall& call);
