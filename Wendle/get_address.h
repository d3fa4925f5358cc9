// Looks up where an IP address lies, on a thread of its own, and reports to
// the caller's CSetAddress. Mode 1 asks the community's own location service,
// mode 0 the outside one.
#pragma once

#include "set_address.h"
#include "wendle_export.h"
#include "wintypes.h"

#include <memory>

class CIpLookup;

class WENDLE_API CGetAddress {
public:
    CGetAddress();
    // Stops the current lookup without waiting for its thread.
    ~CGetAddress();
    // A copy would share the lookup and stop it twice.
    CGetAddress(const CGetAddress&) = delete;
    CGetAddress& operator=(const CGetAddress&) = delete;

    // Stops the previous lookup, then starts one for ip (at most 127
    // characters). Returns 1 at once when the lookup runs; 0 when the input
    // is refused or its thread cannot be started, and then no sink call comes.
    int GetAddressByIP(int id, const WCHAR* ip, CSetAddress* sink, int mode);
    // Ends the current lookup at once: no sink call starts after it returns.
    // It never waits for the lookup's thread, so it may be called while that
    // thread waits inside the sink for the caller. Returns 1.
    int StopGetIP();

private:
    std::shared_ptr<CIpLookup> m_lookup;
};
