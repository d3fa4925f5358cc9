// One HTTP GET with its own session, in one of three modes: into a file,
// into the caller's buffer, or the request alone. A file is written to a
// temporary beside it and replaces the old one only when the whole announced
// content arrived and passed its checks, so a failure leaves the old file
// as it was.
#pragma once

#include "cstring.h"
#include "wininet.h"

#include <functional>
#include <mutex>
#include <string>

enum class HttpFetchMode { File = 1, Memory = 2, RequestOnly = 3 };

// Lets another thread cut a fetch short: closing its session ends any call
// blocked on it.
class HttpFetchCancel {
public:
    void Cancel();
    // False when the fetch was cancelled before it had a session.
    bool Attach(HINTERNET session);
    void Detach();

private:
    std::mutex m_lock;
    HINTERNET m_session = nullptr;
    bool m_cancelled = false;
};

struct HttpFetchRequest {
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string remotePath;  // as it goes into the request line
    std::string contentType; // required Content-Type (case ignored); empty for any
    HttpFetchMode mode = HttpFetchMode::File;
    // File mode.
    CString localFile;
    // A program: written in the installed folder itself, where programs run
    // from; other files go to the user's layer.
    bool program = false;
    DWORD expectedWordSum = 0; // 0: none
    // A further check of the complete content (a temporary file's native
    // path) before it replaces the old file.
    std::function<bool(const std::string& nativePath)> accept;
    HWND progressWindow = nullptr;
    UINT progressMessage = 0;
    // Memory mode: the buffer and, in and out, its size.
    BYTE* buffer = nullptr;
    DWORD* size = nullptr;

    DWORD connectTimeoutMs = 15000;
    DWORD receiveTimeoutMs = 15000;
    HttpFetchCancel* cancel = nullptr;
};

// 0 on success, -1 on failure: a status other than 200, no or a zero
// Content-Length, another content type, fewer or more bytes than announced,
// a word sum or check that fails, or any transfer error. In memory mode a
// buffer smaller than the content gets nothing and its size becomes 0.
LONG HttpFetch(const HttpFetchRequest& request);
