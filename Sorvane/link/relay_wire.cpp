/*
 * Builds the datagrams that go to the relay and takes apart the ones it sends. The builders put
 * the kind in byte 0 and append the fields with Put; ReadRelayDatagram checks the size its kind
 * calls for before Get reads a field, since Get has no bounds check of its own. Nothing is kept
 * between calls, and the rtp view in a result lives only as long as the datagram it was cut from.
 */
#include "relay_wire.h"

namespace sorvane {

namespace {

void Put(std::string& out, uint64_t value, int bytes)
{
    // Shifting gives the same bytes on a host of either byte order: 258 in 4 bytes goes out as 02
    // 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t Get(std::string_view in, size_t at, int bytes)
{
    uint64_t value = 0;
    // By way of uint8_t, since a signed char of 0x80 or more would widen with ones above it and
    // spoil the higher bytes.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return value;
}

std::string Kind(uint8_t kind) { return std::string(1, static_cast<char>(kind)); }

} // namespace

namespace wire {

std::string Login(uint32_t channel, uint32_t user, std::string_view key)
{
    std::string out = Kind(1);
    Put(out, channel, 4);
    Put(out, user, 4);
    // Exactly four key bytes go out, cut or padded with zeros, so a login is 13 bytes long with
    // any key.
    std::string fixed(key.substr(0, 4));
    fixed.resize(4, '\0');
    return out + fixed;
}

std::string Watch(uint32_t publisher)
{
    std::string out = Kind(2);
    Put(out, publisher, 4);
    return out;
}

std::string Unwatch(uint32_t publisher)
{
    std::string out = Kind(3);
    Put(out, publisher, 4);
    return out;
}

std::string Media(Track track, std::string_view rtp)
{
    std::string out = Kind(4);
    out.push_back(static_cast<char>(track));
    out.append(rtp);
    return out;
}

std::string Unpublish() { return Kind(5); }

std::string Ping(uint32_t sequence, uint64_t clockMicros)
{
    std::string out = Kind(6);
    Put(out, sequence, 4);
    Put(out, clockMicros, 8);
    return out;
}

std::string Bye() { return Kind(7); }

std::optional<RelayDatagram> ReadRelayDatagram(std::string_view in)
{
    if (in.empty())
        return std::nullopt;
    RelayDatagram d{};
    switch (static_cast<uint8_t>(in[0])) {
    case 129:
        if (in.size() != 9)
            return std::nullopt;
        d.kind = RelayDatagram::Welcome;
        d.channel = static_cast<uint32_t>(Get(in, 1, 4));
        d.user = static_cast<uint32_t>(Get(in, 5, 4));
        return d;
    case 130:
        if (in.size() != 2)
            return std::nullopt;
        d.kind = RelayDatagram::Refused;
        d.reason = static_cast<uint8_t>(in[1]);
        return d;
    case 131: {
        // Six bytes are kind, publisher and track; a datagram of just six passes and gives an
        // empty rtp.
        if (in.size() < 6)
            return std::nullopt;
        const auto track = static_cast<uint8_t>(in[5]);
        if (track > 1)
            return std::nullopt;
        d.kind = RelayDatagram::Media;
        d.user = static_cast<uint32_t>(Get(in, 1, 4));
        d.track = static_cast<Track>(track);
        d.rtp = in.substr(6);
        return d;
    }
    case 132:
        if (in.size() != 5)
            return std::nullopt;
        d.kind = RelayDatagram::Ended;
        d.user = static_cast<uint32_t>(Get(in, 1, 4));
        return d;
    case 133:
        if (in.size() != 14)
            return std::nullopt;
        d.kind = RelayDatagram::Pong;
        d.sequence = static_cast<uint32_t>(Get(in, 1, 4));
        d.clockMicros = Get(in, 5, 8);
        d.uploadLoss = static_cast<uint8_t>(in[13]);
        return d;
    default:
        return std::nullopt;
    }
}

} // namespace wire

std::optional<uint16_t> RtpSequence(std::string_view rtp)
{
    // Version 2 in the top bits of byte 0; the sequence number at 2, big-endian.
    if (rtp.size() < 12 || (static_cast<uint8_t>(rtp[0]) >> 6) != 2)
        return std::nullopt;
    return static_cast<uint16_t>((static_cast<uint8_t>(rtp[2]) << 8) | static_cast<uint8_t>(rtp[3]));
}

} // namespace sorvane
