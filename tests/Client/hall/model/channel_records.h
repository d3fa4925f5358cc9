// Channel records as the hall's list sends them, for the tests.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

#include <cstring>

inline HallChannelRecord Channel(LONG id, const char16_t* name, int level, LONG parent, bool counted = false,
                                 const char16_t* url = u"")
{
    HallChannelRecord r{};
    r.channelId = id;
    WideCopy(r.name, std::size(r.name), name);
    r.tag75 = static_cast<BYTE>(level);
    r.tag76 = counted ? 3 : 0;
    r.tag77 = parent;
    WideCopy(r.text, std::size(r.text), url);
    r.tag79 = 0x123456;
    return r;
}
