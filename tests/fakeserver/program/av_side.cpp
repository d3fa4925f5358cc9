#include "av_relay_server.h"
#include "fake_side.h"

namespace {

class AvSide : public FakeSide {
public:
    const char* Name() const override { return "av"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "AV relay side (UDP):\n"
               "  --av-port N            the AV relay the rooms name (default 17600)\n"
               "  --av-key KEY           the login key engines must give (default qpzx)\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name == "--av-port") {
            TakePortOption(name, value, m_port, error);
            return true;
        }
        if (name == "--av-key") {
            m_key = value;
            return true;
        }
        return false;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_host = host;
        m_relay = std::make_unique<fake::AvRelayServer>(host, m_port, m_key);
        if (!m_relay->listening())
            error = "av: cannot listen on " + host + " UDP port " + std::to_string(m_port);
        return m_relay->listening();
    }

    void Describe(std::ostream& out) const override
    {
        out << "av: relay " << m_host << " UDP " << m_relay->port() << " (key " << m_key << ")\n";
    }

    void Stop() override
    {
        if (m_relay)
            m_relay->Stop();
    }

private:
    uint16_t m_port = 17600;
    std::string m_key = "qpzx";
    std::string m_host;
    std::unique_ptr<fake::AvRelayServer> m_relay;
};

} // namespace

std::unique_ptr<FakeSide> MakeAvSide() { return std::make_unique<AvSide>(); }
