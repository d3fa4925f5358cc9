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
#include "install_transaction.h"
#include "paths.h"
#include "process.h"
#include "profile.h"
#include "publisher_key.h"
#include "safe_name.h"
#include "textconv.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr DWORD kProgramUrlBuffer = 262144;
constexpr DWORD kSignatureBuffer = 512;
constexpr const char16_t* kUpdateSection = u"UpdateSrv";

// The updater's name on the server and in its signature.
constexpr const char* kUpdaterName = "/update.exe";

// Its signature comes first ("/update.exe.sig" beside it): the publisher's
// over its name, a version not older than the program folder's, and the bytes
// that arrive. It is written executable, since the client runs it.
LONG FetchUpdaterFile(HttpFetchRequest fetch, const std::string& key, DWORD installedVersion, HttpFetchCancel& cancel)
{
    fetch.cancel = &cancel;
    char text[kSignatureBuffer];
    DWORD size = sizeof text;
    HttpFetchRequest s = fetch;
    s.mode = HttpFetchMode::Memory;
    s.remotePath = std::string(kUpdaterName) + ".sig";
    s.buffer = reinterpret_cast<BYTE*>(text);
    s.size = &size;
    DetachedSignature signature;
    if (HttpFetch(s) != 0 || !ParseDetachedSignature(std::string(text, size), signature) ||
        signature.version < installedVersion)
        return -1;
    fetch.accept = [signature, key](const std::string& path) {
        return HasPublisherSignature(path, kUpdaterName, signature.version, signature.signatureHex, key) &&
               ::chmod(path.c_str(), 0755) == 0;
    };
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

CString UpdaterProgramFile()
{
    return CString(Utf8ToWide(ProgramPath(GetAppPath() + u"update.exe")));
}

// The updater is a program the client runs later: it is kept only when its
// word sum is the announced one and it carries the publisher's signature;
// without a publisher key it is not fetched at all. It replaces the program
// the client starts.
void CHallSession::FetchUpdater()
{
    const DWORD expected = static_cast<DWORD>(m_state.servers.updaterWordSum);
    const std::string key = ReadPublisherKey();
    // Where a package manager keeps the programs it brings the updater too.
    if (expected == 0 || key.empty() || !ProgramsUpdatableInPlace())
        return;
    HttpFetchRequest file = UpdateServerFetch(kUpdaterName, u"update.exe", expected);
    file.localFile = UpdaterProgramFile();
    file.program = true;
    const DWORD installed = InstalledVersion(GetAppPath());
    m_transport.FetchInBackground(
        [file, key, installed](HttpFetchCancel& cancel) { return FetchUpdaterFile(file, key, installed, cancel); },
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
