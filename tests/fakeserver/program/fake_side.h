// One side of the fake community server as the program runs it: its
// options, its start on the chosen loopback host and what it tells the user.
#pragma once

#include <cstdint>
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

// The second room server's port, where a moved room is served; the hall's
// room-server query names it.
constexpr uint16_t kSecondRoomPort = 1601;
constexpr const char* kSecondRoomPortOption = "--second-room-port";

std::unique_ptr<FakeSide> MakeHallSide();
std::unique_ptr<FakeSide> MakeRoomSide();
std::unique_ptr<FakeSide> MakeSoapSide();
