// The messages and commands of the browser views, the HTML panes and their
// window.external object.
#pragma once

#include "winmsg.h"

// Browser view (CHtmlCtrl) to its owner or parent.
constexpr UINT WM_HALL_VIEW_NAVIGATE = WM_USER + 769; // sent: the title changed; wParam the view
constexpr UINT WM_WEB_POPUP_CLOSE = WM_USER + 1284;   // posted: a document finished loading; wParam its window
constexpr UINT WM_WEB_PAGE_EVENT = WM_USER + 1285;    // posted: a load failed with an HTTP status up to 404
constexpr UINT WM_WEB_PAGE_LOADED = WM_USER + 1286;   // posted: F5 while the key is forwarded
constexpr UINT WM_WEB_PAGE_CLICK = WM_USER + 1287;    // posted: the mouse moved over the page

// HTML pane.
constexpr UINT WM_HTML_PANE_CLEARED = WM_USER + 5008;        // posted to the owner; lParam the pane
constexpr UINT WM_HTML_PANE_MENU_SELECTION = WM_USER + 5011; // posted to the pane by its external object
constexpr UINT WM_HTML_PANE_MENU_DEFAULT = WM_USER + 5012;
constexpr UINT WM_HTML_PANE_RESET = WM_USER + 5014;
constexpr UINT ID_HTML_PANE_CLEAR = 10002, ID_HTML_PANE_COPY = 10003, ID_HTML_PANE_SELECT_ALL = 10004;

// window.external to the main window and its user panel.
constexpr UINT WM_EXTERNAL_SELECT_USER = WM_USER + 5000;
constexpr UINT WM_EXTERNAL_SHOW_MENU = WM_USER + 5001;
constexpr UINT WM_EXTERNAL_APPLY = WM_USER + 5002;
constexpr UINT WM_EXTERNAL_ALLOW = WM_USER + 5003;
constexpr UINT WM_EXTERNAL_REFUSE = WM_USER + 5004;
constexpr UINT WM_EXTERNAL_WATCH = WM_USER + 5005;
constexpr UINT WM_EXTERNAL_FORBID_AUTO = WM_USER + 5006;
constexpr UINT WM_EXTERNAL_TEMP_HORN = WM_USER + 5007; // sent; lParam the text, valid during the send
constexpr UINT WM_EXTERNAL_ACCEPT_INVITE = WM_USER + 5009;  // sent
constexpr UINT WM_EXTERNAL_REFUSE_INVITE = WM_USER + 5010;  // sent
constexpr UINT WM_EXTERNAL_ENTER_ROOM = WM_USER + 5018;
constexpr UINT ID_LOGIN_COMMAND = 65041, ID_REGISTER_COMMAND = 65042;
