// The two location services: their fixed operations and where a deployment
// puts them. Hosts, namespaces and the time-out are read from "Wendle.ini"
// in the program folder, sections [OwnService] and [OutsideService]:
// Host, Port, Namespace and TimeoutMs.
#pragma once

#include "wininet.h"

#include <string>

constexpr int kModeOutsideService = 0;
constexpr int kModeOwnService = 1;

struct IpService {
    std::u16string path;   // of the service on its host
    std::string operation; // also names the reply: <operation>Response, <operation>Result
    std::string parameter;
    std::u16string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string ns;        // namespace URI of the operation and its reply
    DWORD timeoutMs = 0;   // connect time-out, and longest silence while waiting for the reply
};

// The service of a mode; false for a mode that names none.
bool LoadIpService(int mode, IpService& service);
