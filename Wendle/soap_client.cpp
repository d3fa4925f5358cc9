/*
 * Carries out one HTTP POST over WinINet that another thread can cut short. Post opens the
 * handles, sends, checks the status, reads the body and closes; Cancel sets a flag and closes the
 * same session from outside. m_lock guards the flag and m_session, the two things both threads
 * touch.
 */
#include "soap_client.h"

#include "textconv.h"

#include <utility>

SoapClient::~SoapClient()
{
    Close();
}

HINTERNET SoapClient::Open(const IpService& service)
{
    // Under the lock, so Cancel either sees every handle or prevents them.
    std::lock_guard<std::mutex> g(m_lock);
    if (m_cancelled)
        return nullptr;
    m_session = InternetOpenW(u"Wendle", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_session)
        return nullptr;
    // Set on the session before the connection is made, because handles created below it inherit
    // these options.
    InternetSetOptionW(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &service.timeoutMs, sizeof service.timeoutMs);
    InternetSetOptionW(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &service.timeoutMs, sizeof service.timeoutMs);
    HINTERNET connection = InternetConnectW(m_session, service.host.c_str(), service.port, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection)
        return nullptr;
    // With redirects off, a 302 comes back as the status itself, and Post refuses it as not 200.
    return HttpOpenRequestW(connection, u"POST", service.path.c_str(), nullptr, nullptr, nullptr,
                            INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
}

void SoapClient::Close()
{
    HINTERNET session = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Post and Cancel may both get here; the exchange gives the handle to just one of them, so
        // it is not closed twice.
        session = std::exchange(m_session, nullptr);
    }
    if (session)
        InternetCloseHandle(session);
}

void SoapClient::Cancel()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_cancelled = true;
    }
    Close();
}

bool SoapClient::Post(const IpService& service, const std::string& action, const std::string& body,
                      std::string& reply)
{
    reply.clear();
    HINTERNET request = Open(service);
    std::u16string headers = u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: " + Utf8ToWide(action) + u"\r\n";
    // A length of -1 tells WinINet to measure the zero-terminated headers itself.
    bool ok = request && HttpSendRequestW(request, headers.c_str(), static_cast<DWORD>(-1), body.data(),
                                          static_cast<DWORD>(body.size()));
    if (ok) {
        DWORD status = 0;
        DWORD length = sizeof status;
        ok = HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) &&
             status == HTTP_STATUS_OK;
    }
    char buffer[4096];
    while (ok) {
        DWORD read = 0;
        // Checked before the append: 65,000 bytes held and 1,000 read make 66,000, above the limit
        // of 65,536, so Post fails. A successful read of 0 bytes marks the end and leaves ok true.
        ok = InternetReadFile(request, buffer, sizeof buffer, &read) && reply.size() + read <= kMaxReplyBytes;
        if (!ok || read == 0)
            break;
        reply.append(buffer, read);
    }
    Close();
    return ok;
}
