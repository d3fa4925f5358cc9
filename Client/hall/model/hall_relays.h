// The script calls of the hall's pages (window.external, WM_USER+5000 to
// +5010) carried out on the open room window. Nothing happens without one.
#pragma once

#include "room_relay_target.h"

constexpr UINT kRelayFirst = 0x400 + 5000;
constexpr UINT kRelayLast = 0x400 + 5010;
constexpr int kPrivateMicCommand = 268;
constexpr int kCardGameCommand = 273;

struct RelayViewer {
    LONG ownId = 0;        // the hall user id
    DWORD roomRole = 0;    // the own role word in the room
    LONG roomWordB = 0;    // the own event word B in the room
    GameInfo cardGame = {}; // the card game a page invites to
};

// Whether a viewer may open the menu of a user with the role word.
bool MayShowUserMenu(DWORD targetRole, DWORD viewerRoomRole, LONG viewerWordB);

// Returns false for messages outside the relays. text is the ShowTempHornDlg
// argument.
bool RelayPageCall(UINT message, WPARAM wParam, LPARAM lParam, const CString& text, const RelayViewer& viewer,
                   IRoomRelayTarget* room, ICardGameHost* games);
