// What the facade's caller may read of the worker: copies that the worker
// publishes before every notification and after every message it handles.
// The worker alone writes it; the caller only reads a copy.
#pragma once

#include "carrow_records.h"
#include "codec/login_replies.h"

struct CarrowView {
    ClientLoginResult loginResult{};
    HallUserRecord user{};
    PartnerSite serverList[kServerListSize] = {};
    LONG loginValue = 0;
    LONG roundTrip = 35;
    // The login server as the worker has it, and how many of the caller's
    // SetLoginServer calls it has taken in by then.
    DWORD loginServer = 0;
    LONG loginPort = 0;
    unsigned loginServerSets = 0;
    DWORD serviceConnectionServer = 0;
    bool serviceOpen = false; // the service exchange waits for its answer
};
