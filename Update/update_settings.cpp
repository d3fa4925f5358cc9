/*
 * Gathers the settings of one run from the ini files and the publisher key from its own reader.
 * Types 1 and 2 read just server and port from Update.ini; type 0 tries up to three files in turn.
 */
#include "update_settings.h"

#include "profile.h"
#include "publisher_key.h"

#ifndef OSTREL_DEFAULT_UPDATE_SERVER
#define OSTREL_DEFAULT_UPDATE_SERVER u""
#endif

namespace {

constexpr const char16_t* kSection = u"UpdateSrv";
// Read whole, so that the engine refuses a name too long for it rather than use a cut one.
constexpr DWORD kServerChars = 256;

CString ReadText(const CString& file, const char16_t* key, const char16_t* fallback, DWORD size)
{
    std::u16string buffer(size, u'\0');
    // n counts the characters without the terminator, so the resize cuts off the unused zeros.
    DWORD n = GetPrivateProfileStringW(kSection, key, fallback, buffer.data(), size, file);
    buffer.resize(n);
    return CString(buffer);
}

} // namespace

CString VersionText(DWORD v)
{
    return CString(FormatText(u"%d.%d.%d.%d", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
}

UpdateSettings ReadUpdateSettings(const CString& programFolder, int type)
{
    UpdateSettings s;
    CString updateIni = programFolder + u"Update.ini";
    s.publisherKey = ReadPublisherKey();
    if (type != 0) {
        s.server = ReadText(updateIni, u"FtpAddr", u"", kServerChars);
        s.port = static_cast<int>(GetPrivateProfileIntW(kSection, u"Port", 8085, updateIni));
        // appName and versionText keep their defaults for these types.
        return s;
    }
    // The first file with a server also gives the program name and the version.
    CString file = updateIni;
    s.server = ReadText(file, u"FtpAddr", u"", kServerChars);
    if (s.server.IsEmpty()) {
        file = programFolder + u"Config/Update.ini";
        s.server = ReadText(file, u"FtpAddr", u"", kServerChars);
    }
    if (s.server.IsEmpty()) {
        file = programFolder + u"Server.ini";
        s.server = ReadText(file, u"FtpAddr", OSTREL_DEFAULT_UPDATE_SERVER, kServerChars);
    }
    // file is the last one tried, so name, port and version never mix with those of a file passed
    // over.
    s.appName = ReadText(file, u"AppName", u"Lanmoor.exe", MAX_PATH);
    s.port = static_cast<int>(GetPrivateProfileIntW(kSection, u"Port", 8085, file));
    s.versionText = VersionText(GetPrivateProfileIntW(kSection, u"Version", 0, file));
    return s;
}
