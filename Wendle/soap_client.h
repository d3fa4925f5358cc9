// One SOAP exchange: an HTTP POST of the request and the reply's body. Another
// thread may cut it short at any time without waiting for it.
#pragma once

#include "ip_service.h"
#include "wininet.h"

#include <mutex>
#include <string>

class SoapClient {
public:
    // A reply longer than this is refused: a place is a short text.
    static constexpr size_t kMaxReplyBytes = 64 * 1024;

    SoapClient() = default;
    ~SoapClient();
    SoapClient(const SoapClient&) = delete;
    SoapClient& operator=(const SoapClient&) = delete;

    // True with the body of a 200 answer; false when the service cannot be
    // reached, stays silent past its time-out, answers with another status or
    // too much, or the exchange was cancelled.
    bool Post(const IpService& service, const std::string& action, const std::string& body, std::string& reply);
    // Ends a running Post at once and makes any later one fail.
    void Cancel();

private:
    HINTERNET Open(const IpService& service);
    void Close();

    std::mutex m_lock;
    bool m_cancelled = false;
    HINTERNET m_session = nullptr; // closing it closes the connection and request below it
};
