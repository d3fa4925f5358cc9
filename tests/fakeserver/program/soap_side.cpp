/*
 * Runs the SOAP location service as one side of the fake server: the port is taken from an option,
 * Start builds the service on it, and Describe and Stop work on that service. Describe needs an
 * earlier Start, as it reads the port back from the service.
 */
#include "fake_side.h"
#include "soap_location_service.h"

#include <cstdlib>

namespace {

class SoapSide : public FakeSide {
public:
    const char* Name() const override { return "soap"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Location side (SOAP):\n"
               "  --soap-port N          both IP location services (default 8090)\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name != "--soap-port")
            return false;
        TakePortOption(name, value, m_port, error);
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_host = host;
        // Constructing the service is what opens the port, so success is read from listening() and
        // not from a return value.
        m_service = std::make_unique<fake::SoapLocationService>(host, m_port);
        if (!m_service->listening())
            error = "soap: cannot listen on " + host + " port " + std::to_string(m_port);
        return m_service->listening();
    }

    void Describe(std::ostream& out) const override
    {
        out << "soap: location services " << m_host << " HTTP " << m_service->port() << " ("
            << fake::SoapLocationService::kOwnPath << ", " << fake::SoapLocationService::kOutsidePath << ")\n";
    }

    void Stop() override
    {
        // Stop may come before any Start, when another side failed to start.
        if (m_service)
            m_service->Stop();
    }

private:
    std::uint16_t m_port = 8090;
    std::string m_host;
    std::unique_ptr<fake::SoapLocationService> m_service;
};

} // namespace

std::unique_ptr<FakeSide> MakeSoapSide() { return std::make_unique<SoapSide>(); }
