/*
 * Fills an IpService for a mode by laying the values of Wendle.ini over a built-in table. Path,
 * operation and parameter come from the table alone; host, port, namespace and time-out may be
 * replaced by the file.
 */
#include "ip_service.h"

#include "paths.h"
#include "profile.h"
#include "textconv.h"

namespace {

struct ServiceDefaults {
    const char16_t* section;
    const char16_t* path;
    const char* operation;
    const char* parameter;
    const char16_t* host;
    int port;
    const char16_t* ns;
};

// A deployment names its own services in Wendle.ini; the defaults are the
// local stand-in that the fake community server runs on loopback.
constexpr ServiceDefaults kOutside{u"OutsideService", u"/WebServices/IpAddressSearchWebService.asmx",
                                   "getCountryCityByIp", "theIpAddress", u"127.0.0.1", 8090,
                                   u"http://ipsearch.test/"};
constexpr ServiceDefaults kOwn{u"OwnService", u"/getip.asmx", "getIp", "IP", u"127.0.0.1", 8090,
                               u"http://tempuri.org/"};
constexpr int kDefaultTimeoutMs = 10000;

std::u16string ReadText(const CString& file, const char16_t* section, const char16_t* key, const char16_t* fallback)
{
    // Holds 511 characters and the terminator; a longer value is cut there.
    char16_t buffer[512];
    GetPrivateProfileStringW(section, key, fallback, buffer, sizeof buffer / sizeof buffer[0], file);
    return buffer;
}

} // namespace

bool LoadIpService(int mode, IpService& service)
{
    // A mode other than the two constants gives null, and the function returns before it touches
    // service.
    const ServiceDefaults* d = mode == kModeOwnService ? &kOwn : mode == kModeOutsideService ? &kOutside : nullptr;
    if (!d)
        return false;
    CString file = GetAppPath() + u"Wendle.ini";
    service.path = d->path;
    service.operation = d->operation;
    service.parameter = d->parameter;
    service.host = ReadText(file, d->section, u"Host", d->host);
    service.port =
        static_cast<INTERNET_PORT>(GetPrivateProfileIntW(d->section, u"Port", d->port, file));
    // Kept as UTF-8, unlike host and path, which stay wide for the WinINet calls.
    service.ns = WideToUtf8(ReadText(file, d->section, u"Namespace", d->ns));
    // Taken as signed so that a negative entry shows as such: 0 or -5 falls back to 10000, while
    // 3000 is kept.
    int timeout = static_cast<int>(GetPrivateProfileIntW(d->section, u"TimeoutMs", kDefaultTimeoutMs, file));
    service.timeoutMs = static_cast<DWORD>(timeout > 0 ? timeout : kDefaultTimeoutMs);
    return true;
}
