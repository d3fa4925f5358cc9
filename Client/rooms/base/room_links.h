// The links through which the room's panels, bars and dialogs reach their
// room window, one for each kind of panel. The window makes them with itself
// and hands each panel its own.
#pragma once

#include "room_av_bar_link.h"
#include "room_dialogs_host.h"
#include "room_egg_link.h"
#include "room_game_link.h"
#include "room_gift_link.h"
#include "room_gift_show_link.h"
#include "room_header_link.h"
#include "room_horn_bar_link.h"
#include "room_horn_host.h"
#include "room_management_link.h"
#include "room_mic_bar_link.h"
#include "room_mic_consent_link.h"
#include "room_relay_link.h"
#include "room_special_gift_link.h"
#include "room_user_info_link.h"

struct CRoomLinks {
    explicit CRoomLinks(CPlayerDlg& room)
        : hornHost(room), gift(room), micBar(room), relay(room), management(room), dialogs(room), hornBar(room),
          header(room), giftShow(room), game(room), micConsent(room), userInfo(room), avBar(room), egg(room),
          specialGift(room)
    {
    }

    CRoomHornHost hornHost;
    // What the gift windows of the room and of its video bars send through.
    CRoomGiftLink gift;
    CRoomMicBarLink micBar;
    CRoomRelayLink relay;
    CRoomManagementLink management;
    CRoomDialogsHost dialogs;
    CRoomHornBarLink hornBar;
    CRoomHeaderLink header;
    CRoomGiftShowLink giftShow;
    CRoomGameLink game;
    CRoomMicConsentLink micConsent;
    CRoomUserInfoLink userInfo;
    CRoomAVBarLink avBar;
    CRoomEggLink egg;
    CRoomSpecialGiftLink specialGift;
};
