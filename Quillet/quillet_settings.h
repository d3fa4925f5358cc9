// The session's waits. The defaults are what ships; tests shorten them and
// may drive the clock themselves.
#pragma once

#include "tcp_client.h"
#include "ticks.h"

struct QuilletSettings {
    DWORD keepAliveMs = 3000;
    // Connect back-off (50 passes of 200 ms), send tries (15, 200 ms apart).
    TcpClientSettings tcp = TcpClientSettings::For(TcpClientForm::Room);
    DWORD (*clock)() = GetTickCount;
};
