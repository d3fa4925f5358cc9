/*
 * Fetches files over HTTP to local paths and installs a staged tree over the target folder.
 * DownloadFile connects when needed, opens a request and streams it to disk in chunks; after a
 * success the session and connection stay for the next file and only the request is closed.
 * Install moves the staged files into place and Cleanup clears what is left. Cancel may come from
 * another thread, so m_handleLock guards storing and closing the handles and the flags that go
 * with them. The server has to be set before the first download and both folders before Install.
 */
#include "download.h"

#include "file_word_sum.h"
#include "install_transaction.h"
#include "paths.h"
#include "safe_name.h"
#include "textconv.h"
#include "write_all.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Reuse the connection the engine holds.
constexpr DWORD kExistingConnect = 0x20000000;
constexpr DWORD kConnectTimeoutMs = 20000;
constexpr DWORD kSendTimeoutMs = 5000;
constexpr DWORD kReceiveTimeoutMs = 20000;
CString ProgramFolder()
{
    CString app = GetAppPath();
    // Cuts the trailing separator so that names such as /Item can be appended.
    return app.Left(app.GetLength() - 1);
}

void EndWithSeparator(CString& path)
{
    // An empty path becomes the root folder here, so callers have to refuse one beforehand.
    if (path.IsEmpty() || (path.Right(1) != u"/" && path.Right(1) != u"\\"))
        path += u'/';
}

// The names of the staged tree's files, relative to it.
void StagedNames(const CString& staging, const CString& below, std::vector<CString>& names)
{
    // Goes down into folders and lists only files, so a.xml inside Item comes out as Item/a.xml.
    for (const CString& name : ListDirectory(staging + u"/" + below)) {
        const CString relative = below.IsEmpty() ? name : below + u"/" + name;
        if (DirectoryExists(staging + u"/" + relative))
            StagedNames(staging, relative, names);
        else
            names.push_back(relative);
    }
}

} // namespace

const DownloadProfile kUpdateProfile{u"Brindle.exe", kExistingConnect, true};
const DownloadProfile kResourceProfile{u"Update.exe", INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, false};

// Works on UTF-8 bytes, not characters: a space becomes %20 and é, the bytes C3 A9, becomes
// %C3%A9. The slash stays so the path keeps its parts, and the percent sign stays so that an
// escaped name is not escaped twice. A question mark is escaped, so the whole string remains a
// path.
std::string EscapeUrlPath(const CString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : WideToUtf8(path.str())) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~/!$&'()*+,;=:@%").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// The profile is recognised by its address, so a copy of kResourceProfile would start without
// folders.
CDownload::CDownload(const DownloadProfile& profile) : m_profile(profile)
{
    // Pellow's engine starts on the gift catalogue's folder.
    if (&profile == &kResourceProfile) {
        m_targetFolder = UserLayerPath(ProgramFolder() + u"/Item");
        m_stagingFolder = m_targetFolder + u"/$Temp$";
    }
}

CDownload::~CDownload()
{
    CloseLocalFile();
    CloseConnections();
}

void CDownload::SetType(int type)
{
    m_type = type;
    static const char16_t* const folders[] = {u"", u"/Item", u"/Game"};
    // An unknown type empties both folders, which makes Install refuse to run.
    if (type < 0 || type > 2) {
        m_targetFolder.Empty();
        m_stagingFolder.Empty();
        return;
    }
    m_targetFolder = UserLayerPath(ProgramFolder() + folders[type]);
    m_stagingFolder = m_targetFolder + u"/$Temp$";
}

void CDownload::SetTargetFolder(const CString& path)
{
    // A path that is too long is ignored and the earlier folder stays in force.
    if (path.GetLength() < MAX_PATH)
        m_targetFolder = UserLayerPath(path);
}

void CDownload::SetStagingBase(const CString& path)
{
    if (path.GetLength() < MAX_PATH)
        m_stagingFolder = UserLayerPath(path) + u"/$Temp$";
}

void CDownload::SetProgressCallback(DownloadProgressCallback callback, void* user)
{
    m_callback = callback;
    m_callbackUser = user;
}

void CDownload::SetServer(const CString& server, INTERNET_PORT port)
{
    // An overlong name is dropped, not cut, so ConnectServer fails instead of trying a different
    // host.
    m_server = server.GetLength() <= kMaxServerLength ? server : CString();
    m_port = port;
}

void CDownload::Cancel()
{
    // Raised before the request is closed, so a read broken by the close finds it set and ends as
    // a stop, not as an error.
    m_cancel = true;
    std::lock_guard<std::mutex> g(m_handleLock);
    // Covers a cancel that comes while a download runs but has no request yet; OpenFile then gives
    // up. With nothing running it stays false.
    m_cutDownload = m_downloading;
    if (m_request) {
        InternetCloseHandle(m_request);
        m_request = nullptr;
    }
}

bool CDownload::IsDownloading() const
{
    std::lock_guard<std::mutex> g(m_handleLock);
    return m_downloading;
}

BOOL CDownload::CreateSession()
{
    std::lock_guard<std::mutex> g(m_handleLock);
    if (m_session)
        InternetCloseHandle(m_session);
    m_session = InternetOpenW(m_profile.agent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!m_session)
        return FALSE;
    // Set on the session so that the connection and requests opened from it inherit the timeouts.
    DWORD connect = kConnectTimeoutMs, send = kSendTimeoutMs, receive = kReceiveTimeoutMs;
    InternetSetOptionW(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionW(m_session, INTERNET_OPTION_SEND_TIMEOUT, &send, sizeof send);
    InternetSetOptionW(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    return TRUE;
}

int CDownload::ConnectServer()
{
    {
        std::lock_guard<std::mutex> g(m_handleLock);
        if (m_connection)
            return 0;
    }
    // CreateSession takes the same mutex, which is not recursive, so the lock above must be
    // released by now.
    if (m_server.IsEmpty() || !CreateSession())
        return -1;
    std::lock_guard<std::mutex> g(m_handleLock);
    m_connection = InternetConnectW(m_session, m_server, m_port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    return m_connection ? 0 : -1;
}

HINTERNET CDownload::OpenFile(const CString& remotePath)
{
    std::u16string object = Utf8ToWide(EscapeUrlPath(remotePath));
    HINTERNET request;
    {
        std::lock_guard<std::mutex> g(m_handleLock);
        if (m_request)
            InternetCloseHandle(m_request);
        m_request = nullptr;
        if (m_cutDownload) // cancelled before its request was there
            return nullptr;
        // Stored under the lock so that Cancel can close it. The local copy lets the slow calls
        // below run without holding the lock, which would block Cancel.
        m_request = request = HttpOpenRequestW(m_connection, u"GET", object.c_str(), u"HTTP/1.0", nullptr, nullptr,
                                               m_profile.requestFlags, 1);
    }
    if (!request) {
        CloseConnections();
        return nullptr;
    }
    if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
        // A failed send drops the connection too, so the next file starts with a fresh one.
        CloseConnections();
        return nullptr;
    }
    DWORD status = 0;
    DWORD length = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) ||
        status != HTTP_STATUS_OK) {
        // The server did answer, so the connection is kept and only this request goes.
        CloseRequest();
        return nullptr;
    }
    return request;
}

int CDownload::DownloadFile(const CString& remotePath, const CString& localPath, int expectedTotal)
{
    {
        std::lock_guard<std::mutex> g(m_handleLock);
        // Marks the download as running and clears an earlier cut in one locked step, so Cancel
        // sees either both changes or neither.
        m_downloading = true;
        m_cutDownload = false;
    }
    int result = Transfer(remotePath, localPath, expectedTotal);
    std::lock_guard<std::mutex> g(m_handleLock);
    m_downloading = false;
    return result;
}

// Returns -1 on failure, removing the local file if it had been opened. A cancel once reading has
// begun returns 0 and leaves the partial file, so 0 alone does not mean that the file is complete.
int CDownload::Transfer(const CString& remotePath, const CString& localPath, int expectedTotal)
{
    if (ConnectServer() != 0)
        return -1;
    HINTERNET request = OpenFile(remotePath);
    if (!request)
        return -1;
    std::string local = NativePath(localPath);
    CloseLocalFile();
    m_localFile = ::open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_localFile < 0) {
        CloseRequest();
        return -1;
    }
    char buffer[kChunkBytes];
    int done = 0;
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(request, buffer, kChunkBytes, &got)) {
            if (m_cancel)
                break; // Cancel cut the read: a stopped download
            CloseLocalFile();
            ::unlink(local.c_str());
            // After a broken read the connection may be unusable, so all handles go; the disk
            // error below closes only the request.
            CloseConnections();
            return -1;
        }
        // A successful read of zero bytes marks the end of the response.
        if (got == 0)
            break;
        if (!WriteAll(m_localFile, buffer, got)) {
            CloseLocalFile();
            ::unlink(local.c_str());
            CloseRequest();
            return -1;
        }
        done += static_cast<int>(got);
        // The expected total is handed on as given and is not compared with the bytes received.
        if (m_callback)
            m_callback(expectedTotal, done, m_callbackUser);
        // Checked after the callback, so a callback that calls Cancel stops the loop at this
        // chunk.
        if (m_cancel)
            break;
    }
    CloseLocalFile();
    CloseRequest();
    return 0;
}

DWORD CDownload::GetFileChecksum(const CString& name)
{
    // A refused name gives 0 before a path is built from it.
    if (!IsSafeRelativeName(name.str()))
        return 0;
    CString path = ProgramFolderView(m_targetFolder + name); // what the programs read
    path.Replace(u'/', u'\\');
    return FileWordSum(path);
}

BOOL CDownload::Install(DWORD versionFloor)
{
    // Without a target folder the tree would go to the root of the file system.
    if (m_stagingFolder.IsEmpty() || m_targetFolder.IsEmpty())
        return FALSE;
    // Copies, because MoveDirectory appends separators to the strings it is given and the members
    // should stay as they were set.
    CString source = m_stagingFolder;
    CString destination = m_targetFolder;
    // Installing into the installed folder itself: once in, what came must
    // show, not a user's copy of the same name (until then the old set does).
    std::vector<CString> names;
    // The names have to be gathered before the move, which empties the staging folder.
    if (ProgramFolderView(destination) == destination)
        StagedNames(source, u"", names);
    if (!MoveDirectory(source, destination, versionFloor))
        return FALSE;
    for (const CString& name : names)
        DropUserCopy(destination + u"/" + name);
    return TRUE;
}

void CDownload::Cleanup()
{
    if (m_profile.removesManifest && !m_targetFolder.IsEmpty())
        DeleteFilePath(m_targetFolder + u"/Update.xml");
    // The open file may lie in the staging folder, so it is closed before that is cleared.
    CloseLocalFile();
    if (!m_stagingFolder.IsEmpty())
        ClearStaging();
}

BOOL CDownload::ClearStaging()
{
    // The leading colons reach the free function; without them the lookup would stop at this
    // method.
    return ::ClearStaging(m_stagingFolder, m_targetFolder);
}

void CDownload::Close()
{
    CloseLocalFile();
    CloseConnections();
}

void CDownload::CloseConnections()
{
    std::lock_guard<std::mutex> g(m_handleLock);
    // Closes the children before their parents: request, connection, session. Each handle is
    // nulled, so a second call does nothing.
    for (HINTERNET* h : {&m_request, &m_connection, &m_session}) {
        if (*h)
            InternetCloseHandle(*h);
        *h = nullptr;
    }
}

void CDownload::CloseRequest()
{
    std::lock_guard<std::mutex> g(m_handleLock);
    if (m_request)
        InternetCloseHandle(m_request);
    m_request = nullptr;
}

void CDownload::CloseLocalFile()
{
    // A descriptor of 0 is valid, so -1 stands for no file.
    if (m_localFile >= 0)
        ::close(m_localFile);
    m_localFile = -1;
}

BOOL CDownload::MoveDirectory(CString& source, CString& destination, DWORD versionFloor)
{
    EndWithSeparator(source);
    EndWithSeparator(destination);
    // A failed install returns before the deletion below, so this method does not delete the
    // staging folder then.
    if (!DirectoryExists(source) || !InstallStagedTree(source, destination, versionFloor))
        return FALSE;
    // Only emptied folders are left.
    return DeleteDirectory(source);
}

BOOL CDownload::MoveAside(const CString& folder, const CString& name)
{
    return MoveAsideFile(folder, name, nullptr);
}

BOOL CDownload::DeleteDirectory(CString& path)
{
    EndWithSeparator(path);
    return DeleteTree(path);
}
