// Deployment values and waits of the worker. The defaults are what ships;
// tests move the ports to their loopback servers and shorten the waits.
#pragma once

#include "wintypes.h"

#include <string>

struct CarrowSettings {
    // The login host used when the main program sets none, and the two
    // numbered fallback hosts of the same deployment.
    std::string loginHost = "login.ostrel.com";
    std::string fallbackHost1 = "login1.ostrel.com";
    std::string fallbackHost2 = "login2.ostrel.com";

    int loginUdpPort = 1511;
    int loginTcpPort = 1510;
    int serviceUdpPort = 1501;
    int keepAlivePort = 1540;
    int channelPort = 1550;

    DWORD udpWaitMs = 7000;          // per request, from the send
    int udpReceiveAttempts = 100;
    DWORD udpReceiveTimeoutMs = 1000; // one receive attempt
    DWORD tcpRequestMs = 12000;       // the TCP login fallback, connect and reply
    DWORD tcpRetrySleepMs = 500;
    DWORD readyWaitMs = 1000;
    DWORD quitWaitMs = 1000;
};
