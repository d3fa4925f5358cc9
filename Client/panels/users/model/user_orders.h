// The orders the user lists keep their rows in. Each order turns a record
// (with its arrival number) into a key once, when the row is inserted; rows
// stand in ascending key order. Guests follow every ranked user in arrival
// order in the three rank orders.
#pragma once

#include "room_user_record.h"
#include "user_event_lookup.h"

#include <array>
#include <cstdint>

enum class UserOrder {
    Rank,         // the ranking of classes (titles, VIPs, hosts, room roles, staff)
    BigScreenKey, // GetBigScreenSortKey, then user id
    SortKey,      // GetUserSortKey, then wealth level, then arrival
    UserId,       // the managers list
    MicOrder,     // the mic list: mic order, then arrival
};

// The fields an order compares, one an element; the user id after them
// breaks every tie.
using UserOrderKey = std::array<int64_t, 4>;

UserOrderKey MakeUserOrderKey(UserOrder order, const RoomUserRecord& user, uint64_t arrival,
                              const IUserEventLookup& events);

// The same order in 20 bytes, the user id included: what the lists store
// in their rows and compare.
#pragma pack(push, 4)
struct PackedUserOrderKey {
    uint64_t high;
    uint64_t low;
    uint32_t id;

    friend bool operator<(const PackedUserOrderKey& a, const PackedUserOrderKey& b)
    {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.id < b.id;
    }
};
#pragma pack(pop)
static_assert(sizeof(PackedUserOrderKey) == 20);

PackedUserOrderKey MakePackedUserOrderKey(UserOrder order, const RoomUserRecord& user, uint64_t arrival,
                                          const IUserEventLookup& events);

// Place 1 (grand generals) to 25 (guests) in the rank order.
int RankPosition(const RoomUserRecord& user, const IUserEventLookup& events);

// The numeric keys; a null record gives 0.
LONG GetBigScreenSortKey(const RoomUserRecord* user);
LONG GetUserSortKey(const RoomUserRecord* user);
