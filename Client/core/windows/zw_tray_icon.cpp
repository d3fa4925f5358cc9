/*
 * Puts one icon into the notification area and shows the menus that belong to it. AddIcon fills
 * m_nid, and the later calls reuse its window and id, changing only the flags and the fields they
 * need. Hiding deletes the icon from the tray but keeps m_nid, so ShowIcon can add it again. Both
 * menus come from one template, which TrackMenu loads afresh each time and LocalizeMenu adapts
 * before it is shown.
 */
#include "zw_tray_icon.h"

#include "global_data.h"
#include "language_table.h"
#include "menu_template.h"

// Follows m_bHidden: HideIcon and ShowIcon set both together.
BOOL g_bTrayIconHidden = FALSE;

namespace {

constexpr UINT ID_MAIN_HIDDEN = 32826, ID_MAIN_TRAY_ONLY_1 = 32824, ID_MAIN_TRAY_ONLY_2 = 32944,
               ID_MAIN_TRAY_ONLY_3 = 32945;

// The order of the two popups matters: ShowTrayMenu asks for index 0 and ShowMainMenu for index 1.
const MenuTemplateRegistration kMenus(
    IDR_TRAY_MENU,
    {{MF_POPUP, 0, u"Tray",
      {{MF_STRING, ID_MAIN_FRAME, u"打开主面板"},
       {MF_STRING, ID_MAIN_COMMEND, u"推荐给好友"},
       {MF_SEPARATOR, 0, nullptr},
       {MF_STRING, ID_MAIN_SETTING, u"系统设置"},
       {MF_STRING, ID_MAIN_SKIN_COLOR, u"更换颜色"},
       {MF_STRING, ID_MAIN_UPDATE, u"检查更新"},
       {MF_STRING, ID_MAIN_ABOUT, u"关于"},
       {MF_SEPARATOR, 0, nullptr},
       {MF_STRING, ID_MAIN_QUIT, u"退出"}}},
     {MF_POPUP, 0, u"Main",
      {{MF_STRING, ID_MAIN_SETTING, u"系统设置"},
       {MF_STRING, ID_MAIN_SKIN_COLOR, u"更换颜色"},
       {MF_SEPARATOR, 0, nullptr},
       {MF_STRING, ID_MAIN_UPDATE, u"检查更新"},
       {MF_SEPARATOR, 0, nullptr}, // the tray menu's place 4: left out here
       {MF_STRING, ID_MAIN_ABOUT, u"关于"},
       {MF_SEPARATOR, 0, nullptr},
       {MF_STRING, ID_MAIN_QUIT, u"退出"}}}});

struct MenuText {
    UINT id;
    const char16_t* name;
    bool inMainMenu; // the main menu takes the text too
};

const MenuText kTexts[] = {
    {ID_MAIN_FRAME, u"ID_MAIN_FRAME", false},       {ID_MAIN_COMMEND, u"ID_MAIN_COMMEND", false},
    {ID_MAIN_SETTING, u"ID_MAIN_SETTING", true},    {ID_MAIN_UPDATE, u"ID_MAIN_UPDATE", true},
    {ID_MAIN_ABOUT, u"ID_MAIN_ABOUT", true},        {ID_MAIN_SKIN_COLOR, u"ID_MAIN_SKIN_COLOR", true},
    {ID_MAIN_QUIT, u"ID_MAIN_QUIT", true},
};

void CopyTip(NOTIFYICONDATAW& nid, const CString& tip) { WideCopy(nid.szTip, 64, tip); }

} // namespace

CZWTrayIcon::CZWTrayIcon()
    : m_strTip(g_GlobalData.FrameName + g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_TRYING"))
{
}

CZWTrayIcon::~CZWTrayIcon()
{
    // The animation icons are owned and destroyed here. The handles given to AddIcon and SetIcon
    // are not destroyed through m_nid or m_hCurrentIcon.
    for (HICON icon : m_animationIcons)
        DestroyIcon(icon);
    m_animationIcons.clear();
    RemoveIcon();
}

BOOL CZWTrayIcon::AddIcon(CWnd* window, UINT callbackMessage, HICON icon, UINT id)
{
    m_nid = {};
    m_nid.cbSize = sizeof(NOTIFYICONDATAW);
    m_nid.hWnd = window ? window->m_hWnd : nullptr;
    m_nid.uID = id;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.hIcon = icon;
    CopyTip(m_nid, m_strTip);
    m_hCurrentIcon = icon;
    return Shell_NotifyIconW(NIM_ADD, &m_nid);
}

BOOL CZWTrayIcon::SetIcon(HICON icon)
{
    // The flags limit the change to the icon. While the icon is hidden there is nothing to modify,
    // but the handle stays in m_nid and ShowIcon adds the icon with it.
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = icon;
    m_hCurrentIcon = icon;
    return Shell_NotifyIconW(NIM_MODIFY, &m_nid);
}

void CZWTrayIcon::SetTipText(const CString& text)
{
    // The tip has two lines: the frame name and the text, then the version label and number.
    m_strTip = g_GlobalData.FrameName + u" " + text + u"\r\n" + g_LanguageTable.GetString(u"STRINGS", u"IDS_VERSION") +
               GetVersionText();
    // Before AddIcon the text waits in m_strTip.
    if (!m_nid.hWnd)
        return;
    CopyTip(m_nid, m_strTip);
    m_nid.uFlags = NIF_TIP;
    Shell_NotifyIconW(NIM_MODIFY, &m_nid);
}

void CZWTrayIcon::HideIcon()
{
    if (m_bHidden)
        return;
    Shell_NotifyIconW(NIM_DELETE, &m_nid);
    m_bHidden = g_bTrayIconHidden = TRUE;
}

void CZWTrayIcon::ShowIcon()
{
    if (!m_bHidden)
        return;
    // All three flags are set again because SetIcon and SetTipText leave only their own, and the
    // icon would come back without its message, picture or tip.
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    Shell_NotifyIconW(NIM_ADD, &m_nid);
    m_bHidden = g_bTrayIconHidden = FALSE;
}

void CZWTrayIcon::RemoveIcon()
{
    m_nid.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &m_nid);
}

CWnd* CZWTrayIcon::Owner() const { return CWnd::FromHandle(m_nid.hWnd); }

void CZWTrayIcon::LocalizeMenu(CMenu* menu, BOOL trayMenu)
{
    if (!menu)
        return;
    // By position first, while the positions are still the template's.
    if (!trayMenu)
        menu->RemoveMenu(4, MF_BYPOSITION);
    // Entries are changed by command id, so the separator removed above does not matter here. The
    // main menu skips the texts not marked for it, and an id the menu lacks is left alone.
    for (const MenuText& t : kTexts) {
        if (!trayMenu && !t.inMainMenu)
            continue;
        CString text = g_LanguageTable.GetString(u"MENUS", t.name);
        // Without a text table the template's texts stay.
        if (!text.IsEmpty() && menu->GetMenuState(t.id, MF_BYCOMMAND) != static_cast<UINT>(-1))
            menu->ModifyMenu(t.id, MF_BYCOMMAND | MF_STRING, t.id, text);
    }
    menu->RemoveMenu(ID_MAIN_HIDDEN, MF_BYCOMMAND);
    if (!trayMenu)
        for (UINT id : {ID_MAIN_TRAY_ONLY_1, ID_MAIN_TRAY_ONLY_2, ID_MAIN_TRAY_ONLY_3})
            menu->RemoveMenu(id, MF_BYCOMMAND);
}

void CZWTrayIcon::TrackMenu(int subMenu, BOOL trayMenu, POINT at, UINT flags)
{
    CWnd* owner = Owner();
    CMenu menu;
    if (!menu.Attach(LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_TRAY_MENU))))
        return;
    if (CMenu* popup = menu.GetSubMenu(subMenu)) {
        if (trayMenu)
            popup->SetDefaultItem(ID_MAIN_FRAME);
        LocalizeMenu(popup, trayMenu);
        // The tray menu can open while another program is in front. Without a foreground owner it
        // would not close on a click outside it.
        if (trayMenu && owner)
            owner->SetForegroundWindow();
        popup->TrackPopupMenu(flags, at.x, at.y, owner);
        // So that the menu goes when the user clicks elsewhere.
        if (trayMenu && owner)
            owner->PostMessage(WM_NULL);
    }
}

void CZWTrayIcon::ShowTrayMenu()
{
    CWnd* owner = Owner();
    // A disabled owner, as while a modal dialog is open, gets no tray menu.
    if (!owner || !owner->IsWindowEnabled())
        return;
    POINT at{};
    GetCursorPos(&at);
    TrackMenu(0, TRUE, at, TPM_RIGHTBUTTON);
}

void CZWTrayIcon::ShowMainMenu(POINT screenPoint) { TrackMenu(1, FALSE, screenPoint, TPM_LEFTBUTTON); }

// Fails only for a null pointer. Without an icon rectangle it answers a point near the bottom
// right corner, (1880, 1060) on a 1920 x 1080 screen, and the tip is placed there as if the icon
// were known.
BOOL CZWTrayIcon::GetIconPos(POINT* point)
{
    if (!point)
        return FALSE;
    RECT icon;
    if (GetNotifyIconRect(m_nid.hWnd, m_nid.uID, &icon)) {
        *point = {icon.left, icon.top};
        return TRUE;
    }
    // No tray that tells where its icons are.
    *point = {GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 20};
    return TRUE;
}
