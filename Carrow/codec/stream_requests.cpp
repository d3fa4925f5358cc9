/*
 * Builds the requests that open the hall's streams and drive the service connection. The room
 * list, event and package streams need only header words; the account stream adds a JSON text.
 * Service requests keep the header to its command and put user id and session into a binary body,
 * which Body writes front to back into a buffer sized beforehand.
 */
#include "stream_requests.h"

#include "byte_order.h"
#include "hall_command.h"
#include "packet_header.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>

namespace {

constexpr LONG kSendFirstForm = 29954;  // d = 0
constexpr LONG kSendSecondForm = 29955; // d != 0

// The service requests leave both defaults, so words 2 and 10 are 0 for them.
PacketHeader Header(HallCommand command, LONG userId = 0, LONG clientVersion = 0)
{
    PacketHeader h;
    h.word[1] = ToWord(command);
    h.word[2] = userId;
    h.word[10] = clientVersion;
    return h;
}

// Writes little-endian values one after another.
class Body {
public:
    explicit Body(size_t size) : m_bytes(size, 0) {}
    Body& U16(WORD v) { PutLE16(At(2), v); return *this; }
    Body& I32(LONG v) { PutLE32(At(4), v); return *this; }
    // Only moves the position on; the buffer was zeroed when it was made.
    Body& Zeros(size_t n) { At(n); return *this; }
    Body& Bytes(std::string_view b)
    {
        std::copy(b.begin(), b.end(), At(b.size()));
        return *this;
    }
    const std::vector<BYTE>& bytes() const { return m_bytes; }

private:
    // Hands out the next n bytes and advances. The end is not checked, so the size given to the
    // constructor must cover the sum of the writes that follow.
    BYTE* At(size_t n)
    {
        BYTE* p = m_bytes.data() + m_used;
        m_used += n;
        return p;
    }
    std::vector<BYTE> m_bytes;
    size_t m_used = 0;
};

std::vector<BYTE> Packet(const PacketHeader& h, const std::vector<BYTE>& body)
{
    return BuildPacket(h, body.data(), body.size());
}

} // namespace

std::vector<BYTE> BuildRoomListOpen(LONG userId, LONG lastVersion, LONG listValue, LONG clientVersion)
{
    PacketHeader h = Header(HallCommand::OpenRoomList, userId, clientVersion);
    h.word[7] = lastVersion;
    h.word[9] = listValue;
    return BuildPacket(h, nullptr, 0);
}

std::vector<BYTE> BuildEventStreamOpen(LONG streamUserId, LONG clientVersion)
{
    return BuildPacket(Header(HallCommand::OpenEventStream, streamUserId, clientVersion), nullptr, 0);
}

std::vector<BYTE> BuildPackageStreamOpen(LONG userId, LONG clientVersion)
{
    return BuildPacket(Header(HallCommand::OpenPackageStream, userId, clientVersion), nullptr, 0);
}

std::string AccountStreamJson(LONG streamUserId, std::string_view signText)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    writer.StartObject();
    writer.Key("userid");
    writer.Int(streamUserId);
    writer.Key("sign");
    writer.String(signText.data(), static_cast<rapidjson::SizeType>(signText.size()));
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    // Removes spaces but not the line breaks of the pretty writer: id 5 and sign "a b" give {,
    // "userid":5, then "sign":"ab" and } on four lines.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::vector<BYTE> BuildAccountStreamOpen(LONG streamUserId, LONG clientVersion, std::string_view signText)
{
    std::string json = AccountStreamJson(streamUserId, signText);
    std::vector<BYTE> body(json.begin(), json.end());
    body.push_back(0);
    return Packet(Header(HallCommand::OpenAccountStream, streamUserId, clientVersion), body);
}

std::vector<BYTE> BuildServiceOpen(LONG userId, std::string_view text)
{
    // The cut also keeps the length within its 16-bit field and the body within 200 bytes.
    text = text.substr(0, std::min<size_t>(text.size(), 128));
    Body body(72 + text.size());
    // The fixed part is 2 + 2 + 4 + 64 = 72 bytes, the first value; the second is the text length.
    // A text of 5 bytes makes a body of 77.
    body.U16(72).U16(static_cast<WORD>(text.size())).I32(userId).Zeros(64).Bytes(text);
    return Packet(Header(HallCommand::ServiceOpen), body.bytes());
}

std::vector<BYTE> BuildServiceSend(LONG userId, LONG session, const ServiceRequestValues& v)
{
    const WORD c = static_cast<WORD>(v.c);
    if (v.d != 0) {
        // Two blocks, each starting with its own length: 2 + 2 + 4 + 4 + 4 = 16, then 2 + 2 + 4 +
        // 4 + 12 + 4 = 28. A changed field means changing the buffer size and the length values
        // with it.
        Body body(16 + 28);
        body.U16(16).U16(28).I32(userId).I32(session).I32(kSendSecondForm);
        body.U16(28).U16(c).I32(v.a).I32(v.d).Zeros(12).I32(v.b);
        return Packet(Header(HallCommand::ServiceSend), body.bytes());
    }
    Body body(16 + 20);
    body.U16(16).U16(20).I32(userId).I32(session).I32(kSendFirstForm);
    // Here the second block is 2 + 2 + 4 + 4 + 4 + 4 = 20 bytes, and b follows a directly, where
    // the other form has d.
    body.U16(20).U16(c).I32(v.a).I32(v.b).I32(0).I32(0);
    return Packet(Header(HallCommand::ServiceSend), body.bytes());
}

std::vector<BYTE> BuildServiceClose(LONG userId, LONG session)
{
    Body body(12);
    body.U16(72).U16(0).I32(userId).I32(session);
    return Packet(Header(HallCommand::ServiceClose), body.bytes());
}
