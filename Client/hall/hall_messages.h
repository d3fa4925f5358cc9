// The private messages between the main window, its Carrow sink, the
// updater and the login windows.
#pragma once

#include "winmsg.h"

constexpr UINT WM_LOGIN_RESULT = WM_USER + 11;
constexpr UINT WM_HALL_STATUS_CODE = WM_USER + 12;
constexpr UINT WM_HALL_NOTICE = WM_USER + 14;
constexpr UINT WM_LOGIN_FINISHED = WM_USER + 16;
constexpr UINT WM_EVENT_USER_LIST = WM_USER + 20;
constexpr UINT WM_PROP_ID_LIST = WM_USER + 21;
constexpr UINT WM_PACKAGE_LIST = WM_USER + 22;
constexpr UINT WM_ACTIVITY_INFO = WM_USER + 23;
constexpr UINT WM_WEB_COMMAND = WM_USER + 503;
constexpr UINT WM_HALL_DATA_READY = WM_USER + 514;
constexpr UINT WM_AFTER_LOGIN_SHOWN = WM_USER + 519;
constexpr UINT WM_ONLINE_COUNTS_REFRESH = WM_USER + 521;
constexpr UINT WM_PROGRAM_URL = WM_USER + 522;
constexpr UINT WM_ROOM_SESSION_UPDATE = WM_USER + 527;
constexpr UINT WM_HALL_TEXT_NOTICE = WM_USER + 572;
constexpr UINT WM_HALL_TEXT_NOTICE2 = WM_USER + 573;
constexpr UINT WM_STAGE_UPDATED = WM_USER + 701;
constexpr UINT WM_ENTER_ROOM_ID = WM_USER + 708;
constexpr UINT WM_GAME_UPDATED = WM_USER + 702;
constexpr UINT WM_CLIENT_UPDATED = WM_USER + 703;
constexpr UINT WM_STAGE_UPDATE_REQUEST = WM_USER + 704;
constexpr UINT WM_GAME_UPDATE_REQUEST = WM_USER + 705;
constexpr UINT WM_LOGIN_DIALOG_CLOSED = WM_USER + 706;
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 1000;
// Posted by the resource downloaders when they are done or failed.
constexpr UINT WM_PACKAGE_PICTURES_DONE = WM_USER + 852, WM_PACKAGE_PICTURES_FAILED = WM_USER + 853;
constexpr UINT WM_ACTIVITY_DONE = WM_USER + 854, WM_ACTIVITY_FAILED = WM_USER + 855;
constexpr UINT WM_EVENT_PICTURES_DONE = WM_USER + 865, WM_EVENT_PICTURES_FAILED = WM_USER + 866;
// Posted to itself: the room after login is entered once the login's windows are done.
constexpr UINT WM_ROOM_AFTER_LOGIN = WM_USER + 1300;
// Posted to itself at start: the hall's panes are made behind the login dialog.
constexpr UINT WM_HALL_PANES_DUE = WM_USER + 1301;

// The program-URL lookup's answer as the room window gets it with
// WM_PROGRAM_URL (wParam: t != 1), sent while Carrow's thread holds the text.
struct ProgramUrlRecord {
    LONG programId;
    LONG t;
    const char* text; // narrow, NUL-terminated
    LONG length;
};

constexpr int ID_MAIN_HOTKEY = 1132;
constexpr UINT ID_TRAY_ICON = 128;
