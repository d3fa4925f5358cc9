// The main window's two event tables as the user lists ask them. Without a
// main window every look-up answers no (NoUserEvents).
#pragma once

#include "cstring.h"

// An EventUser.xml entry (badge of word B).
struct UserEventBadge {
    bool hasLogo = false;
    CString name;
    CString logoUrl; // relative to the program folder
};

// An EventUserRv.xml entry (event of word A).
struct UserEventInfo {
    CString name;
    CString picPath; // relative to the program folder, or an address
};

class IUserEventLookup {
public:
    virtual ~IUserEventLookup() = default;
    virtual bool FindEventUser(int badge, UserEventBadge& entry) const = 0;
    virtual bool FindEventInfo(int event, UserEventInfo& info) const = 0;
};

class NoUserEvents : public IUserEventLookup {
public:
    bool FindEventUser(int, UserEventBadge&) const override { return false; }
    bool FindEventInfo(int, UserEventInfo&) const override { return false; }
};
