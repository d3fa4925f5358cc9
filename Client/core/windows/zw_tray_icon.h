// The main window's icon in the notification area: its tool-tip names the
// product, the login state and the version; its right-click menu and the
// main window's menu button menu take their texts from the MENUS section of
// the UI text table and post their commands to the owner window.
#pragma once

#include "cmenu.h"
#include "cwnd.h"
#include "shellapi.h"

#include <vector>

// The menus of the tray icon (submenu 0) and of the main window's menu
// button (submenu 1).
constexpr int IDR_TRAY_MENU = 128;
constexpr UINT ID_MAIN_FRAME = 32821, ID_MAIN_ABOUT = 32822, ID_MAIN_QUIT = 32823, ID_MAIN_UPDATE = 32827,
               ID_MAIN_SETTING = 32829, ID_MAIN_COMMEND = 32907, ID_MAIN_SKIN_COLOR = 32943;

// Whether the tray icon is hidden now (the main window asks it).
extern BOOL g_bTrayIconHidden;

class CZWTrayIcon {
public:
    CZWTrayIcon();
    ~CZWTrayIcon();
    CZWTrayIcon(const CZWTrayIcon&) = delete;
    CZWTrayIcon& operator=(const CZWTrayIcon&) = delete;

    NOTIFYICONDATAW m_nid{};
    BOOL m_bHidden = FALSE;
    CString m_strTip;
    // Filled and cycled by the main window; destroyed here.
    std::vector<HICON> m_animationIcons;
    HICON m_hCurrentIcon = nullptr;

    BOOL AddIcon(CWnd* window, UINT callbackMessage, HICON icon, UINT id);
    BOOL SetIcon(HICON icon);
    // The product name, the text, then a line with the version.
    void SetTipText(const CString& text);
    void HideIcon();
    void ShowIcon();
    void RemoveIcon();
    // Only while the owner is enabled; the chosen item's command is posted
    // to the owner.
    void ShowTrayMenu();
    void ShowMainMenu(POINT screenPoint);
    // The icon's screen position; without a tray that tells, a place near
    // the screen's bottom-right corner.
    BOOL GetIconPos(POINT* point);

    // Texts of the MENUS section for the listed items; the items of the
    // other menu are removed.
    static void LocalizeMenu(CMenu* menu, BOOL trayMenu);

private:
    CWnd* Owner() const;
    void TrackMenu(int subMenu, BOOL trayMenu, POINT at, UINT flags);
};
