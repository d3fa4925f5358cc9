// The datagrams between the engine and its AV relay, over UDP, values
// little-endian. Byte 0 is the kind.
//   engine -> relay
//     1 login      u32 channel, u32 user, 4-byte login key
//     2 watch      u32 publisher          (send me this user's media)
//     3 unwatch    u32 publisher
//     4 media      u8 track (0 video, 1 audio), one RTP packet
//     5 unpublish                         (my media has ended)
//     6 ping       u32 sequence, u64 engine clock in microseconds
//     7 bye
//   relay -> engine
//   129 welcome    u32 channel, u32 user
//   130 refused    u8 reason (1 bad key, 2 bad user)
//   131 media      u32 publisher, u8 track, one RTP packet
//   132 ended      u32 publisher
//   133 pong       u32 sequence, u64 engine clock as sent, u8 per cent of
//                  this engine's media the relay missed since the last pong
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

enum class Track : uint8_t { Video = 0, Audio = 1 };

namespace wire {

std::string Login(uint32_t channel, uint32_t user, std::string_view key);
std::string Watch(uint32_t publisher);
std::string Unwatch(uint32_t publisher);
std::string Media(Track track, std::string_view rtp);
std::string Unpublish();
std::string Ping(uint32_t sequence, uint64_t clockMicros);
std::string Bye();

// What the relay sent, read; nullopt for anything malformed or unknown.
struct RelayDatagram {
    enum Kind { Welcome, Refused, Media, Ended, Pong } kind;
    uint32_t channel = 0, user = 0; // welcome; user is the publisher of media and ended
    uint8_t reason = 0;             // refused
    Track track = Track::Video;     // media
    std::string_view rtp;           // media: points into the datagram
    uint32_t sequence = 0;          // pong
    uint64_t clockMicros = 0;       // pong
    uint8_t uploadLoss = 0;         // pong
};
std::optional<RelayDatagram> ReadRelayDatagram(std::string_view datagram);

} // namespace wire

// The 16-bit sequence number of an RTP packet, or nullopt when too short.
std::optional<uint16_t> RtpSequence(std::string_view rtp);

} // namespace sorvane
