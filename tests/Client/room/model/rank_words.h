// Role words and room records built from rank names, so rule tables read as
// ranks: Role("vip7 invisible"), Target("owner", 30000001).
#pragma once

#include "room_user_record.h"
#include "room_viewer.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

inline DWORD RankBits(const std::string& name)
{
    struct Entry {
        const char* name;
        DWORD bits;
    };
    static const Entry kRanks[] = {
        {"sys", 0x4},          {"patrol", 0x44},       {"area", 0x2000},       {"mvip7", 0x400004},
        {"mvip6", 0x1004},     {"owner", 0x200000},    {"deputy", 0x10},       {"roommgr", 0x8},
        {"seller", 0x20},      {"vip1", 0x2},          {"vip2", 0x100},        {"vip3", 0x200},
        {"vip4", 0x400},       {"vip5", 0x800},        {"vip6", 0x1000},       {"vip7", 0x400000},
        {"general", 0x80000},  {"wife", 0x100000},     {"star1", 0x4000},      {"star2", 0x8000},
        {"star3", 0x10000},    {"star4", 0x20000},     {"star5", 0x40000},     {"superhost", 0x20000000},
        {"golden", 0x40000000}, {"host", 0x01000000},  {"invisible", 0x80},    {"mgmt", 0x800000},
        {"bit31", 0x80000000},
    };
    for (const Entry& e : kRanks)
        if (name == e.name)
            return e.bits;
    std::abort(); // a misspelt rank would silently test the plain user
}

inline DWORD Role(const char* ranks)
{
    std::istringstream words(ranks);
    DWORD role = 0;
    for (std::string word; words >> word;)
        role |= RankBits(word);
    return role;
}

constexpr DWORD kViewerId = 20000001;
constexpr DWORD kOtherId = 30000001;

inline RoomViewer Viewer(const char* ranks, DWORD roomId = kViewerId, DWORD badgeWord = 0)
{
    RoomViewer v;
    v.role = Role(ranks);
    v.badgeWord = badgeWord;
    v.hallUserId = kViewerId;
    v.roomUserId = roomId;
    v.accountRole = v.role;
    return v;
}

// stateBits: 0x2 public or fans mic, 0x4 private mic; wordB: 0x1 muted,
// 0x2 temporary manager, 0x4 an event badge.
inline RoomUserRecord Target(const char* ranks, DWORD id = kOtherId, LONG stateBits = 0, LONG wordB = 0)
{
    RoomUserRecord r;
    std::memset(&r, 0, sizeof r);
    r.userId = static_cast<LONG>(id);
    r.roleWord = Role(ranks);
    r.stateBits = stateBits;
    r.eventWordB = wordB;
    return r;
}
