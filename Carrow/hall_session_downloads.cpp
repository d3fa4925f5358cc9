// HTTP work of the worker: the updater, the settings files, the readme, the
// files the main program asks for, the program URL, Update.ini and the
// failed-login report. Files are written only once complete and checked
// (HttpFetch), and names from outside stay inside the program folder.
#include "hall_session.h"

#include "code_signature.h"
#include "codec/client_report.h"
#include "download.h"
#include "executable_name.h"
#include "http_url.h"
#include "paths.h"
#include "profile.h"
#include "safe_name.h"
#include "textconv.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr DWORD kProgramUrlBuffer = 262144;
constexpr DWORD kSignatureBuffer = 512;
constexpr const char16_t* kUpdateSection = u"UpdateSrv";

std::string Trimmed(const char* text, size_t size)
{
    std::string s(text, size);
    size_t first = s.find_first_not_of(" \t\r\n");
    size_t last = s.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The key the updater checks its programs against; empty when none is set.
std::string PublisherKey()
{
    char16_t key[132] = {};
    CString file = GetAppPath() + u"Update.ini";
    DWORD n = GetPrivateProfileStringW(kUpdateSection, u"PublisherKey", u"", key, std::size(key), file);
    return WideToUtf8(std::u16string_view(key, n));
}

// With a key set, the signature ("/update.exe.sig" beside the file, hex)
// comes first and must be the publisher's over the bytes that arrive.
LONG FetchUpdaterFile(HttpFetchRequest fetch, const std::string& key, HttpFetchCancel& cancel)
{
    fetch.cancel = &cancel;
    if (!key.empty()) {
        char signature[kSignatureBuffer];
        DWORD size = sizeof signature;
        HttpFetchRequest s = fetch;
        s.mode = HttpFetchMode::Memory;
        s.remotePath = "/update.exe.sig";
        s.buffer = reinterpret_cast<BYTE*>(signature);
        s.size = &size;
        if (HttpFetch(s) != 0)
            return -1;
        std::string hex = Trimmed(signature, size);
        fetch.accept = [hex, key](const std::string& path) { return HasPublisherSignature(path, hex, key); };
    }
    return HttpFetch(fetch);
}

} // namespace

HttpFetchRequest CHallSession::UpdateServerFetch(const std::string& remotePath, const char16_t* localName,
                                                  DWORD wordSum)
{
    HttpFetchRequest r;
    r.host = DottedAddress(m_state.servers.updateServer);
    r.port = static_cast<INTERNET_PORT>(m_settings.updatePort);
    r.remotePath = remotePath;
    r.localFile = GetAppPath() + localName;
    r.expectedWordSum = wordSum;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    return r;
}

void CHallSession::OnFetchUpdater(WPARAM, LPARAM) { FetchUpdater(); }

// The updater is a program the client runs later: it is kept only when its
// word sum is the announced one and, when a publisher key is set, when it
// carries the publisher's signature.
void CHallSession::FetchUpdater()
{
    const DWORD expected = static_cast<DWORD>(m_state.servers.updaterWordSum);
    if (expected == 0)
        return; // nothing to check it against
    HttpFetchRequest file = UpdateServerFetch("/update.exe", u"update.exe", expected);
    std::string key = PublisherKey();
    m_transport.FetchInBackground([file, key](HttpFetchCancel& cancel) { return FetchUpdaterFile(file, key, cancel); },
                                  false);
}

void CHallSession::OnFetchConfig(WPARAM, LPARAM)
{
    const LONG diyExpected = m_state.loginResult.diyIniWordSum;
    const LONG streamExpected = m_state.loginResult.streamIniWordSum;
    const std::string folder = "/" + VersionText(m_state.identity.clientVersion);
    if (diyExpected != 0 && static_cast<DWORD>(diyExpected) != m_state.diyWordSum)
        m_transport.Fetch(UpdateServerFetch(folder + "/diy.ini", u"diy.ini", static_cast<DWORD>(diyExpected)));
    if (streamExpected != 0 && static_cast<DWORD>(streamExpected) != m_state.streamWordSum)
        m_transport.Fetch(UpdateServerFetch(folder + "/stream.ini", u"stream.ini", static_cast<DWORD>(streamExpected)));
}

void CHallSession::OnFetchReadme(WPARAM wParam, LPARAM)
{
    const std::string path = "/" + VersionText(static_cast<LONG>(wParam)) + "/readme.txt";
    LONG result = m_transport.Fetch(UpdateServerFetch(path, u"readme.txt", 0));
    Notify([&](ICarrowNotify* n) { n->OnReadme(result); });
}

void CHallSession::OnDownloadFile(WPARAM, LPARAM)
{
    const std::string& text = m_state.downloadText;
    HttpFetchRequest r;
    r.progressWindow = m_state.progressWindow;
    r.progressMessage = m_state.progressMessage;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    if (text.compare(0, 7, "http://") == 0) {
        auto url = SplitHttpUrl(text);
        if (!url)
            return;
        r.host = url->host;
        r.port = url->port;
        r.remotePath = url->path;
        r.localFile = GetAppPath() + u"temp\\setup.exe";
    } else {
        // A name from outside: it may name a file below the program folder, never one elsewhere.
        std::u16string name = AnsiToWide(text);
        if (!IsSafeRelativeName(name))
            return;
        r.host = DottedAddress(m_state.servers.updateServer);
        r.port = static_cast<INTERNET_PORT>(m_settings.updatePort);
        std::u16string remote = u"/" + name;
        std::replace(remote.begin(), remote.end(), u'\\', u'/'); // as the path of a URL
        r.remotePath = EscapeUrlPath(CString(remote));
        r.localFile = GetAppPath() + CString(name);
    }
    m_transport.FetchInBackground(
        [r](HttpFetchCancel& cancel) {
            HttpFetchRequest file = r;
            file.mode = HttpFetchMode::File;
            file.cancel = &cancel;
            return HttpFetch(file);
        },
        true);
}

void CHallSession::OnProgramUrl(WPARAM wParam, LPARAM lParam)
{
    if (m_settings.programUrlHost.empty())
        return;
    const LONG programId = static_cast<LONG>(wParam);
    const LONG t = static_cast<LONG>(lParam);
    auto url = SplitHttpUrl(m_settings.programUrlHost + "/ws/geturl.aspx?progId=" + std::to_string(programId) +
                            "&t=" + std::to_string(t));
    if (!url)
        return;
    HttpFetchRequest r;
    r.host = url->host;
    r.port = url->port;
    r.remotePath = url->path;
    r.mode = HttpFetchMode::Memory;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    // One byte more than the page may fill, for the terminator the sink reads the text by.
    std::vector<BYTE> page(kProgramUrlBuffer + 1, 0);
    DWORD size = kProgramUrlBuffer;
    r.buffer = page.data();
    r.size = &size;
    if (m_transport.Fetch(r) != 0 || size == 0)
        return;
    Notify([&](ICarrowNotify* n) {
        try {
            n->OnProgramUrl(programId, t, reinterpret_cast<const char*>(page.data()), static_cast<LONG>(size));
        } catch (...) {
        }
    });
}

void CHallSession::WriteUpdateIni()
{
    const DWORD updateServer = m_state.servers.updateServer;
    const LONG serverVersion = m_state.loginResult.serverVersion;
    const CString file = GetAppPath() + u"Update.ini";
    const std::string native = NativeModifyPath(file); // the user's copy, from the installed one
    struct stat st;
    if (::stat(native.c_str(), &st) == 0)
        ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR); // clear the read-only attribute
    else
        WriteFileAtomic(native, "\xFF\xFE"); // settings files the client makes are UTF-16
    WritePrivateProfileStringW(kUpdateSection, u"FtpAddr", CString(Utf8ToWide(DottedAddress(updateServer))), file);
    WritePrivateProfileStringW(kUpdateSection, u"AppName", GetExecutableName(), file);
    WritePrivateProfileStringW(kUpdateSection, u"Version", CString(FormatText(u"%d", serverVersion)), file);
}

void CHallSession::ReportClientInfo(LONG clientVersion)
{
    if (m_settings.reportHost.empty())
        return;
    ClientInfoReport report;
    report.userId = m_state.identity.userId;
    report.localAddress = m_state.localAddress;
    report.diyWordSum = m_state.diyWordSum;
    report.loginServer = m_state.loginServer;
    report.port = m_state.loginPort;
    report.clientVersion = clientVersion;
    report.os = GetOsVersion();
    HttpFetchRequest r;
    r.host = m_settings.reportHost;
    r.port = static_cast<INTERNET_PORT>(m_settings.reportPort);
    r.remotePath = ClientInfoPath(report);
    r.mode = HttpFetchMode::RequestOnly;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    m_transport.Fetch(r);
}
