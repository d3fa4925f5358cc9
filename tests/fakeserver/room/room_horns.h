// The fake room server's horns, written from the byte layouts: the horn
// item the members get (item 7 of kind 3 or 5, item 26 for a fly-screen
// horn), the sender's result, and the package horns' JSON.
#pragma once

#include <cstdint>
#include <string>

namespace fake {

constexpr size_t kHornItemBytes = 1104;
constexpr size_t kHornRecordAt = 80, kHornRecordBytes = 1024;

// A horn item: the sender at 0, the horn kind at 4, the room at 12, the
// sender's name at 16 (UTF-8, 48 bytes), the sender's role word at 64, and
// from 80 the sender's chat record as sent, never converted.
std::string WriteHornItem(int32_t senderId, int32_t kind, int32_t roomId, const std::string& name, int32_t role,
                          const std::string& record);
// A horn chat record: kind 0, its length, the colour, the UTF-8 text as UTF-16 from 100.
std::string WriteHornChatRecord(uint32_t colour, const std::string& text);
// The result of a horn request (notice sub-command 9): the item's length at
// 2, a value at 8, the result at 12 (0 sent), the cost at 16, the item from 24.
std::string WriteHornResult(int32_t result, int32_t cost, const std::string& item);
// The dot money a horn of the kind costs.
int32_t HornCost(int32_t kind);

struct PackageHorn {
    bool ok = false;
    int32_t userId = 0, packageId = 0;
    uint32_t colour = 0;
    std::string content; // UTF-8
};
// The members the server reads of a package horn's JSON.
PackageHorn ReadPackageHorn(const std::string& json);
// The package-prop result (notice sub-command 23) of a used horn prop.
std::string WritePackageHornResult(int32_t errorNo, int32_t userId, int32_t packageId);

} // namespace fake
