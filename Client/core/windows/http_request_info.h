// What a download asks for, and what the server answered.
#pragma once

#include "cstring.h"
#include "wininet.h"

// There is no system browser to ask for its agent text, so every download
// presents this one.
extern const char16_t* const kDefaultUserAgent;

struct HttpRequestInfo {
    CString Url;
    int ResumeOffset = 0; // bytes; 0 = from the start
    CString Agent = kDefaultUserAgent;
    CString Headers; // extra request headers, CR LF separated
    DWORD OpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    CString ProxyHost; // empty: the system's proxy settings
    int ProxyPort = 80;
    CString ProxyUser;
    CString ProxyPassword;
    // How long the server may stay silent before a read fails.
    DWORD ReceiveTimeoutMs = kDefaultReceiveTimeoutMs;
};

struct HttpResponseInfo {
    int StatusCode = 0;    // 0 when unknown
    int ContentLength = 0; // 0 when unknown
    CString LastModified;
    CString Server;
    int ReadResult = 0; // non-zero: the body was read to its end
    HINTERNET Request = nullptr;
};
