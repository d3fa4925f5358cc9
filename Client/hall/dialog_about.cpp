/*
 * Fills and paints the about box. OnInitDialog loads the banner and takes the texts from the
 * global data and the language table, OnPaintBackground draws the banner where the hidden picture
 * control stands, and a click on the link opens the home page. The banner bitmap belongs to the
 * dialog from loading until the destructor.
 */
#include "dialog_about.h"

#include "global_data.h"
#include "language_table.h"
#include "paths.h"
#include "picture_blit.h"
#include "skin_manager.h"
#include "web_links.h"

namespace {

// The same height as the picture control in the template, whose place the banner takes.
constexpr int kBannerHeight = 53;
// A COLORREF keeps blue in the high byte: red 0x64, green 0xC8, blue 0xFE, a light blue.
constexpr COLORREF kCaptionLine = 0xFEC864;

} // namespace

// An empty table word is left out of the search, so a missing table entry does not decide whether
// the note shows.
bool AboutNoteShown(const CString& copyright, const CString& tableWord)
{
    const bool namesTable = !tableWord.IsEmpty() && copyright.Find(tableWord.GetString()) >= 0;
    return !namesTable && copyright.Find(u"Corvina") < 0;
}

IMPLEMENT_DYNAMIC(CDialogAbout, CDialogPopup)

const DialogResource CDialogAbout::kTemplate(
    {IDD_ABOUT, 380, 236, WS_POPUP, u"关于",
     {{WC_STATIC, IDC_ABOUT_PICTURE, u"", 1, 33, 378, 53},
      {WC_STATIC, IDC_ABOUT_NAME, u"", 24, 100, 332, 22},
      {WC_STATIC, IDC_ABOUT_COPYRIGHT, u"", 24, 124, 332, 22},
      {WC_STATIC, IDC_ABOUT_LINK, u"", 24, 148, 332, 22, WS_VISIBLE | SS_NOTIFY},
      {WC_STATIC, IDC_ABOUT_NOTE, u"本软件受著作权法保护，未经许可不得复制。", 24, 172, 332, 22}}});

BEGIN_MESSAGE_MAP(CDialogAbout, CDialogPopup)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
END_MESSAGE_MAP()

CDialogAbout::CDialogAbout(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkButton) {}

CDialogAbout::~CDialogAbout()
{
    if (m_hBanner)
        DeleteObject(m_hBanner);
}

void CDialogAbout::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_ABOUT_LINK, m_link); }

BOOL CDialogAbout::OnInitDialog()
{
    // Runs first because the dialog's data exchange attaches m_link to its control, and the
    // setters below need that.
    CDialogPopup::OnInitDialog();
    m_hBanner = g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Images\\about.bmp", CLR_INVALID);
    GetDlgItem(IDC_ABOUT_PICTURE)->ShowWindow(SW_HIDE); // the banner is painted in its place
    for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_COPYRIGHT, IDC_ABOUT_NOTE})
        GetDlgItem(id)->SetFont(&g_SkinManager.NormalFont);
    GetDlgItem(IDC_ABOUT_NAME)->SetWindowText(g_GlobalData.FrameName + u"  " + GetVersionText());
    GetDlgItem(IDC_ABOUT_COPYRIGHT)->SetWindowText(g_GlobalData.CopyRight);
    // Without a home page the link stays blank, and OnLinkClicked ignores a click on it.
    if (!g_GlobalData.HomePage.IsEmpty()) {
        m_link.SetBkColor(g_SkinManager.DialogColor);
        m_link.SetTextColor(0xFF0000);
        m_link.SetTextFont(&g_SkinManager.NormalFont);
        m_link.SetText(g_LanguageTable.GetString(u"STRINGS", u"IDS_WEBSITE") + g_GlobalData.HomePage);
    }
    GetDlgItem(IDC_ABOUT_NOTE)->ShowWindow(
        AboutNoteShown(g_GlobalData.CopyRight, g_LanguageTable.GetString(u"STRINGS", u"IDS_CORVINA")) ? SW_SHOW : SW_HIDE);
    g_LanguageTable.LocalizeDialog(this, IDD_ABOUT);
    SetTitleText(CString(u"关于") + g_GlobalData.FrameName);
    SetWindowText(GetTitleText());
    LayoutControls();
    return TRUE;
}

void CDialogAbout::LayoutControls() { CDialogPopup::LayoutControls(); }

void CDialogAbout::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect client;
    GetClientRect(&client);
    const int top = GetCaptionHeight();
    if (m_hBanner) {
        CDC source;
        source.CreateCompatibleDC(dc);
        HGDIOBJ old = source.SelectObject(m_hBanner);
        const BITMAP bm = PictureSize(m_hBanner);
        // The whole picture is scaled to the strip whatever its own size: a client 380 wide gives
        // a banner 378 by 53, one pixel in from each side.
        dc->StretchBlt(1, top + 1, client.Width() - 2, kBannerHeight, &source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        // The bitmap must leave the DC again, as GDI does not delete one that is still selected.
        source.SelectObject(old);
    }
    dc->FillSolidRect(1, top, client.Width() - 2, 1, kCaptionLine);
}

LRESULT CDialogAbout::OnLinkClicked(WPARAM, LPARAM)
{
    if (!g_GlobalData.HomePage.IsEmpty())
        OpenUrl(nullptr, g_GlobalData.HomePage, SW_SHOWNORMAL);
    return 0;
}
