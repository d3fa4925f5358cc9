/*
 * Builds and parses hall messages: eleven 32-bit words, then a body that may be a run of items,
 * each a 16-bit tag, a 16-bit length and a value. Numbers are written low byte first whatever the
 * host's byte order. Items from IntItem and TextItem can be joined into a body for
 * WriteHallMessage, and ReadHallMessage splits a body up again for lookup by tag.
 */
#include "hall_wire.h"

#include <arpa/inet.h>

namespace fake {

namespace {

void Append32(std::string& out, int32_t value)
{
    // Unsigned, so that the shifts bring in zeros: -2 goes out as FE FF FF FF.
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Append16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

void PutText(std::string& bytes, size_t at, size_t field, const std::string& text)
{
    // The last byte is left for the NUL, so field must be at least 1. Nothing is cleared here: the
    // field must already hold zeros.
    std::string cut = text.substr(0, field - 1);
    bytes.replace(at, cut.size(), cut);
}

int32_t HallItem::Int() const { return value.size() == 4 ? Get32(value, 0) : 0; }

const HallItem* HallMessage::Item(int16_t tag) const
{
    for (const HallItem& item : items)
        if (item.tag == tag)
            return &item;
    return nullptr;
}

bool ReadHallMessage(const std::string& bytes, HallMessage& out)
{
    if (bytes.size() < kHallHeaderSize)
        return false;
    out = HallMessage{};
    for (int i = 0; i < 11; ++i)
        out.word[i] = Get32(bytes, 4 * static_cast<size_t>(i));
    // On a wrong length the words stay in out, but raw, body and items are empty.
    if (out.word[0] != static_cast<int32_t>(bytes.size()))
        return false;
    out.raw = bytes;
    out.body = bytes.substr(kHallHeaderSize);
    size_t at = 0;
    while (at + 4 <= out.body.size()) {
        uint16_t length = static_cast<uint16_t>(static_cast<unsigned char>(out.body[at + 2]) |
                                                (static_cast<unsigned char>(out.body[at + 3]) << 8));
        if (at + 4 + length > out.body.size())
            break;
        HallItem item;
        item.tag = static_cast<int16_t>(static_cast<unsigned char>(out.body[at]) |
                                        (static_cast<unsigned char>(out.body[at + 1]) << 8));
        item.value = out.body.substr(at + 4, length);
        out.items.push_back(item);
        at += 4 + length;
    }
    // One 8-byte item and 3 stray bytes end with at = 8 of 11: the item is kept, the flag is
    // false.
    out.itemsFillBody = at == out.body.size();
    return true;
}

std::string WriteHallMessage(const int32_t (&word)[11], const std::string& body, int64_t lengthOverride)
{
    std::string out;
    int32_t length = lengthOverride >= 0 ? static_cast<int32_t>(lengthOverride)
                                         : static_cast<int32_t>(kHallHeaderSize + body.size());
    Append32(out, length);
    for (int i = 1; i < 11; ++i)
        Append32(out, word[i]);
    return out + body;
}

std::string IntItem(int16_t tag, int32_t value)
{
    std::string out;
    Append16(out, static_cast<uint16_t>(tag));
    Append16(out, 4);
    Append32(out, value);
    return out;
}

std::string TextItem(int16_t tag, const std::string& value)
{
    std::string out;
    Append16(out, static_cast<uint16_t>(tag));
    // The length has 16 bits, so a value must stay below 65536 bytes.
    Append16(out, static_cast<uint16_t>(value.size()));
    return out + value;
}

uint32_t Loopback(uint8_t last) { return htonl((127u << 24) | last); }

std::string DottedText(uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

} // namespace fake
