// Ids and texts of the update program's dialogs and menus.
#pragma once

#include "wintypes.h"

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_UPDATE_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128;

constexpr int IDC_FILE_PROGRESS = 1000;  // the current file, 0 to 100
constexpr int IDC_TOTAL_PROGRESS = 1001; // files done
constexpr int IDC_STATUS = 1003;         // file name or status

// The about item of the system menu.
constexpr UINT IDM_ABOUTBOX = 0x0010;
constexpr const char16_t* IDS_ABOUTBOX = u"关于 update(&A)...";
constexpr const char16_t* IDS_SOCKETS_FAILED = u"Windows 通信端口初始化失败。";
