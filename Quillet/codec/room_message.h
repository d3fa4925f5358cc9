// Message ids of the room protocol (header word 1; a request and its reply
// carry the same id) and the sub-commands of the room request (0x200D) and
// the room notification (0x200E).
#pragma once

#include "wintypes.h"

enum class RoomMessage : LONG {
    QueryUserIp = 0x1FF9,
    SetTempManager = 0x1FFA,
    UnmuteUser = 0x1FFB,
    SetRoomTime = 0x1FFC,
    RoomState = 0x1FFD,
    MicRequest = 0x1FFE,
    Request1FFF = 0x1FFF,
    Join = 0x2000,
    Leave = 0x2001,
    KeepAlive = 0x2002,
    Chat = 0x2003,
    RoomPassword = 0x2004,
    Request2005 = 0x2005,
    KickUser = 0x2006,
    Settings2007 = 0x2007,
    AfterEnter = 0x2008,
    Data = 0x2009,
    RoomParams = 0x200A,
    Login = 0x200B,
    Quit = 0x200C,
    RoomRequest = 0x200D,
    RoomNotify = 0x200E,
    MuteUser = 0x200F,
    Request2010 = 0x2010,
    Request2011 = 0x2011,
    TransferUsers = 0x2012,
    RoomEvent2013 = 0x2013,
    InvisibleOn = 0x2014,
    InvisibleOff = 0x2015,
    FindUser = 0x2016,
    ServerChanged = 0x2017,
    JoinNames = 0x2018,
    AVReport = 0x2019,
    ServerTimer = 0x2021,
};

// Sub-commands of RoomMessage::RoomRequest.
enum class RoomRequestSub : LONG {
    Gift = 1,
    Request2 = 2,
    Request3 = 3,
    Request4 = 4,
    Request5 = 5,
    SetManager = 6,
    ExchangePoints = 7,
    Request8 = 8,
    Horn = 9,
    GiftFlagged = 10,
    UpdateUserInfo = 11,
    AddToBlacklist = 12,
    QueryPropVersion = 13,
    RequestPropCatalogue = 17,
    PaperCrane = 23,
    GrabStar24 = 24,
    GrabStar25 = 25,
    Request26 = 26,
    Request27 = 27,
    Fireworks = 28,
    SetStage = 30,
    GrabStar31 = 31,
};

constexpr LONG ToWord(RoomMessage m) { return static_cast<LONG>(m); }
constexpr LONG ToWord(RoomRequestSub s) { return static_cast<LONG>(s); }
