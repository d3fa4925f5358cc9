// The HTTP downloader and installer of the update program and of Pellow.
// Files are downloaded into the staging folder "$Temp$" below the target
// folder and moved over the target folder in one install at the end. Runs on
// its owner's thread and blocks it; only Cancel comes from another thread.
#pragma once

#include "cstring.h"
#include "wininet.h"

#include <atomic>
#include <mutex>

// What differs between the update program's engine and Pellow's.
struct DownloadProfile {
    const char16_t* agent;
    DWORD requestFlags;
    bool removesManifest; // Cleanup deletes the installed manifest copy
};
extern const DownloadProfile kUpdateProfile;
extern const DownloadProfile kResourceProfile;

// Called after each chunk with (expected total, bytes so far, user pointer).
using DownloadProgressCallback = void (*)(int total, int done, void* user);

class CDownload {
public:
    static constexpr int kMaxServerLength = 31;
    static constexpr DWORD kChunkBytes = 20480;

    explicit CDownload(const DownloadProfile& profile = kUpdateProfile);
    ~CDownload();
    CDownload(const CDownload&) = delete;
    CDownload& operator=(const CDownload&) = delete;

    // 0 client (program folder), 1 stage ("Item"), 2 game ("Game"); any
    // other type leaves both folders empty. Folders under the program folder
    // are taken in the user's layer (see UserLayerPath).
    void SetType(int type);
    // Paths of MAX_PATH characters or more are ignored.
    void SetTargetFolder(const CString& path);
    void SetStagingBase(const CString& path);
    void SetProgressCallback(DownloadProgressCallback callback, void* user);
    // A name longer than kMaxServerLength is refused: no server is set.
    void SetServer(const CString& server, INTERNET_PORT port);
    // Sticky: the running download ends after its current chunk (a blocked
    // read is cut at once), and every later one after its first.
    void Cancel();
    bool IsCancelled() const { return m_cancel; }
    // A DownloadFile is under way (what Cancel cuts).
    bool IsDownloading() const;

    BOOL CreateSession();
    int ConnectServer();                         // 0 or -1
    HINTERNET OpenFile(const CString& remotePath); // the open request, or null unless 200
    // 0 success (also when stopped by Cancel, leaving the partial file), -1
    // failure; a failed download leaves no local file behind.
    int DownloadFile(const CString& remotePath, const CString& localPath, int expectedTotal);
    // Word sum of target folder + name; 0 for a missing file or an unsafe name.
    DWORD GetFileChecksum(const CString& name);
    // Moves the staging tree over the target folder in one transaction (see
    // install_transaction.h); on failure the target folder is as it was.
    // versionFloor: the version of the signed files it brings, 0 for none.
    BOOL Install(DWORD versionFloor = 0);
    void Cleanup();
    // Deletes the staging folder once what a cut install left there is
    // finished or rolled back; FALSE while another process installs from it.
    BOOL ClearStaging();
    void Close();
    void CloseConnections();

    // Install by moving (both paths get a trailing separator); FALSE leaves
    // the destination as it was.
    static BOOL MoveDirectory(CString& source, CString& destination, DWORD versionFloor = 0);
    static BOOL MoveAside(const CString& folder, const CString& name);
    static BOOL DeleteDirectory(CString& path);

    int Type() const { return m_type; }
    const CString& TargetFolder() const { return m_targetFolder; }
    const CString& StagingFolder() const { return m_stagingFolder; }

private:
    int Transfer(const CString& remotePath, const CString& localPath, int expectedTotal);
    void CloseLocalFile();
    void CloseRequest();

    const DownloadProfile& m_profile;
    INTERNET_PORT m_port = INTERNET_DEFAULT_HTTP_PORT;
    CString m_server;
    int m_type = 0;
    CString m_targetFolder;
    CString m_stagingFolder;
    std::atomic<bool> m_cancel{false};
    DownloadProgressCallback m_callback = nullptr;
    void* m_callbackUser = nullptr;
    int m_localFile = -1;

    // Cancel reaches the handles from another thread.
    mutable std::mutex m_handleLock;
    bool m_downloading = false;   // a DownloadFile is under way...
    bool m_cutDownload = false;   // ...and Cancel came during it
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
};

// A server path with the bytes that cannot stand in a request line
// percent-escaped (UTF-8 first).
std::string EscapeUrlPath(const CString& path);
