// The change notices of the data that windows show: the current user's
// record and balances, the hall room list, the settings. The global data
// object's setters and savers notify; windows subscribe and redraw.
#pragma once

#include "change_notice.h"

// Which saved settings changed.
enum class SettingsKind { Main, Flags, Fonts, FrameColor, MoneyNotice, Startup };

struct CDataNotices {
    // A new current-user record (a login, a logout, a refresh).
    CChangeNotice<> CurrentUserChanged;
    // The current user's money, locked money or coins changed.
    CChangeNotice<> BalanceChanged;
    // The hall room list or its online counts.
    CChangeNotice<> RoomListChanged;
    CChangeNotice<SettingsKind> SettingsChanged;
};
