/*
 * Paints the user panel through an off-screen bitmap and turns its links, buttons and popup menus
 * into dialogs, web pages or messages to the parent. ShowUser decides between nobody, guest and
 * member from g_GlobalData.CurrentUser and remembers the amounts shown; RefreshBalances later
 * rewrites just the lines whose amounts differ. Skin pictures and the avatar are marked as due
 * when they change and are loaded inside OnPaint. Commands that need an account pass through
 * GuestGoesToLogin first. ShowUser may run before the window exists: it then keeps the state, and
 * OnCreate and ApplyTexts fill the child windows.
 */
#include "wnd_user_info.h"

#include "dialog_change_bean.h"
#include "dialog_change_name.h"
#include "dialog_login.h"
#include "dialog_reg.h"
#include "dialog_store_money.h"
#include "global_data.h"
#include "hall_window_host.h"
#include "language_table.h"
#include "memory_dc.h"
#include "menu_template.h"
#include "paths.h"
#include "user_info_room.h"
#include "profile.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "tray_tip_wnd.h"
#include "user_rights.h"
#include "web_links.h"

#include <utility>

BOOL g_bLoginFromUserPanel = FALSE;

namespace {

constexpr UINT_PTR kMenuTimer = 100;
// Wait in milliseconds between a click on the name and its menu; a further click within it starts
// the wait again.
constexpr UINT kMenuDelayMs = 500;

struct PanelButton {
    UINT id;
    const char16_t* tip;
    const char16_t* picture;
};
// Entry i describes the button that Buttons(i) returns, so both lists must keep the same order.
// OnCreate and LoadSkinPictures walk them together with a fixed count of five.
constexpr PanelButton kButtons[] = {{IDC_USER_SAFE_BOX, u"保险箱", u"user_buy_money_btn.bmp"},
                                    {IDC_USER_SETTINGS, u"系统设置", u"user_setting.bmp"},
                                    {IDC_USER_EXCHANGE, u"积分兑券", u"user_money_to_score_btn.bmp"},
                                    {IDC_USER_UPGRADE, u"升级会员", u"user_update_vip_btn.bmp"},
                                    {IDC_USER_GO_LIVE, u"我要直播", u"user_enter_room_btn.bmp"}};

DWORD Role() { return static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord); }

bool IsGuest() { return CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0; }

CString DotMoneyLabel() { return g_LanguageTable.GetString(u"STRINGS", u"IDS_USER_TAG_DOTMONEY"); }

// Gives 0 for a null handle or a failed query, so callers can calculate with the result without
// testing the bitmap first.
int BitmapWidth(HBITMAP bitmap)
{
    BITMAP bm{};
    return bitmap && GetObjectW(bitmap, sizeof(bm), &bm) ? bm.bmWidth : 0;
}

int BitmapHeight(HBITMAP bitmap)
{
    BITMAP bm{};
    return bitmap && GetObjectW(bitmap, sizeof(bm), &bm) ? bm.bmHeight : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CWndUserInfo, CZWStatic)

BEGIN_MESSAGE_MAP(CWndUserInfo, CZWStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_COMMAND(IDC_USER_LOGIN, OnLogin)
    ON_COMMAND(ID_USER_SWITCH, OnLogin)
    ON_COMMAND(IDC_USER_REGISTER, OnRegister)
    ON_COMMAND(ID_USER_PROFILE, OnProfile)
    ON_COMMAND(ID_USER_HIDE, OnHideIdentity)
    ON_BN_CLICKED(IDC_USER_SAFE_BOX, OnSafeBox)
    ON_BN_CLICKED(IDC_USER_EXCHANGE, OnExchange)
    ON_COMMAND(ID_USER_SCORE_TO_TICKETS, OnScoreToTickets)
    ON_COMMAND(ID_USER_SCORE_TO_MONEY, OnScoreToMoney)
    ON_COMMAND(ID_USER_TICKETS_TO_BEANS, OnTicketsToBeans)
    ON_BN_CLICKED(IDC_USER_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_USER_UPGRADE, OnUpgrade)
    ON_BN_CLICKED(IDC_USER_GO_LIVE, OnGoLive)
END_MESSAGE_MAP()

CWndUserInfo::CWndUserInfo() = default;

CWndUserInfo::~CWndUserInfo()
{
    for (HBITMAP* b : {&m_hBack, &m_hBackMid, &m_hNameBack, &m_hFrame})
        if (*b)
            DeleteObject(std::exchange(*b, nullptr));
}

BOOL CWndUserInfo::Create(CWnd* parent)
{
    // SS_NOTIFY makes the static control take mouse input; without it hits would fall through to
    // the parent and neither hover nor clicks would reach the panel.
    return CStatic::Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 180, 30), parent, 0xFFFF);
}

// The index must be 0 to 4 and follows the order of kButtons: 0 is the safe box, 4 the go-live
// button.
CSkinButtonEx* CWndUserInfo::Buttons(int i)
{
    CSkinButtonEx* buttons[] = {&m_safeBox, &m_settings, &m_exchange, &m_upgrade, &m_goLiveButton};
    return buttons[i];
}

int CWndUserInfo::OnCreate(LPCREATESTRUCT)
{
    // Lets the base control handle its own creation first; -1 makes the window creation fail.
    if (Default() == -1)
        return -1;
    CFont* font = &g_SkinManager.NormalFont;
    // The children start with empty rectangles, which OnSize replaces. Both links are made without
    // WS_VISIBLE, because ShowUser decides whether they appear.
    m_loginLink.Create(u"", WS_CHILD | SS_NOTIFY | SS_CENTER, CRect(0, 0, 0, 0), this, IDC_USER_LOGIN);
    m_registerLink.Create(u"", WS_CHILD | SS_NOTIFY | SS_CENTER, CRect(0, 0, 0, 0), this, IDC_USER_REGISTER);
    m_loginLink.SetTextAlign(DT_CENTER);
    m_registerLink.SetTextAlign(DT_CENTER);
    m_nameLink.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, IDC_USER_NAME);
    m_nameLink.SetHoverFont(&g_SkinManager.LinkFont);
    m_dotMoney.Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_USER_DOTMONEY);
    m_beans.Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_USER_BEANS);
    for (CZWStatic* s : {static_cast<CZWStatic*>(&m_loginLink), static_cast<CZWStatic*>(&m_registerLink),
                         static_cast<CZWStatic*>(&m_nameLink), &m_dotMoney, &m_beans})
        s->SetTextFont(font);
    for (int i = 0; i < 5; ++i) {
        // The go-live button starts hidden because it shares its place with the upgrade button;
        // OnAccountLogin swaps the two for a host.
        const DWORD style = WS_CHILD | BS_OWNERDRAW | (kButtons[i].id == IDC_USER_GO_LIVE ? 0 : WS_VISIBLE);
        Buttons(i)->Create(u"", style, CRect(0, 0, 22, 20), this, kButtons[i].id);
        Buttons(i)->SetToolTipText(kButtons[i].tip);
    }
    m_card.SetButtonFont(font);
    m_card.SetDelay(3, 200);
    m_card.SetDelay(2, 500);
    m_card.SetMargins(CRect(5, 8, 5, 5));
    m_card.SetCardSize(260, 150);
    m_card.Create(this);
    // Must follow the creation of the children: ShowUser stops before touching them while the name
    // link has no window.
    ShowUser(u"", 0);
    LoadSkin(FALSE);
    ApplyTexts();
    return 0;
}

// Applies the colours at once but leaves the pictures to LoadSkinPictures, so it can be called
// again at a skin change with repaint set.
void CWndUserInfo::LoadSkin(BOOL repaint)
{
    // The pictures wait for the next paint: the panel is made hidden in the
    // main window, which shows after the login.
    m_bSkinPicturesDue = true;
    m_loginLink.SetTextColor(0x060606);
    m_registerLink.SetTextColor(0x060606);
    m_nameLink.SetTextColor(0xFFFFFF);
    // A theme colour of 0 counts as not set and gives way to the dialog colour. OnPaint makes the
    // same choice for the panel, so the text lines blend into it.
    for (CZWStatic* s : {static_cast<CZWStatic*>(&m_loginLink), static_cast<CZWStatic*>(&m_registerLink), &m_dotMoney,
                         &m_beans})
        s->SetBkColor(g_SkinManager.ThemeColor ? g_SkinManager.ThemeColor : g_SkinManager.DialogColor);
    m_dotMoney.SetTextColor(g_SkinManager.StaticTextColor);
    m_beans.SetTextColor(g_SkinManager.StaticTextColor);
    m_card.SetBackgroundColor(g_SkinManager.DialogColor);
    m_card.SetTextColor(g_SkinManager.StaticTextColor);
    if (repaint && m_hWnd)
        Invalidate(FALSE);
}

// Does its work once per LoadSkin call; later paints return at the first test.
void CWndUserInfo::LoadSkinPictures()
{
    if (!m_bSkinPicturesDue)
        return;
    // Cleared before loading, so a picture that is missing from the skin folder is not looked for
    // again at every paint.
    m_bSkinPicturesDue = false;
    const CString folder = CSkinManager::SkinFolder();
    // The bitmaps of the previous skin belong to the panel and are freed before their handles are
    // replaced.
    for (HBITMAP* b : {&m_hBack, &m_hBackMid, &m_hNameBack, &m_hFrame})
        if (*b)
            DeleteObject(std::exchange(*b, nullptr));
    m_hBack = g_SkinManager.LoadBitmap(folder + u"main_huawen1.bmp", CLR_INVALID);
    m_hBackMid = g_SkinManager.LoadBitmap(folder + u"main_topmid.bmp", CLR_INVALID);
    m_hNameBack = g_SkinManager.LoadBitmap(folder + u"wndUserinfobk.bmp", CLR_INVALID);
    m_hFrame = g_SkinManager.LoadBitmap(folder + u"main_head_bk.bmp", kSkinKey);
    // The name link gets the new handle in the same pass that deleted the old one.
    m_nameLink.SetBackground(m_hNameBack, 1, 0, 0);
    for (int i = 0; i < 5; ++i)
        Buttons(i)->SetBitmap(g_SkinManager.LoadBitmap(folder + kButtons[i].picture, kSkinKey), kSkinKey, 4);
}

// Fetches the link captions again and reruns ShowUser with the stored name, which also rebuilds
// the labelled balance lines. With an empty stored name the mode has no effect and the panel stays
// in its nobody state.
void CWndUserInfo::ApplyTexts()
{
    m_loginLink.SetText(g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_LOGIN"));
    m_registerLink.SetText(g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_REGISTER"));
    const int mode = IsGuest() ? 1 : 0;
    ShowUser(m_strUserName, mode);
    m_card.UpdateButtons();
}

// ShowUser comes here each time, so even an unchanged face is cleared and decoded again at the
// next paint.
void CWndUserInfo::ChooseAvatar(const CString& relative)
{
    // Decoded when first drawn: the panel waits hidden in the main window
    // until the login, which may choose another face before then.
    m_avatar.Clear();
    m_strAvatarFile = relative;
    m_bAvatarDue = true;
}

// Tries the chosen file and falls back to the default face when it does not load. The due flag is
// dropped first, so a failure is not repeated until ChooseAvatar sets it again.
void CWndUserInfo::DecodeAvatar()
{
    if (!m_bAvatarDue)
        return;
    m_bAvatarDue = false;
    if (!m_avatar.LoadFromFile(GetAppPath() + m_strAvatarFile))
        m_avatar.LoadFromFile(GetAppPath() + kDefaultAvatar);
}

// An empty name outranks the mode: ShowUser with an empty name and mode 1 still gives Nobody. The
// texts, the avatar and the visibility flags all come from one PanelTexts result, so they agree
// with each other.
void CWndUserInfo::ShowUser(const CString& name, int mode)
{
    const HallUserRecord user = g_GlobalData.CurrentUser;
    const PanelUser who = name.IsEmpty() ? PanelUser::Nobody : mode == 1 ? PanelUser::Guest : PanelUser::Member;
    const UserPanelTexts texts = PanelTexts(who, user, DotMoneyLabel());
    m_strUserName = name;
    // Stays empty for nobody, which OnProfile uses to refuse the dialog; the name link itself
    // still gets texts.name below.
    m_strNameText = who == PanelUser::Nobody ? CString() : texts.name;
    // These three values record what the lines show, and RefreshBalances compares against them.
    m_nShownDotMoney = who == PanelUser::Nobody ? 0 : user.dotMoney;
    m_nShownLocked = who == PanelUser::Member ? user.lockedMoney : 0;
    m_nShownBeans = who == PanelUser::Nobody ? 0 : user.money;
    ChooseAvatar(texts.avatar);
    // The name link stands for all the children here: before OnCreate has made them, the call just
    // stores the state above.
    if (!m_nameLink.m_hWnd)
        return;
    m_loginLink.ShowWindow(texts.showLoginLinks ? SW_SHOW : SW_HIDE);
    m_registerLink.ShowWindow(texts.showLoginLinks ? SW_SHOW : SW_HIDE);
    m_dotMoney.ShowWindow(texts.showDotMoney ? SW_SHOW : SW_HIDE);
    m_beans.ShowWindow(texts.showBeans ? SW_SHOW : SW_HIDE);
    m_nameLink.SetText(texts.name);
    m_dotMoney.SetText(texts.dotMoney);
    m_beans.SetText(texts.beans);
    Invalidate(FALSE);
}

// Returns the text on display rather than the account's current values, and an empty string for an
// id that is not one of the three lines.
CString CWndUserInfo::GetLineText(UINT id) const
{
    switch (id) {
    case IDC_USER_NAME:
        return m_nameLink.m_strText;
    case IDC_USER_DOTMONEY:
        return m_dotMoney.m_strText;
    case IDC_USER_BEANS:
        return m_beans.m_strText;
    default:
        return {};
    }
}

// Cheap enough to call often, because a line is rewritten only when its amount differs from the
// one shown. Does nothing while nobody is shown.
void CWndUserInfo::RefreshBalances()
{
    if (!HasUser())
        return;
    const HallUserRecord& user = g_GlobalData.CurrentUser;
    // Both amounts share one line, so a change of either rebuilds it: locked money going from 0 to
    // 100 is enough even when the dot-money is the same.
    if (user.dotMoney != m_nShownDotMoney || user.lockedMoney != m_nShownLocked) {
        m_nShownDotMoney = user.dotMoney;
        m_nShownLocked = user.lockedMoney;
        m_dotMoney.SetText(DotMoneyText(DotMoneyLabel(), user.dotMoney, user.lockedMoney));
    }
    if (user.money != m_nShownBeans) {
        m_nShownBeans = user.money;
        m_beans.SetText(BeansText(user.money));
    }
}

void CWndUserInfo::OnMoneyChanged()
{
    // These dialogs can be running in the modal loops of OnSafeBox and OnTicketsToBeans. A posted
    // close is handled by that loop after this call has returned, not in the middle of it.
    for (CWnd* open : {static_cast<CWnd*>(CDialogStoreMoney::Open()), static_cast<CWnd*>(CDialogChangeBean::Open())})
        if (open && open->GetSafeHwnd())
            open->PostMessage(WM_CLOSE);
    RefreshBalances();
}

// Brings the panel, the saved login entry and the settings file in line with the account now in
// CurrentUser, which must therefore be filled in before the call.
void CWndUserInfo::OnAccountLogin()
{
    const CString config = g_GlobalData.AppPath + u"Config\\Config.ini";
    const int index = static_cast<int>(GetPrivateProfileIntW(u"LOGININFO", u"UserIndex", 0, config));
    // Entry 0 uses the bare key names; entry 2 reads UserName2 and writes UserId2 and LoginId2.
    const CString suffix = index == 0 ? CString() : CString(FormatText(u"%d", index));
    WCHAR name[64] = {};
    GetPrivateProfileStringW(u"LOGININFO", CString(u"UserName") + suffix, u"", name, 64, config);
    // The name saved in the configuration wins, and the account's own user name steps in when it
    // is empty. The buffer holds 63 characters and the terminator, so a longer saved name is cut.
    CString shown = name;
    if (shown.IsEmpty())
        shown = CString(g_GlobalData.CurrentUser.userName);
    ShowUser(shown, 0);
    const LONG userId = g_GlobalData.CurrentUser.userId;
    g_GlobalData.LastAccount.UserId = userId;
    const CString id = CString(FormatText(u"%d", static_cast<int>(userId)));
    WritePrivateProfileStringW(u"LOGININFO", CString(u"UserId") + suffix, id, config);
    WritePrivateProfileStringW(u"LOGININFO", CString(u"LoginId") + suffix, id, config);
    // A host gets the go-live button and others the upgrade button. Both occupy the same
    // rectangle, so exactly one is switched on.
    m_nLiveMode = CUserRights::IsHost(Role()) ? 1 : 0;
    m_upgrade.ShowWindow(m_nLiveMode ? SW_HIDE : SW_SHOW);
    m_goLiveButton.ShowWindow(m_nLiveMode ? SW_SHOW : SW_HIDE);
    // Each account has its own settings file, such as 1234.ini for id 1234; with id 0 the current
    // file stays in use.
    if (userId != 0)
        g_GlobalData.SwitchSettingsFile(CString(FormatText(u"%d.ini", static_cast<int>(userId))));
}

void CWndUserInfo::OnSize(UINT type, int cx, int cy)
{
    CZWStatic::OnSize(type, cx, cy);
    // A size message that arrives before the children exist has nothing to place.
    if (!m_nameLink.m_hWnd)
        return;
    // Widths and heights are written as right minus left and bottom minus top: this link covers x
    // 63 to 218 and y 5 to 22.
    m_nameLink.MoveWindow(63, 5, 218 - 63, 22 - 5);
    // The two links span y 32 to 49 and so lie across both balance lines, at 22 to 39 and 39 to
    // 56; ShowUser's visibility flags must keep them apart.
    m_loginLink.MoveWindow(63, 32, 40, 17);
    m_registerLink.MoveWindow(105, 32, 60, 17);
    m_dotMoney.MoveWindow(63, 22, 218 - 63, 39 - 22);
    m_beans.MoveWindow(63, 39, 155, 17);
    m_settings.MoveWindow(10, 56, 22, 20);
    m_safeBox.MoveWindow(32, 56, 22, 20);
    m_exchange.MoveWindow(54, 56, 22, 20);
    // Kept 5 pixels from the right edge: with cx 300 the button runs from 223 to 295. The go-live
    // button below takes the same place.
    m_upgrade.MoveWindow(cx - 77, 56, 72, 20);
    m_goLiveButton.MoveWindow(cx - 77, 56, 72, 20);
}

// Draws the frame picture for the given state, then the face over it. OnPaint passes 0 for normal,
// 1 for hover and 2 for pressed.
void CWndUserInfo::DrawAvatar(CDC* dc, int state)
{
    const int frameWidth = BitmapWidth(m_hFrame);
    if (m_hFrame)
        DrawStripRow(dc, 5, 3, m_hFrame, 4, state, kSkinKey);
    // Centres a 45 pixel space in the frame, which starts at x 5: a frame 59 wide gives (59 - 45)
    // / 2 + 5 = 12. Without a frame the face starts at 5.
    const int x = m_hFrame ? (frameWidth - 45) / 2 + 5 : 5;
    const int y = 10;
    DecodeAvatar();
    // An animated file is shown by its first frame; a file without frames has its single picture
    // instead.
    IPicture* picture = m_avatar.GetFrameCount() > 0 ? m_avatar.m_frames[0].m_pPicture : m_avatar.m_pSinglePicture;
    if (!picture)
        return;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // IPicture measures its source from the bottom up, so the source starts at h with a negative
    // height; plain 0 and h would draw the face upside down. The picture is scaled to 38 by 38
    // pixels.
    picture->Render(*dc, x, y, 38, 38, 0, h, w, -h, nullptr);
}

void CWndUserInfo::OnPaint()
{
    CPaintDC paint(this);
    // Loads what LoadSkin marked as due, before the bitmap sizes are needed below.
    LoadSkinPictures();
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem;
    // The panel is composed off screen and copied in one step. As OnEraseBkgnd clears nothing, no
    // half-drawn state reaches the screen.
    if (rc.IsRectEmpty() || !mem.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    mem.FillSolidRect(&rc, g_SkinManager.ThemeColor ? g_SkinManager.ThemeColor : g_SkinManager.DialogColor);
    // The panel's place inside its parent selects the part of the background picture to copy.
    CRect inParent;
    GetWindowRect(&inParent);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&inParent);
    const int back = BitmapWidth(m_hBack);
    if (m_hBack) {
        CDC source;
        source.CreateCompatibleDC(&mem);
        HGDIOBJ old = source.SelectObject(m_hBack);
        // The source column is the panel's left less 9, held at 0: a panel at 20 copies from
        // column 11, one at 4 from column 0.
        mem.BitBlt(0, 0, rc.Width(), BitmapHeight(m_hBack), &source, std::max(0, static_cast<int>(inParent.left) - 9),
                   inParent.top, SRCCOPY);
        source.SelectObject(old);
    }
    // Fills the width to the right of the first picture. When that picture is missing, back is 0
    // and the tiles start at the left edge.
    if (m_hBackMid && back < rc.Width())
        DrawTiledRow(&mem, back, 0, rc.right, rc.bottom, m_hBackMid, 1, 0, nullptr);
    // A press outranks hover, so the frame stays pressed while the pointer is held down over it.
    DrawAvatar(&mem, m_bPressed ? 2 : m_bHover ? 1 : 0);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

void CWndUserInfo::OnMouseMove(UINT, CPoint point)
{
    const bool over = m_rcAvatar.PtInRect(point) || m_rcArrow.PtInRect(point);
    if (over && !m_bHover) {
        m_bHover = 1;
        // Capture keeps the moves coming after the pointer has left the panel; without it the
        // hover state would stay on.
        SetCapture();
        Invalidate(FALSE);
    } else if (!over && m_bHover) {
        m_bHover = 0;
        // During a press the capture must stay, or a release outside the panel would not arrive in
        // OnLButtonUp.
        if (!m_bPressed)
            ReleaseCapture();
        Invalidate(FALSE);
    }
}

void CWndUserInfo::OnLButtonDown(UINT, CPoint point)
{
    if (m_rcAvatar.PtInRect(point) || m_rcArrow.PtInRect(point)) {
        m_bPressed = 1;
        SetCapture();
        Invalidate(FALSE);
        return;
    }
    // A press outside the avatar and the arrow goes to the parent as a system command. m_bPressed
    // stays 0, so OnLButtonUp ignores the matching release.
    if (CWnd* top = GetParent())
        top->SendMessage(WM_SYSCOMMAND, 0xF012, 0);
}

void CWndUserInfo::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bPressed)
        return;
    // The state and the capture are given up before the dialog or menu opens, since both run their
    // own message loop and would otherwise start with the mouse still captured.
    m_bPressed = 0;
    ReleaseCapture();
    Invalidate(FALSE);
    // The place of the release decides, not that of the press: pressing the avatar and releasing
    // on the arrow opens the menu, and a release outside both does nothing.
    if (m_rcAvatar.PtInRect(point))
        OnProfile();
    else if (m_rcArrow.PtInRect(point))
        ShowUserMenu();
}

// The sender puts its window handle in the first parameter, which tells the three links apart.
// Login and registration open at once, while the name waits for the menu timer.
LRESULT CWndUserInfo::OnLinkClicked(WPARAM link, LPARAM)
{
    const HWND window = reinterpret_cast<HWND>(link);
    if (window == m_nameLink.m_hWnd) {
        KillTimer(kMenuTimer);
        m_nMenuTimer = SetTimer(kMenuTimer, kMenuDelayMs);
    } else if (window == m_loginLink.m_hWnd) {
        OnLogin();
    } else if (window == m_registerLink.m_hWnd) {
        OnRegister();
    }
    return 0;
}

void CWndUserInfo::OnTimer(UINT_PTR id)
{
    if (id != kMenuTimer) {
        CZWStatic::OnTimer(id);
        return;
    }
    // A window timer repeats until it is killed, so it must stop before the menu's loop starts, or
    // it would fire again while the menu is open.
    KillTimer(kMenuTimer);
    m_nMenuTimer = 0;
    ShowUserMenu();
}

// Loads the menu afresh each time, so the items removed or greyed for one role do not carry over
// to the next call.
void CWndUserInfo::ShowUserMenu()
{
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_USER_MENU));
    if (!menu)
        return;
    HMENU sub = GetSubMenu(menu, 3);
    const DWORD role = Role();
    const bool manager = CUserRights::IsSysManager(role) || CUserRights::IsPatrolManager(role) ||
                         CUserRights::IsSysManagerVip7(role) || CUserRights::IsVip6(role) || CUserRights::IsVip7(role);
    EnableMenuItem(sub, ID_USER_PROFILE, IsGuest() ? MF_GRAYED : MF_ENABLED);
    if (!manager) {
        RemoveMenu(sub, ID_USER_HIDE, MF_BYCOMMAND);
        // Position 2 is counted in the menu as it stands once the hide item has gone.
        RemoveMenu(sub, 2, MF_BYPOSITION);
    } else {
        EnableMenuItem(sub, ID_USER_HIDE, IsGuest() ? MF_GRAYED : MF_ENABLED);
        CheckMenuItem(sub, ID_USER_HIDE, CUserRights::IsInvisible(role) ? MF_CHECKED : MF_UNCHECKED);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // The choice comes back to this window as a command message and reaches its handler through
    // the message map.
    TrackPopupMenu(sub, TPM_LEFTALIGN, cursor.x, cursor.y, 0, m_hWnd, nullptr);
    // Destroying the loaded menu also destroys its submenu, which must not be freed separately.
    DestroyMenu(menu);
}

// True means the click was spent on the login dialog. Callers stop then even if the login
// succeeded, and the user has to choose the command again.
bool CWndUserInfo::GuestGoesToLogin()
{
    if (!IsGuest())
        return false;
    OnLogin();
    return true;
}

void CWndUserInfo::OnLogin()
{
    CDialogLogin dialog(nullptr);
    dialog.SetPaintMode(1);
    dialog.SetGuestHidden(TRUE);
    // The flag covers just the modal run and is cleared however the dialog ends.
    g_bLoginFromUserPanel = TRUE;
    dialog.DoModal();
    g_bLoginFromUserPanel = FALSE;
}

void CWndUserInfo::OnRegister()
{
    CDialogReg popup(this);
    popup.SetTitleText(u"免费注册");
    // The dialog lives on the stack, so this pointer is valid only during its modal loop.
    // CloseRegisterPopup uses it in that time, and it must be cleared before the function returns.
    m_pRegisterPopup = &popup;
    popup.DoModal();
    m_pRegisterPopup = nullptr;
}

void CWndUserInfo::OnProfile()
{
    if (GuestGoesToLogin() || m_strNameText.IsEmpty())
        return;
    CDialogChangeName dialog(this);
    dialog.SetTitleText(u"个人资料");
    dialog.DoModal();
}

void CWndUserInfo::OnHideIdentity()
{
    if (GuestGoesToLogin())
        return;
    // In a room the server decides and its answer sets the role word.
    IHallWindowHost* main = GetHallWindowHost();
    IUserInfoRoom* room = main ? main->UserInfoRoom() : nullptr;
    // With a room connected the request goes out and the role word is left alone here; the local
    // switch below is for when there is no such room.
    if (room && room->HasServerAddress()) {
        room->OnInvisible();
        return;
    }
    // Flips bit 0x80 and keeps the other bits: 0x81 becomes 0x01, and 0x01 becomes 0x81 again.
    if (CUserRights::IsInvisible(g_GlobalData.CurrentUser.roleWord))
        g_GlobalData.CurrentUser.roleWord &= ~0x80u;
    else
        g_GlobalData.CurrentUser.roleWord |= 0x80u;
}

void CWndUserInfo::OnSafeBox()
{
    if (GuestGoesToLogin())
        return;
    CDialogStoreMoney dialog(this);
    dialog.SetMinTrackSize(580, 450);
    dialog.DoModal();
}

void CWndUserInfo::OnExchange()
{
    if (GuestGoesToLogin())
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    const DWORD role = Role();
    // The exchange for money is offered to the speaker, host and golden microphone roles alone;
    // the two items after it go to every account that is not a guest.
    if (CUserRights::IsStar1Speaker(role) || CUserRights::IsStar2Speaker(role) || CUserRights::IsStar3Speaker(role) ||
        CUserRights::IsStar4Speaker(role) || CUserRights::IsStar5Host(role) || CUserRights::IsHost(role) ||
        CUserRights::IsGoldenMic(role))
        menu.AppendMenu(MF_STRING, ID_USER_SCORE_TO_MONEY, u"积分兑换人民币");
    menu.AppendMenu(MF_STRING, ID_USER_SCORE_TO_TICKETS, u"积分兑换点券");
    menu.AppendMenu(MF_STRING, ID_USER_TICKETS_TO_BEANS, u"点券兑换金豆");
    POINT cursor{};
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_LEFTALIGN, cursor.x, cursor.y, this);
}

void CWndUserInfo::OnScoreToTickets()
{
    if (!GuestGoesToLogin())
        OpenUrl(m_hWnd, g_GlobalData.ScoreExchangeLink, SW_SHOWNORMAL);
}

void CWndUserInfo::OnScoreToMoney()
{
    // The guest test is made again here, separately from the one OnExchange makes before showing
    // the menu.
    if (!GuestGoesToLogin())
        OpenUrl(m_hWnd, g_GlobalData.UserCenter + u"?to=money", SW_SHOWNORMAL);
}

void CWndUserInfo::OnTicketsToBeans()
{
    if (GuestGoesToLogin())
        return;
    CDialogChangeBean dialog(this);
    dialog.SetTitleText(u"兑换金豆");
    dialog.SetMinTrackSize(580, 450);
    dialog.DoModal();
}

void CWndUserInfo::OnSettings()
{
    if (GuestGoesToLogin())
        return;
    if (CWnd* main = GetParent())
        main->SendMessage(WM_SHOW_SETTINGS, 5, 0);
}

void CWndUserInfo::OnUpgrade()
{
    if (GuestGoesToLogin())
        return;
    // A page of the community's site; a deployment names its own.
    WCHAR link[1024] = {};
    // The address built from HomePage is used when diy.ini has no such key. At most 1023
    // characters are taken.
    GetPrivateProfileStringW(u"OTHERS", u"VipHelpLink", g_GlobalData.HomePage + u"/vip.html", link, 1024,
                             g_GlobalData.AppPath + u"diy.ini");
    OpenUrl(m_hWnd, link, SW_SHOWNORMAL);
}

void CWndUserInfo::OnGoLive()
{
    // The handler is empty until the main window sets it, and calling an empty std::function would
    // throw.
    if (!GuestGoesToLogin() && m_goLive)
        m_goLive();
}

BOOL CWndUserInfo::PreTranslateMessage(MSG* msg)
{
    // The card gets a look at each message before it is dispatched; the message then continues on
    // its normal way.
    if (m_card.GetSafeHwnd())
        m_card.RelayEvent(msg);
    return CZWStatic::PreTranslateMessage(msg);
}

void CWndUserInfo::OnDestroy()
{
    // Stops a menu still waiting from its name click, so that it cannot open for a window being
    // destroyed.
    KillTimer(kMenuTimer);
    CZWStatic::OnDestroy();
}
