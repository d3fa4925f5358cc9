// Command ids of the hall protocol (header word 1).
#pragma once

#include "wintypes.h"

// Numbers that name a message in header word 1: request builders write them through ToWord, and
// DispatchReply casts the received word back to choose its case. A received number without an
// enumerator is still a valid value and reaches the default.
enum class HallCommand : LONG {
    ChannelKeepAlive = 2000,
    QueryValue = 8191,
    ClientLogin = 8192,
    AccountLogin = 8193,
    GetNotice = 8194,
    QueryId = 8195,
    GetIdList = 8198,
    GetBulletins = 8200,
    RefreshAccount = 8205,
    OpenRoomList = 8209,
    Report = 8210,
    OpenPackageStream = 8213,
    OpenAccountStream = 8214,
    OpenEventStream = 8215,
    StatusPoll = 8452,
    QueryRoomServer = 8453,
    TextQuery = 8454,
    TextQuery2 = 8455,
    QueryActivities = 8457,
    ServiceOpen = 24577,
    ServiceSend = 24578,
    ServiceReply = 24579,
    ServiceClose = 24580,
};

constexpr LONG ToWord(HallCommand c) { return static_cast<LONG>(c); }
