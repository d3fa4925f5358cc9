// A loopback stand-in for the two SOAP 1.1 IP location services: the own
// service ("/getip.asmx", getIp) and the outside one
// ("/WebServices/IpAddressSearchWebService.asmx", getCountryCityByIp). It
// answers from a small table, checks each request's path, SOAPAction,
// namespace and parameter, and can misbehave on purpose. Its XML is its own.
#pragma once

#include "http_server.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace fake {

struct Location {
    std::string ip;     // as asked
    std::string seenAs; // element 0 of the outside service's answer
    std::string place;
};

// A few addresses; the outside service writes one of them without the
// leading zeros it was asked with.
std::vector<Location> DefaultLocations();

class SoapLocationService {
public:
    static constexpr const char* kOwnPath = "/getip.asmx";
    static constexpr const char* kOutsidePath = "/WebServices/IpAddressSearchWebService.asmx";
    static constexpr const char* kOwnNamespace = "http://tempuri.org/";
    static constexpr const char* kOutsideNamespace = "http://ipsearch.test/";

    enum class Answer {
        Normal,     // the place from the table; an unknown address gets a fault
        Fault,      // HTTP 500 with a SOAP fault
        ShortArray, // the outside service's array holds one string only
        EmptyArray, // ... or none
        Oversized,  // a result of more than a megabyte
        Garbage,    // HTTP 200 with bytes that are no XML
        Silence,    // nothing at all until the service stops
    };

    struct Call {
        std::string path;
        std::string soapAction;  // the header as sent
        std::string contentType;
        std::string operation;   // local name of the body's element
        std::string ns;          // its namespace
        std::string parameter;   // the parameter's text, unescaped
        std::string problem;     // why the request was refused; empty when it was sound
    };

    explicit SoapLocationService(std::vector<Location> table = DefaultLocations());
    // On a fixed address, as the program runs it (port 0: one the system picks).
    SoapLocationService(const std::string& host, std::uint16_t port, std::vector<Location> table = DefaultLocations());
    ~SoapLocationService();
    SoapLocationService(const SoapLocationService&) = delete;
    SoapLocationService& operator=(const SoapLocationService&) = delete;

    void SetAnswer(Answer answer);
    void SetDelayMs(int ms); // before a normal answer
    std::uint16_t port() const { return m_server.port(); }
    bool listening() const { return m_server.listening(); }
    std::vector<Call> calls() const;
    void Stop() { m_server.Stop(); }

private:
    HttpResponse Handle(const HttpRequest& request);
    HttpResponse Reply(const Call& call, bool outside);

    std::vector<Location> m_table;
    mutable std::mutex m_lock;
    Answer m_answer = Answer::Normal;
    int m_delayMs = 0;
    std::vector<Call> m_calls;
    HttpServer m_server; // last: it calls Handle until it is destroyed
};

} // namespace fake
