/*
 * Runs two AV relays on the chosen host as one side of the fake server program. Options only fill
 * in fields; Start builds both relays from them, and Describe and Stop then work on those relays.
 * The two share a host and a login key and differ in port, and only the first can be stalled.
 */
#include "av_relay_server.h"
#include "fake_side.h"
#include "sample_rooms.h"

namespace {

class AvSide : public FakeSide {
public:
    const char* Name() const override { return "av"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "AV relay side (UDP):\n"
               "  --av-port N            the AV relay the rooms name (default 17600)\n"
               "  --second-av-port N     the second AV relay, which the rooms' server list offers\n"
               "                         in the other network area (default 17601)\n"
               "  --av-key KEY           the login key engines must give (default qpzx)\n"
               "  --av-stalled 1         the first relay takes everything in and answers nothing\n";
    }

    // True means that the name belongs to this side, even when the value is bad; the caller learns
    // of that from error alone.
    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name == "--av-port") {
            TakePortOption(name, value, m_port, error);
            return true;
        }
        if (name == "--second-av-port") {
            TakePortOption(name, value, m_secondPort, error);
            return true;
        }
        if (name == "--av-stalled") {
            // A bad value also leaves the relay unstalled.
            if (value != "0" && value != "1")
                error = "--av-stalled takes 0 or 1";
            m_stalled = value == "1";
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
        m_second = std::make_unique<fake::AvRelayServer>(host, m_secondPort, m_key);
        // The first relay that is not listening ends the start, and the message names the port
        // asked for. Both objects exist by then, so Stop still reaches the other one.
        for (auto [relay, port] : {std::pair{m_relay.get(), m_port}, std::pair{m_second.get(), m_secondPort}})
            if (!relay->listening()) {
                error = "av: cannot listen on " + host + " UDP port " + std::to_string(port);
                return false;
            }
        m_relay->SetStalled(m_stalled);
        return true;
    }

    void Describe(std::ostream& out) const override
    {
        // Reads the relays, so it needs a Start before it.
        out << "av: relay " << m_host << " UDP " << m_relay->port() << (m_stalled ? " (stalled)" : "")
            << ", second relay UDP " << m_second->port() << " (key " << m_key << ")\n";
    }

    void Stop() override
    {
        for (auto* relay : {m_relay.get(), m_second.get()})
            if (relay)
                relay->Stop();
    }

private:
    uint16_t m_port = fake::kSampleAvPort;
    uint16_t m_secondPort = fake::kSampleSecondAvPort;
    bool m_stalled = false;
    std::string m_key = "qpzx";
    std::string m_host;
    // Null until Start has run; Stop checks for that.
    std::unique_ptr<fake::AvRelayServer> m_relay, m_second;
};

} // namespace

std::unique_ptr<FakeSide> MakeAvSide() { return std::make_unique<AvSide>(); }
