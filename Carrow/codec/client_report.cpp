/*
 * Builds the path of the failed-login report from the client's identity; VersionText supplies its
 * dotted version.
 */
#include "client_report.h"

#include "textconv.h"

#include <arpa/inet.h>

std::string VersionText(LONG version)
{
    DWORD v = static_cast<DWORD>(version);
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." + std::to_string((v >> 8) & 0xFF) +
           "." + std::to_string(v & 0xFF);
}

std::string ClientInfoPath(const ClientInfoReport& r)
{
    const std::string version = VersionText(r.clientVersion);
    // Replaces nVer alone: the Version field at the end still reads 0.0.0.0.
    const std::string nVer = version == "0.0.0.0" ? "IniCRC=" + std::to_string(r.diyWordSum) : version;
    const std::string userId = std::to_string(r.userId);
    std::string info = "ClientId=" + userId + ",LocalIp=" + DottedAddress(r.localAddress) + ",nVer=" + nVer +
                       ",AuSrvIp=" + std::to_string(static_cast<LONG>(r.loginServer)) +
                       ",Port=" + std::to_string(r.port) + ",SystemVer=" + std::to_string(r.os.build) + "-" +
                       std::to_string(r.os.major) + "-" + std::to_string(r.os.minor) + "-" +
                       std::to_string(r.os.platformId) + "-" + WideToUtf8(r.os.servicePack.str()) +
                       "&ClientId=" + userId + "&Version=" + version;
    std::string path = "/default.aspx?info=";
    // Spaces are the one character escaped; the "&" and "=" between the fields must stay as they
    // are.
    for (char c : info) {
        if (c == ' ')
            path += "%20";
        else
            path += c;
    }
    return path;
}
