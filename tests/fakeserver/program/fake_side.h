// One side of the fake community server as the program runs it: its
// options, its start on the chosen loopback host and what it tells the user.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

class FakeSide {
public:
    virtual ~FakeSide() = default;
    virtual const char* Name() const = 0;
    // Its lines of the --help text.
    virtual void PrintOptions(std::ostream& out) const = 0;
    // True when the option is this side's; error is set when its value is bad.
    virtual bool TakeOption(const std::string& name, const std::string& value, std::string& error) = 0;
    virtual bool Start(const std::string& host, std::string& error) = 0;
    // Where it listens and what it offers, once started.
    virtual void Describe(std::ostream& out) const = 0;
    virtual void Stop() = 0;
};

// Reads the value of a port option into `port`; on a bad value sets `error`
// and leaves `port` as it was.
inline void TakePortOption(const std::string& name, const std::string& value, uint16_t& port, std::string& error)
{
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end || v < 0 || v > 65535)
        error = name + ": not a port: " + value;
    else
        port = static_cast<uint16_t>(v);
}

// "--client-update VERSION:FOLDER": the hall offers version VERSION (dotted,
// "1.1.0.1") as a silent update to a client of another version, and the
// update server serves it, made from the client in FOLDER.
constexpr const char* kClientUpdateOption = "--client-update";
struct ClientUpdateOffer {
    uint32_t version = 0; // 0: none
    std::string folder;
    std::string versionText;
};
inline void TakeClientUpdateOption(const std::string& value, ClientUpdateOffer& offer, std::string& error)
{
    const size_t colon = value.find(':');
    unsigned parts[4] = {};
    char tail = 0;
    if (colon == std::string::npos || colon + 1 == value.size() ||
        std::sscanf(value.substr(0, colon).c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &tail) != 4 ||
        parts[0] > 255 || parts[1] > 255 || parts[2] > 255 || parts[3] > 255) {
        error = std::string(kClientUpdateOption) + " takes VERSION:FOLDER, as 1.1.0.1:build/bin";
        return;
    }
    offer.version = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
    offer.versionText = value.substr(0, colon);
    offer.folder = value.substr(colon + 1);
}

// The second room server's port, where a moved room is served; the hall's
// room-server query names it.
constexpr uint16_t kSecondRoomPort = 1601;
constexpr const char* kSecondRoomPortOption = "--second-room-port";

std::unique_ptr<FakeSide> MakeHallSide();
std::unique_ptr<FakeSide> MakeRoomSide();
std::unique_ptr<FakeSide> MakeSoapSide();
std::unique_ptr<FakeSide> MakeAvSide();
