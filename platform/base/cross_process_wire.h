// What crosses between processes for window messages: where each window's
// socket and description live in the user's runtime folder, and the request
// and reply records on the socket (little-endian, fixed layout).
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>

namespace crossproc {

// "<runtime folder>windows/", created with mode 0700.
std::string RegistryFolder();
// True when the runtime folder and the registry are directories of this user
// that no one else may enter: only then are windows opened or looked up, so
// no other user can stand in for a window or listen for its messages.
bool RegistryIsPrivate();
std::string SocketPath(HWND window);
// "<pid>\n<class name, UTF-8>\n"
std::string InfoPath(HWND window);

constexpr size_t kMaxPayload = 1 << 20;

struct Request {
    DWORD target = 0; // window handle number
    UINT message = 0;
    ULONGLONG wParam = 0;
    LONGLONG lParam = 0;
    std::string payload; // the bytes of a WM_COPYDATA
};

struct Reply {
    DWORD status = 0; // 0 handled, 1 not this window
    LONGLONG result = 0;
};

constexpr size_t kRequestHeaderBytes = 36;
constexpr size_t kReplyBytes = 16;

std::string EncodeRequest(const Request& request);
// The payload length a request header announces, or nothing when the header is no request.
std::optional<size_t> RequestPayloadLength(const std::string& header);
// Decodes header + payload.
std::optional<Request> DecodeRequest(const std::string& bytes);
std::string EncodeReply(const Reply& reply);
std::optional<Reply> DecodeReply(const std::string& bytes);

// Socket I/O against a deadline in NowMs() milliseconds.
bool ReadExact(int fd, size_t count, std::string& out, long long deadlineMs);
bool WriteAll(int fd, const std::string& bytes, long long deadlineMs);
long long NowMs();

// Removes the registry entry of a window whose process is gone.
void RemoveEntry(HWND window);

} // namespace crossproc
