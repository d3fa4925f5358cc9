/*
 * Turns the gift catalogue into the data of its two notices, building the JSON by hand.
 * CategoryJson leaves its text in UTF-8, while CatalogueChunk converts its own and puts a binary
 * head in front. Both go through Member and Quoted for keys and names, and neither changes the
 * catalogue.
 */
#include "room_catalogue.h"

#include "room_records.h"
#include "wire_bytes.h"

namespace fake {

namespace {

// A JSON string of a text (the fake's own names need no more than quotes
// and back-slashes escaped).
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Member(const char* key, int32_t value) { return Quoted(key) + ":" + std::to_string(value); }

} // namespace

std::string CategoryJson(const std::vector<FakePropCategory>& categories)
{
    std::string out = "{\"CATEGORY\":[";
    for (size_t i = 0; i < categories.size(); ++i) {
        const FakePropCategory& c = categories[i];
        out += (i ? ",{" : "{") + Member("ORDERID", c.order) + "," + Member("ID", c.id) + ",\"NAME\":" +
               Quoted(c.name) + "}";
    }
    return out + "]}";
}

std::string CatalogueChunk(const PropCatalogue& catalogue, size_t index)
{
    constexpr size_t kHead = 14;
    // The total spans all chunks: with chunks of 100, 100 and 30 props, each head states 230
    // beside its own count.
    size_t total = 0;
    for (const auto& chunk : catalogue.chunks)
        total += chunk.size();
    // An index past the last chunk throws std::out_of_range.
    const std::vector<FakeProp>& props = catalogue.chunks.at(index);
    std::string json = "{\"STAGEINFO\":[";
    for (size_t i = 0; i < props.size(); ++i) {
        const FakeProp& p = props[i];
        json += (i ? ",{" : "{") + Member("ID", p.id) + ",\"NAME\":" + Quoted(p.name) +
                ",\"UNIT\":" + Quoted(p.unit) + "," + Member("CATEGORY", p.category) + "," +
                Member("PRICEDOT", p.priceDot) + "," + Member("PRICEOLD", p.priceOld) + "," +
                Member("RECVDOT", p.recvDot) + "," + Member("RECV", p.recv) + "," +
                Member("LASTMODIFYTIME", p.modifyTime) + "," + Member("LUCKY", p.lucky) + "," +
                Member("HASSWF", p.hasSwf ? 1 : 0) + "," + Member("PRICECOIN", p.priceCoin) + "," +
                Member("SHOWSEC", p.showSeconds) + "}";
    }
    // Written in UTF-8, then carried in the ANSI code page as a whole.
    json = GbkBytes(json + "]}");
    std::string head(kHead, '\0');
    Put16(head, 0, kHead);
    // Measured after the conversion, which changes the length: 中 takes three bytes in UTF-8 and
    // two in GBK. The field has 16 bits, so a chunk's JSON must stay below 65,536 bytes.
    Put16(head, 2, static_cast<uint16_t>(json.size()));
    Put16(head, 8, static_cast<uint16_t>(total));
    Put16(head, 10, static_cast<uint16_t>(props.size()));
    Put16(head, 12, static_cast<uint16_t>(index));
    return head + json;
}

} // namespace fake
