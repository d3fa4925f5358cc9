#include "room_crowd.h"

namespace fake {

namespace {

// The ranks the crowd cycles through (role word, word B): staff, titles,
// VIPs, hosts, stars and plain members.
struct Rank {
    int32_t role;
    int32_t wordB;
};
constexpr Rank kRanks[] = {
    {0, 0},          {0x2, 0},        {0x100, 0},      {0x200, 0},      {0x400, 0},       {0x800, 0},
    {0x1000, 0},     {0x400000, 0},   {0x4000, 0},     {0x8000, 0},     {0x10000, 0},     {0x20000, 0},
    {0x40000, 0},    {0x20000000, 0}, {0x40000000, 0}, {0x01000000, 0}, {0x20, 0},        {0x2000, 0},
    {0x8, 0},        {0x10, 0},       {0x0, 0x2},      {0x44, 0},       {0x4, 0},         {0x0, 0x1000},
    {0x0, 0x2000},   {0x0, 0},        {0x0, 0},        {0x0, 0},
};
constexpr int kGuestEvery = 9;      // every ninth is a guest
constexpr int kInvisibleEvery = 97; // invisible system managers now and then

} // namespace

std::vector<WireUser> MakeCrowd(int32_t roomId, int count)
{
    std::vector<WireUser> users;
    users.reserve(static_cast<size_t>(count));
    int members = 0, guests = 0;
    for (int i = 0; i < count; ++i) {
        WireUser u;
        if (i % kGuestEvery == kGuestEvery - 1) {
            ++guests;
            u.userId = 1000000000 + guests;
            u.name = "游客" + std::to_string(guests);
        } else {
            ++members;
            u.userId = 40000000 + members;
            u.name = "成员" + std::to_string(members);
            const Rank& rank = kRanks[static_cast<size_t>(members) % std::size(kRanks)];
            u.roleWord = rank.role;
            u.wordB = rank.wordB;
            if (members % kInvisibleEvery == 0)
                u.roleWord = 0x4 | 0x80; // an invisible system manager
            u.value2 = members % 27;     // wealth level
            u.value1 = members * 137 % 30000000;
        }
        u.secondText = "gtouxiang0.gif";
        (void)roomId;
        users.push_back(u);
    }
    return users;
}

UserListFrames SplitUserList(const std::vector<WireUser>& users, size_t firstExtra)
{
    // 16-bit item lengths hold 381 records; frames stay under the limit
    // with room for their header.
    constexpr size_t kPerItem = 65535 / kWireUserBytes;
    constexpr size_t kHeadroom = 1024;
    UserListFrames out;
    std::string* body = &out.firstItems;
    size_t budget = kRoomFrameLimit - kHeadroom - firstExtra;
    for (size_t at = 0; at < users.size();) {
        const size_t n = std::min(kPerItem, users.size() - at);
        std::string records;
        for (size_t i = 0; i < n; ++i)
            records += WriteWireUser(users[at + i]);
        std::string item = RoomItemBytes(3, records);
        if (body->size() + item.size() > budget) {
            out.laterItems.emplace_back();
            body = &out.laterItems.back();
            budget = kRoomFrameLimit - kHeadroom;
            continue;
        }
        *body += item;
        at += n;
    }
    return out;
}

} // namespace fake
