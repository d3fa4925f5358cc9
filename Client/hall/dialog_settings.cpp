/*
 * Keeps a list row, a caption and a page window under one shared position and shows one page at a
 * time. OnInitDialog fills the three in step; a list click then goes through OnSelectPage to
 * ShowPage, which swaps the windows and has the caption band repainted. OnOK gathers the Apply
 * results while the page windows still exist and passes them on to the hall window and the saved
 * settings. m_pageArea, set once at initialisation, is the base for both page placement and
 * painting.
 */
#include "dialog_settings.h"

#include "dialog_msg_box.h"
#include "global_data.h"
#include "hall_window_host.h"
#include "language_table.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogSettings, CDialogPopup)

const DialogResource CDialogSettings::kTemplate(
    {IDD_SETTINGS, 600, 420, WS_POPUP, u"系统设置",
     {{WC_LISTBOX, IDC_SETTINGS_LIST, u"", 10, 40, 140, 320,
       WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
      {WC_STATIC, IDC_SETTINGS_PAGE_AREA, u"", 160, 40, 430, 320, 0}}});

BEGIN_MESSAGE_MAP(CDialogSettings, CDialogPopup)
    ON_LBN_SELCHANGE(IDC_SETTINGS_LIST, OnSelectPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogSettings::CDialogSettings(int startPage, CWnd* parent)
    : CDialogPopup(kTemplate, parent, kOkCancelButtons), m_normal(this), m_login(this), m_room(this), m_speed(this),
      m_video(this), m_user(this), m_nCurrentPage(startPage)
{
}

CDialogSettings::~CDialogSettings()
{
    if (m_hLogo)
        DeleteObject(m_hLogo);
}

void CDialogSettings::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_SETTINGS_LIST, m_list);
}

BOOL CDialogSettings::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    const CString skin = GetAppPath() + u"Skins\\CorvixClient\\Main\\";
    // The list's row picture is replaced after a successful load; otherwise the list keeps what it
    // had.
    if (HBITMAP row = g_SkinManager.LoadBitmap(skin + u"dlg_listbox_item.bmp", kSkinKey))
        m_list.m_hRowPicture = row;
    CWnd* area = GetDlgItem(IDC_SETTINGS_PAGE_AREA);
    area->GetWindowRect(&m_pageArea);
    ScreenToClient(&m_pageArea);
    // Leaves room for the caption band above the pages and for the frame around them. An area of
    // 160,40 to 590,360 becomes 161,66 to 588,359. CaptionBarRect and OnPaintBackground count back
    // from these insets, so they have to change together.
    m_pageArea.top += 26, m_pageArea.left += 1, m_pageArea.right -= 2, m_pageArea.bottom -= 1;

    struct PageEntry {
        CSettingsPage* page;
        const DialogResource* resource;
        const char16_t* caption;
        const char16_t* listText;
        bool made;
    } const entries[] = {
        {&m_normal, &CDialogSettingNormal::kTemplate, u"IDS_LISTSHOW_NORMAL", u"IDS_LISTBOX_NORMAL", true},
        {&m_login, &CDialogSettingLogin::kTemplate, u"IDS_LISTSHOW_LOGIN", u"IDS_LISTBOX_LOGIN", g_GlobalData.UserInfo != 0},
        {&m_room, &CDialogSettingRoom::kTemplate, u"IDS_LISTSHOW_ROOM", u"IDS_LISTBOX_ROOM", true},
        {&m_speed, &CDialogSettingSpeed::kTemplate, u"IDS_LISTSHOW_SPEED", u"IDS_LISTBOX_SPEED", true},
        {&m_video, &CDialogSettingVideo::kTemplate, u"IDS_LISTSHOW_VIDEO", u"IDS_LISTBOX_VIDEO", true},
        {&m_user, &CDialogSettingUser::kTemplate, u"IDS_LISTSHOW_USER", u"IDS_LISTBOX_USER", true},
    };
    for (const PageEntry& entry : entries) {
        if (!entry.made)
            continue;
        // The count before the increment is the index for the caption, the list row and the page
        // alike. Skipped entries use none up, which keeps list selections valid as indexes into
        // both arrays.
        const int position = m_nPageCount;
        m_captions[position] = g_LanguageTable.GetString(u"STRINGS", entry.caption);
        m_list.AddString(g_LanguageTable.GetString(u"STRINGS", entry.listText));
        if (!entry.page->Create(entry.resource->Id(), this)) {
            ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_ERROR_CREATE_WINDOW"), 0x10, this);
            break;
        }
        entry.page->MoveWindow(&m_pageArea);
        m_pages[position] = entry.page;
        ++m_nPageCount;
    }
    m_list.SetCurSel(m_nCurrentPage);
    ShowPage(m_nCurrentPage, true);
    g_LanguageTable.LocalizeDialog(this, IDD_SETTINGS);
    m_hLogo = g_SkinManager.LoadBitmap(skin + u"setting_logo.bmp", kNoTint);
    return TRUE;
}

// Hides the old page before showing the new one. GetPage gives null for an unfilled or
// out-of-range position, and then no page is shown. The band is invalidated because its text is
// painted by the dialog and not by the page.
void CDialogSettings::ShowPage(int position, bool force)
{
    if (!force && position == m_nCurrentPage && m_pCurrent)
        return;
    InvalidateRect(CaptionBarRect());
    if (m_pCurrent)
        m_pCurrent->ShowWindow(SW_HIDE);
    m_pCurrent = GetPage(position);
    if (m_pCurrent)
        m_pCurrent->ShowWindow(SW_SHOW);
    m_nCurrentPage = position;
}

void CDialogSettings::OnSelectPage()
{
    int selected = m_list.GetCurSel();
    if (selected < 0 || selected >= kMaxPages) {
        m_list.SetCurSel(0);
        return;
    }
    ShowPage(selected, false);
}

BOOL CDialogSettings::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape are swallowed before the dialog sees them, also while a control of a page
    // has the focus, so neither key can apply or drop the settings.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialogPopup::PreTranslateMessage(msg);
}

void CDialogSettings::OnOK()
{
    // Without a hall window nothing is applied and the dialog just closes. The window checks skip
    // pages that were not created, since Apply belongs to a page with live controls.
    if (IHallWindowHost* main = GetHallWindowHost()) {
        int changed = 0;
        if (m_pages[0] == &m_normal && m_normal.Apply()) {
            main->RegisterGlobalHotKey();
            changed = 1;
        }
        // A result of 1 from the login page starts a login with the model's current account. It
        // does not count as a change for the save below.
        if (m_login.GetSafeHwnd() && m_login.Apply() == 1)
            main->LoginByName(m_login.Model().Current().name, m_login.Model().Current().password, nullptr);
        if (m_room.GetSafeHwnd())
            changed |= m_room.Apply();
        if (m_speed.GetSafeHwnd() && m_speed.Apply()) {
            main->ApplyNetworkArea();
            changed = 1;
        }
        // The flags and startup settings are written once, however many pages reported a change.
        if (changed) {
            g_GlobalData.SaveSettingFlags();
            g_GlobalData.SaveStartup();
        }
    }
    CDialogPopup::OnOK();
}

// The logo where the caption text would start, the caption after it.
void CDialogSettings::DrawCaptionText(CDC* dc, int x, int y)
{
    if (m_hLogo) {
        BITMAP bm{};
        GetObjectW(m_hLogo, sizeof bm, &bm);
        // The text moves right only if the logo was really drawn: a logo 40 wide at x 10 puts the
        // caption at 55.
        if (DrawStripRow(dc, x, y, m_hLogo, 1, 0, kSkinKey))
            x += bm.bmWidth + 5;
    }
    CDialogPopup::DrawCaptionText(dc, x, y);
}

CRect CDialogSettings::CaptionBarRect() const
{
    return CRect(m_pageArea.left + 15, m_pageArea.top - 23, m_pageArea.right - 10, m_pageArea.top - 3);
}

void CDialogSettings::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    const CSkinManager& s = g_SkinManager;
    // Undoes the insets made in OnInitDialog: from a page area at 161,66 the band starts at
    // 160,40. It is filled in the line colour and again one pixel smaller, which leaves a border.
    // It runs down to 80, so the frame has to be drawn after it for the frame's top line at 65 to
    // show.
    CRect band(m_pageArea.left - 1, m_pageArea.top - 26, m_pageArea.right + 2, m_pageArea.top + 14);
    dc->FillSolidRect(&band, s.LineColor);
    band.DeflateRect(1, 1);
    dc->FillSolidRect(&band, s.PanelColor);
    CRect frame(m_pageArea.left - 1, m_pageArea.top - 1, m_pageArea.right + 1, m_pageArea.bottom + 1);
    dc->FillSolidRect(frame.left, frame.top, frame.Width(), 1, s.LineColor);
    dc->FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, s.LineColor);
    dc->FillSolidRect(frame.left, frame.top, 1, frame.Height(), s.LineColor);
    dc->FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), s.LineColor);
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(const_cast<CFont*>(&s.BoldFont));
    dc->SetTextColor(s.StaticTextColor);
    CRect caption = CaptionBarRect();
    // Painting may come before the list has its window; -1 then draws no caption.
    int selected = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
    if (selected >= 0 && selected < kMaxPages)
        dc->DrawText(m_captions[selected], &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(const_cast<CFont*>(&s.NormalFont));
    CRect client;
    GetClientRect(&client);
    // A strip 20 high, 10 above the bottom bar: a client height of 420 and a bar of 40 give 350 to
    // 370.
    CRect hint(client.left + 10, client.bottom - 10 - 20 - GetBottomBarHeight(), client.right - 160,
               client.bottom - 10 - GetBottomBarHeight());
    dc->DrawText(u"（友情提示：设置完成后，请按“确定”按钮才会生效！）", &hint, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Puts back the font selected before BoldFont, so no shared skin font stays selected in the
    // device context.
    dc->SelectObject(old);
}

void CDialogSettings::OnDestroy()
{
    // The pages are members and outlive their windows, so the windows are destroyed here and the
    // objects go with the dialog.
    for (CSettingsPage*& page : m_pages)
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
    CDialogPopup::OnDestroy();
}
