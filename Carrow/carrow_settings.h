// Deployment values and waits of the worker. The defaults are what ships;
// tests move the ports to their loopback servers, shorten the waits and may
// drive the clock themselves.
#pragma once

#include "tcp_client.h"
#include "ticks.h"
#include "wintypes.h"

#include <functional>
#include <string>

struct CarrowSettings {
    // The login host used when the main program sets none, and the two
    // numbered fallback hosts of the same deployment.
    std::string loginHost = "login.ostrel.com";
    std::string fallbackHost1 = "login1.ostrel.com";
    std::string fallbackHost2 = "login2.ostrel.com";
    // The community web host as the program folder names it: it answers the
    // program URL lookup and takes the failed-login report. An empty one
    // leaves that request out.
    std::string programUrlHost = "http://127.0.0.1:8080";
    std::string reportHost = "127.0.0.1";

    int loginUdpPort = 1511;
    int loginTcpPort = 1510;
    int serviceUdpPort = 1501;
    int keepAlivePort = 1540;
    int channelPort = 1550;
    int streamPort = 1500;            // room list, events, packages, account
    int serviceConnectionPort = 6751;
    int updatePort = 8085;
    int reportPort = 802;

    DWORD udpWaitMs = 7000;          // per request, from the send
    int udpReceiveAttempts = 100;
    DWORD udpReceiveTimeoutMs = 1000; // one receive attempt
    DWORD tcpRequestMs = 12000;       // the TCP login fallback, connect and reply
    DWORD tcpRetrySleepMs = 500;
    DWORD httpConnectTimeoutMs = 15000;
    DWORD httpReceiveTimeoutMs = 15000; // silence allowed while a request waits or reads
    TcpClientSettings streamTiming = TcpClientSettings::For(TcpClientForm::Hall);
    DWORD (*clock)() = GetTickCount; // the round trip's and the guest id's ticks
    // Called by release once the worker is told to end, before it is waited for.
    std::function<void()> onQuitting;
};
