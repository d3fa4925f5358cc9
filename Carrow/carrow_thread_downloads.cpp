// HTTP work of the worker: the updater, the settings files, the readme, the
// files the main program asks for, the program URL, Update.ini and the
// failed-login report. Files are written only once complete and checked
// (HttpFetch), and names from outside stay inside the program folder.
#include "carrow_thread.h"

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

HttpFetchRequest CCarrowThread::UpdateServerFetch(const std::string& remotePath, const char16_t* localName,
                                                  DWORD wordSum)
{
    HttpFetchRequest r;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        r.host = DottedAddress(m_state.servers.updateServer);
    }
    r.port = static_cast<INTERNET_PORT>(m_settings.updatePort);
    r.remotePath = remotePath;
    r.localFile = GetAppPath() + localName;
    r.expectedWordSum = wordSum;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    return r;
}

void CCarrowThread::KeepJob(const std::shared_ptr<CDownloadJob>& job, bool cancellable)
{
    if (!job)
        return;
    std::lock_guard<std::mutex> lock(m_jobLock);
    // Finished ones are joined here, so the list holds only running jobs and the new one.
    std::erase_if(m_jobs, [&](const std::shared_ptr<CDownloadJob>& j) { return j->Finished() && j != m_keptDownload; });
    m_jobs.push_back(job);
    if (cancellable)
        m_keptDownload = job;
}

void CCarrowThread::CancelDownloadThread()
{
    std::shared_ptr<CDownloadJob> job;
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        job.swap(m_keptDownload);
    }
    if (job)
        job->Cancel();
}

void CCarrowThread::OnFetchUpdater(WPARAM, LPARAM) { FetchUpdater(); }

// The updater is a program the client runs later: it is kept only when its
// word sum is the announced one and, when a publisher key is set, when it
// carries the publisher's signature.
void CCarrowThread::FetchUpdater()
{
    DWORD expected;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        expected = static_cast<DWORD>(m_state.servers.updaterWordSum);
    }
    if (expected == 0)
        return; // nothing to check it against
    HttpFetchRequest file = UpdateServerFetch("/update.exe", u"update.exe", expected);
    std::string key = PublisherKey();
    KeepJob(CDownloadJob::Start([file, key](HttpFetchCancel& cancel) { return FetchUpdaterFile(file, key, cancel); }),
            false);
}

void CCarrowThread::OnFetchConfig(WPARAM, LPARAM)
{
    LONG diyExpected, streamExpected, clientVersion;
    DWORD diyLocal, streamLocal;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        diyExpected = m_state.loginResult.diyIniWordSum;
        streamExpected = m_state.loginResult.streamIniWordSum;
        diyLocal = m_state.diyWordSum;
        streamLocal = m_state.streamWordSum;
        clientVersion = m_state.identity.clientVersion;
    }
    const std::string folder = "/" + VersionText(clientVersion);
    if (diyExpected != 0 && static_cast<DWORD>(diyExpected) != diyLocal)
        HttpFetch(UpdateServerFetch(folder + "/diy.ini", u"diy.ini", static_cast<DWORD>(diyExpected)));
    if (streamExpected != 0 && static_cast<DWORD>(streamExpected) != streamLocal)
        HttpFetch(UpdateServerFetch(folder + "/stream.ini", u"stream.ini", static_cast<DWORD>(streamExpected)));
}

void CCarrowThread::OnFetchReadme(WPARAM wParam, LPARAM)
{
    const std::string path = "/" + VersionText(static_cast<LONG>(wParam)) + "/readme.txt";
    LONG result = HttpFetch(UpdateServerFetch(path, u"readme.txt", 0));
    Notify([&](ICarrowNotify* n) { n->OnReadme(result); });
}

void CCarrowThread::OnDownloadFile(WPARAM, LPARAM)
{
    std::string text;
    HttpFetchRequest r;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        text = m_state.downloadText;
        r.progressWindow = m_state.progressWindow;
        r.progressMessage = m_state.progressMessage;
    }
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
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            r.host = DottedAddress(m_state.servers.updateServer);
        }
        r.port = static_cast<INTERNET_PORT>(m_settings.updatePort);
        std::u16string remote = u"/" + name;
        std::replace(remote.begin(), remote.end(), u'\\', u'/'); // as the path of a URL
        r.remotePath = EscapeUrlPath(CString(remote));
        r.localFile = GetAppPath() + CString(name);
    }
    KeepJob(HttpFetchAsync(r), true);
}

void CCarrowThread::OnProgramUrl(WPARAM wParam, LPARAM lParam)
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
    if (HttpFetch(r) != 0 || size == 0)
        return;
    Notify([&](ICarrowNotify* n) {
        try {
            n->OnProgramUrl(programId, t, reinterpret_cast<const char*>(page.data()), static_cast<LONG>(size));
        } catch (...) {
        }
    });
}

void CCarrowThread::WriteUpdateIni()
{
    DWORD updateServer;
    LONG serverVersion;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        updateServer = m_state.servers.updateServer;
        serverVersion = m_state.loginResult.serverVersion;
    }
    const CString file = GetAppPath() + u"Update.ini";
    const std::string native = NativePath(file);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0)
        ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR); // clear the read-only attribute
    else
        WriteFileAtomic(native, "\xFF\xFE"); // settings files the client makes are UTF-16
    WritePrivateProfileStringW(kUpdateSection, u"FtpAddr", CString(Utf8ToWide(DottedAddress(updateServer))), file);
    WritePrivateProfileStringW(kUpdateSection, u"AppName", GetExecutableName(), file);
    WritePrivateProfileStringW(kUpdateSection, u"Version", CString(FormatText(u"%d", serverVersion)), file);
}

void CCarrowThread::ReportClientInfo(LONG clientVersion)
{
    if (m_settings.reportHost.empty())
        return;
    ClientInfoReport report;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        report.userId = m_state.identity.userId;
        report.localAddress = m_state.localAddress;
        report.diyWordSum = m_state.diyWordSum;
        report.loginServer = m_state.loginServer;
        report.port = m_state.loginPort;
    }
    report.clientVersion = clientVersion;
    report.os = GetOsVersion();
    HttpFetchRequest r;
    r.host = m_settings.reportHost;
    r.port = static_cast<INTERNET_PORT>(m_settings.reportPort);
    r.remotePath = ClientInfoPath(report);
    r.mode = HttpFetchMode::RequestOnly;
    r.connectTimeoutMs = m_settings.httpConnectTimeoutMs;
    r.receiveTimeoutMs = m_settings.httpReceiveTimeoutMs;
    HttpFetch(r);
}
