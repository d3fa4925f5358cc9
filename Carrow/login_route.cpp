/*
 * Walks through the login servers in a fixed order and returns at the first UDP answer, with the
 * address and host index that gave it.
 */
#include "login_route.h"

#include "winsock.h"

LoginOutcome RunLoginRoute(const LoginRoute& route, const LoginSteps& steps)
{
    LoginOutcome out;
    DWORD first = route.configuredServer != 0 ? steps.resolve(route.hosts[0]) : INADDR_NONE;
    if (first != INADDR_NONE) {
        for (int i = 0; i < 3; ++i) {
            DWORD address = i == 0 ? first : steps.resolve(route.hosts[i]);
            // One name that does not resolve ends the round: if fallback 1 fails, fallback 2 is
            // not tried.
            if (address == INADDR_NONE)
                break;
            out.result = steps.udp(address, route.udpPort);
            if (out.result == 0) {
                out.server = address;
                out.hostIndex = i;
                return out;
            }
            // The configured server gets its own tries below.
            if (address == route.configuredServer)
                break;
        }
    }
    // Set before the tries, so the outcome names the configured server even when none of them is
    // answered.
    out.hostIndex = -1;
    out.server = route.configuredServer;
    for (int i = 0; i < 2; ++i) {
        out.result = steps.udp(route.configuredServer, route.udpPort);
        if (out.result == 0)
            return out;
    }
    // Replaces the last UDP result; without the fallback that result is returned.
    if (route.tcpFallback)
        out.result = steps.tcp(route.configuredServer, route.tcpPort);
    return out;
}
