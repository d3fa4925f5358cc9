// Users built from rank words, and event tables the lists look badges up in.
#pragma once

#include "rank_words.h"
#include "user_event_lookup.h"

#include <map>

// At most 31 units of the name are copied, so the last of the record's 32 is left as Target set
// it. A test that needs a completely full name writes the array itself.
inline RoomUserRecord User(const char* ranks, LONG id, LONG wealth = 0, const char16_t* name = u"")
{
    RoomUserRecord r = Target(ranks, static_cast<DWORD>(id));
    r.value2 = wealth;
    CString text(name);
    for (int i = 0; i < text.GetLength() && i < 31; ++i)
        r.name[i] = text.GetAt(i);
    return r;
}

inline RoomUserRecord WithBadge(RoomUserRecord r, int badge)
{
    // Badge 1 is bit 0x4 and badge 3 is 0x10. The bits are added, so the lower bits and earlier
    // badges survive; the number must be at least 1.
    r.eventWordB |= static_cast<LONG>(0x4u << (badge - 1));
    return r;
}

constexpr LONG kGuest = 1000000005;

// An in-memory lookup filled by chained calls. Setting a number again replaces its entry, and a
// failed find leaves the caller's output untouched.
class FakeEvents : public IUserEventLookup {
public:
    std::map<int, UserEventBadge> badges;
    std::map<int, UserEventInfo> infos;

    FakeEvents& Badge(int n, bool logo, const char16_t* name = u"", const char16_t* url = u"")
    {
        badges[n] = UserEventBadge{logo, name, url};
        return *this;
    }
    FakeEvents& Info(int n, const char16_t* name, const char16_t* pic)
    {
        infos[n] = UserEventInfo{name, pic};
        return *this;
    }
    bool FindEventUser(int badge, UserEventBadge& entry) const override
    {
        const auto it = badges.find(badge);
        if (it == badges.end())
            return false;
        entry = it->second;
        return true;
    }
    bool FindEventInfo(int event, UserEventInfo& info) const override
    {
        const auto it = infos.find(event);
        if (it == infos.end())
            return false;
        info = it->second;
        return true;
    }
};
