// The room's gift catalogue as the fake room server hands it out: its
// version (item 31, the answer to a version query), the category list
// (notice 19, UTF-8 JSON) and the props in chunks (notice 17: a 14-byte
// head with the JSON's length at 2, the expected total at 8, the chunk's
// count at 10 and its index at 12, then the JSON in the ANSI code page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct FakeProp {
    int32_t id = 0;
    std::string name; // UTF-8; written in the ANSI code page
    std::string unit;
    int32_t category = 0;
    int32_t priceDot = 0;
    int32_t priceOld = 0;
    int32_t recvDot = 0;
    int32_t recv = 0;
    int32_t modifyTime = 0;
    int32_t lucky = 0;
    bool hasSwf = false;
    int32_t priceCoin = 0;
    int32_t showSeconds = 0;
};

struct FakePropCategory {
    int32_t order = 0;
    int32_t id = 0;
    std::string name; // UTF-8
};

struct PropCatalogue {
    int32_t version = 0; // 0: the server has none
    std::vector<FakePropCategory> categories;
    std::vector<std::vector<FakeProp>> chunks; // sent in order, indexed from 0
};

// {"CATEGORY":[{"ORDERID":..,"ID":..,"NAME":".."},..]}
std::string CategoryJson(const std::vector<FakePropCategory>& categories);
// The data of one chunk's notice: its head and {"STAGEINFO":[..]}.
std::string CatalogueChunk(const PropCatalogue& catalogue, size_t index);

} // namespace fake
