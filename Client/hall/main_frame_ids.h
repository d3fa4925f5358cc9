// The main window's child and command ids.
#pragma once

#include "wintypes.h"

// Ids that tell the main window's child controls and commands apart. The header holds constants
// only; the first group is int and the others UINT, so comparisons across them mix signedness.
constexpr int IDC_MAIN_BULLETIN = 244, IDC_MAIN_LINK_1135 = 1135, IDC_MAIN_SETTINGS_LINK = 1188;
constexpr UINT IDC_MAIN_TITLE_TAB = 2129, IDC_MAIN_HELP_TAB = 2130, IDC_MAIN_SPLITTER = 65469,
               IDC_MAIN_SPLITTER_LOWER = 65470, IDC_MAIN_PHONE_BAR = 65471, IDC_MAIN_BANNER = 65472,
               IDC_MAIN_AD_PANE = 65473;
constexpr UINT kHallTabId = 1233, kRoomTabId = 1232, kRoomHallCommand = 2128, kRoomMenuCommand = 2122;
constexpr UINT IDC_TOOL_WEB = 1187, IDC_TOOL_CENTER = 1157, IDC_TOOL_RECHARGE = 1242, IDC_TOOL_FORUM = 1185,
               IDC_TOOL_PHONE = 1200, IDC_TOOL_HELP = 1186;
