/*
 * Builds and reads horn messages as strings, with no state between calls. A record from
 * WriteHornChatRecord can go into WriteHornItem, whose item can in turn follow the head that
 * WriteHornResult writes. Package horns travel as JSON instead, parsed by ReadPackageHorn and
 * answered by WritePackageHornResult.
 */
#include "room_horns.h"

#include "room_records.h"
#include "room_wire.h"
#include "wire_bytes.h"

#include <rapidjson/document.h>

namespace fake {

std::string WriteHornItem(int32_t senderId, int32_t kind, int32_t roomId, const std::string& name, int32_t role,
                          const std::string& record)
{
    std::string item(kHornItemBytes, '\0');
    Put32(item, 0, senderId);
    Put32(item, 4, kind);
    Put32(item, 12, roomId);
    item.replace(16, 48, TextField(name, 48));
    Put32(item, 64, role);
    // Both lengths are capped alike, so this replacement never resizes the item: a longer record
    // loses its tail, a shorter one leaves zeros behind it.
    item.replace(kHornRecordAt, std::min(record.size(), kHornRecordBytes), record.substr(0, kHornRecordBytes));
    return item;
}

std::string WriteHornChatRecord(uint32_t colour, const std::string& text)
{
    constexpr size_t kTextAt = 100;
    // Leaves room for 924 bytes, or 462 UTF-16 units; "Hi" makes 4 bytes and a stated length of
    // 104.
    const std::string units = Utf16Bytes(text).substr(0, kHornRecordBytes - kTextAt);
    std::string record(kTextAt, '\0');
    Put16(record, 2, static_cast<uint16_t>(kTextAt + units.size()));
    Put32(record, 4, static_cast<int32_t>(colour));
    return record + units;
}

std::string WriteHornResult(int32_t result, int32_t cost, const std::string& item)
{
    std::string data(24, '\0');
    Put16(data, 2, static_cast<uint16_t>(item.size()));
    Put32(data, 12, result);
    Put32(data, 16, cost);
    return data + item;
}

int32_t HornCost(int32_t kind)
{
    switch (kind) {
    case 3: return 500;
    case 5: return 5000;
    case 12: return 20000;
    default: return 0;
    }
}

// Without a string "content" the horn comes back with ok false and its other fields at their
// defaults; a missing or non-integer number merely reads as 0.
PackageHorn ReadPackageHorn(const std::string& json)
{
    PackageHorn horn;
    rapidjson::Document d;
    d.Parse(json.c_str());
    if (d.HasParseError() || !d.IsObject())
        return horn;
    auto integer = [&](const char* name) {
        auto m = d.FindMember(name);
        // Reading 64 bits lets a colour above the int32_t range through: 4294967295 becomes -1
        // here and 0xFFFFFFFF again in the cast to uint32_t.
        return m != d.MemberEnd() && m->value.IsInt64() ? static_cast<int32_t>(m->value.GetInt64()) : 0;
    };
    auto content = d.FindMember("content");
    if (content == d.MemberEnd() || !content->value.IsString())
        return horn;
    horn.ok = true;
    horn.userId = integer("userid");
    horn.packageId = integer("packageid");
    horn.colour = static_cast<uint32_t>(integer("color"));
    horn.content = content->value.GetString();
    return horn;
}

std::string WritePackageHornResult(int32_t errorNo, int32_t userId, int32_t packageId)
{
    return "{\"errorno\":" + std::to_string(errorNo) + ",\"userid\":" + std::to_string(userId) +
           ",\"packageid\":" + std::to_string(packageId) + ",\"touserid\":0,\"realpackagenum\":1,\"packagenumleft\":0}";
}

} // namespace fake
