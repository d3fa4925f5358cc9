/*
 * Reads and writes room frames, the items and notices inside them, and user records as byte
 * strings with fixed offsets. WriteRoomFrame puts the header before a body, and NotifyFrame builds
 * on it by adding a sub-header first; ReadRoomFrame takes a frame apart again. The user record's
 * reader and writer use the same offsets, so a change to one needs the same change in the other.
 */
#include "room_wire.h"

namespace fake {

// A field filled to its full width has no NUL and is returned whole. substr throws when at lies
// beyond the end of bytes.
std::string FieldText(const std::string& bytes, size_t at, size_t width)
{
    std::string field = bytes.substr(at, width);
    size_t nul = field.find('\0');
    return nul == std::string::npos ? field : field.substr(0, nul);
}

// A width of 64 keeps 63 bytes of text, so a NUL always follows; a width of 0 gives an empty
// field.
std::string TextField(const std::string& text, size_t width)
{
    std::string field = text.substr(0, width ? width - 1 : 0);
    field.resize(width, '\0');
    return field;
}

bool ReadRoomFrame(const std::string& bytes, RoomFrame& out)
{
    if (bytes.size() < kRoomHeaderSize)
        return false;
    out = RoomFrame{};
    for (int i = 0; i < 11; ++i)
        out.word[i] = Get32(bytes, 4 * static_cast<size_t>(i));
    // Refuses a partial frame as well as two frames run together. By then out already holds the
    // header words, but no body.
    if (out.word[0] != static_cast<int32_t>(bytes.size()))
        return false;
    out.raw = bytes;
    out.body = bytes.substr(kRoomHeaderSize);
    return true;
}

std::string WriteRoomFrame(int32_t id, const std::string& body, std::initializer_list<std::pair<int, int32_t>> words)
{
    std::string out(kRoomHeaderSize, '\0');
    Put32(out, 0, static_cast<int32_t>(kRoomHeaderSize + body.size()));
    Put32(out, 4, id);
    // These are written last, so an index of 0 or 1 would replace the length or the id.
    for (const auto& [index, value] : words)
        Put32(out, 4 * static_cast<size_t>(index), value);
    return out + body;
}

std::string RoomItemBytes(int16_t type, const std::string& data)
{
    return Le16(static_cast<uint16_t>(type)) + Le16(static_cast<uint16_t>(data.size())) + data;
}

// The sub-command at 16 lands at byte 60 of the frame, behind the 44-byte header. The header's
// words from 2 on stay 0.
std::string NotifyFrame(int32_t subCommand, const std::string& data)
{
    std::string sub(20, '\0');
    Put16(sub, 0, 20);
    Put16(sub, 2, static_cast<uint16_t>(data.size()));
    Put32(sub, 16, subCommand);
    return WriteRoomFrame(0x200E, sub + data);
}

WireUser ReadWireUser(const std::string& bytes, size_t at)
{
    WireUser u;
    u.stateBits = Get32(bytes, at + 4);
    u.userId = Get32(bytes, at + 8);
    u.name = FieldText(bytes, at + 12, 64);
    u.secondText = FieldText(bytes, at + 76, 44);
    u.wordA = Get32(bytes, at + 132);
    u.wordB = Get32(bytes, at + 136);
    u.roleWord = Get32(bytes, at + 140);
    u.value1 = Get32(bytes, at + 144);
    u.value2 = Get32(bytes, at + 148);
    u.balance = Get32(bytes, at + 160);
    u.pair1 = Get16(bytes, at + 168);
    u.pair2 = Get16(bytes, at + 170);
    return u;
}

// Bytes with no field in WireUser, such as 120 to 131, go out as zero, so reading a record and
// writing it back does not preserve them.
std::string WriteWireUser(const WireUser& u)
{
    std::string out(kWireUserBytes, '\0');
    Put32(out, 4, u.stateBits);
    Put32(out, 8, u.userId);
    out.replace(12, 64, TextField(u.name, 64));
    out.replace(76, 44, TextField(u.secondText, 44));
    Put32(out, 132, u.wordA);
    Put32(out, 136, u.wordB);
    Put32(out, 140, u.roleWord);
    Put32(out, 144, u.value1);
    Put32(out, 148, u.value2);
    Put32(out, 160, u.balance);
    Put16(out, 168, u.pair1);
    Put16(out, 170, u.pair2);
    return out;
}

} // namespace fake
