// The order in which a login request tries its servers: the login host and
// its two numbered fallbacks by name, then the configured login server twice
// over UDP, then once over TCP. The transport is handed in, so the order can
// be checked without sockets.
#pragma once

#include "wintypes.h"

#include <functional>
#include <string>

struct LoginRoute {
    std::string hosts[3];     // login host, fallback 1, fallback 2
    DWORD configuredServer = 0; // network order
    int udpPort = 0;
    int tcpPort = 0;
    bool tcpFallback = true;
};

struct LoginSteps {
    std::function<DWORD(const std::string& host)> resolve; // INADDR_NONE when it does not resolve
    std::function<LONG(DWORD address, int port)> udp;      // 0 when answered
    std::function<LONG(DWORD address, int port)> tcp;
};

struct LoginOutcome {
    LONG result = 1460;
    DWORD server = 0;   // the server that answered
    int hostIndex = -1; // the host that answered; -1 for the configured server
};

LoginOutcome RunLoginRoute(const LoginRoute& route, const LoginSteps& steps);
