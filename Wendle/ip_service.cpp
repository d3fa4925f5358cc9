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
    const char16_t* ns;
};

// The hosts are placeholders: each deployment names its own.
constexpr ServiceDefaults kOutside{u"OutsideService", u"/WebServices/IpAddressSearchWebService.asmx",
                                   "getCountryCityByIp", "theIpAddress", u"ipsearch.example",
                                   u"http://ipsearch.example/"};
constexpr ServiceDefaults kOwn{u"OwnService", u"/getip.asmx", "getIp", "IP", u"ip.ostrel.example",
                               u"http://tempuri.org/"};
constexpr int kDefaultTimeoutMs = 10000;

std::u16string ReadText(const CString& file, const char16_t* section, const char16_t* key, const char16_t* fallback)
{
    char16_t buffer[512];
    GetPrivateProfileStringW(section, key, fallback, buffer, sizeof buffer / sizeof buffer[0], file);
    return buffer;
}

} // namespace

bool LoadIpService(int mode, IpService& service)
{
    const ServiceDefaults* d = mode == kModeOwnService ? &kOwn : mode == kModeOutsideService ? &kOutside : nullptr;
    if (!d)
        return false;
    CString file = GetAppPath() + u"Wendle.ini";
    service.path = d->path;
    service.operation = d->operation;
    service.parameter = d->parameter;
    service.host = ReadText(file, d->section, u"Host", d->host);
    service.port =
        static_cast<INTERNET_PORT>(GetPrivateProfileIntW(d->section, u"Port", INTERNET_DEFAULT_HTTP_PORT, file));
    service.ns = WideToUtf8(ReadText(file, d->section, u"Namespace", d->ns));
    int timeout = static_cast<int>(GetPrivateProfileIntW(d->section, u"TimeoutMs", kDefaultTimeoutMs, file));
    service.timeoutMs = static_cast<DWORD>(timeout > 0 ? timeout : kDefaultTimeoutMs);
    return true;
}
