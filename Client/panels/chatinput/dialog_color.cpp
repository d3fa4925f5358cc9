/*
 * Tints the client while the user is still choosing: the strip's hue, the slider's saturation and
 * a fixed lightness become one colour that goes straight into the skin manager. A slider move or a
 * hue pick runs Apply, the default button runs OnDefaultColor, and both finish in
 * AfterThemeChange, which has the main window reload before the dialog recolours itself. Because
 * changes act at once and not on OK, m_crColor follows the colour now in force, for the opener to
 * read. Without a main window that implements ISkinReloadHost, no theme change is made.
 */
#include "dialog_color.h"

#include "cwinapp.h"
#include "format_text.h"
#include "language_table.h"
#include "popup_layout.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "tray_functions.h"

namespace {

constexpr int kStripWidth = 255, kStripHeight = 24;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Null both when there is no main window and when it does not implement the interface; callers
// treat the two alike.
ISkinReloadHost* MainWindow()
{
    return dynamic_cast<ISkinReloadHost*>(AfxGetMainWnd());
}

// An empty answer from the language table gives way to the built-in words, so a missing key does
// not leave a control blank.
CString Text(const char16_t* key, const char16_t* fallback)
{
    const CString text = g_LanguageTable.GetString(u"STRINGS", key);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace

const DialogResource CDialogColor::kTemplate(
    {IDD_COLOR, 300, 190, WS_POPUP, u"选择颜色",
     {{WC_STATIC, IDC_COLOR_HUE, u"", 22, 44, kStripWidth, kStripHeight, WS_CHILD | WS_VISIBLE | SS_NOTIFY},
      {WC_STATIC, IDC_COLOR_LABEL, u"鲜艳度：", 22, 88, 60, 20},
      {WC_STATIC, IDC_COLOR_VALUE, u"", 242, 88, 36, 20},
      {WC_BUTTON, IDC_COLOR_DEFAULT, u"默认颜色", 0, 0, 70, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogColor, CDialogPopup)
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HUE_PICKED, OnHuePicked)
    ON_MESSAGE(WM_SHOW_COLOR_TIP, OnShowColorTip)
    ON_BN_CLICKED(IDC_COLOR_DEFAULT, OnDefaultColor)
END_MESSAGE_MAP()

CDialogColor::CDialogColor(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkButton) {}

CDialogColor::~CDialogColor()
{
    if (m_hCaptionPicture)
        DeleteObject(m_hCaptionPicture);
}

void CDialogColor::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_COLOR_HUE, m_hue);
    DDX_Control(dx, IDC_COLOR_LABEL, m_label);
    DDX_Control(dx, IDC_COLOR_VALUE, m_value);
    DDX_Control(dx, IDC_COLOR_DEFAULT, m_default);
}

BOOL CDialogColor::OnInitDialog()
{
    // Runs first because the members used below need their controls, which DoDataExchange binds.
    CDialogPopup::OnInitDialog();
    SetTitleText(Text(u"IDS_COLOR_SELECT_TITLE", u"选择颜色"));
    m_label.SetText(Text(u"IDS_COLOR_STATIC_NAME", u"鲜艳度："));
    m_default.SetWindowText(Text(u"IDS_COLOR_DEFAULT", u"默认颜色"));
    OkButton().SetWindowText(Text(u"IDS_BUTTON_OK", u"确定"));
    for (CZWStatic* text : {&m_label, &m_value}) {
        text->SetBkColor(g_SkinManager.DialogColor);
        text->SetTextColor(g_SkinManager.ItemTextColor);
    }
    m_hue.SetHue(g_SkinManager.m_byHue);
    m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(84, 86, 236, 110), this, IDC_COLOR_SLIDER);
    // The range has to come before the position: a trackbar starts with 0 to 100 and clamps to its
    // range, so a saturation of 200 set first would end up as 100.
    m_slider.SetRange(0, 255);
    m_slider.SetPos(g_SkinManager.m_bySaturation);
    ShowValue(g_SkinManager.m_bySaturation);
    m_crColor = g_SkinManager.ThemeColor;
    m_hCaptionPicture = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"color.bmp", kNoTint);
    // Posted and not called, so the tip is placed from the message loop after initialisation has
    // returned.
    PostMessage(WM_SHOW_COLOR_TIP);
    return TRUE;
}

void CDialogColor::LayoutControls()
{
    CDialogPopup::LayoutControls();
    CRect client;
    GetClientRect(&client);
    popup_layout::PlaceButtonsBottomRight(client, {&OkButton(), &m_default});
}

void CDialogColor::ShowValue(int value)
{
    m_value.SetText(CString(FormatText(u"%d", value)));
}

LRESULT CDialogColor::OnShowColorTip(WPARAM, LPARAM)
{
    CRect strip;
    m_hue.GetWindowRect(&strip);
    // Screen coordinates, a third of the way across and half way down: a strip 255 wide whose left
    // edge is at 100 gives x = 100 + 85 = 185.
    ShowTrayText(u"请点这里选择您喜欢的颜色", strip.left + strip.Width() / 3, strip.top + strip.Height() / 2);
    return 1;
}

bool CDialogColor::Apply()
{
    // Tested before the skin manager is touched, so the theme cannot change while no window is
    // there to take it over.
    if (!MainWindow())
        return false;
    m_crColor = CSkinManager::HslToColor(m_hue.GetHue(), m_slider.GetPos(), kLightness);
    g_SkinManager.SetThemeColor(m_crColor);
    AfterThemeChange();
    return true;
}

void CDialogColor::AfterThemeChange()
{
    // The callers have already set the new theme, so the windows read the new colours while they
    // reload.
    if (ISkinReloadHost* main = MainWindow())
        main->ReloadSkin();
    // These colours are copies taken from the skin manager, not references to it, so they have to
    // be fetched again after each theme change.
    m_crBackground = g_SkinManager.FrameBackColor;
    for (CZWStatic* text : {&m_label, &m_value})
        text->SetBkColor(g_SkinManager.DialogColor);
    for (CZWDlgBtn* button : {&OkButton(), &m_default})
        button->UseSkinBitmap(1);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Makes the slider redraw itself on the new background. It is hidden, moved down one pixel and
// back, then shown, since a move to the place it already has would change nothing. The rectangle
// is first turned into client coordinates, which MoveWindow expects for a child.
void CDialogColor::RepaintSlider()
{
    CRect at;
    m_slider.GetWindowRect(&at);
    ScreenToClient(&at);
    m_slider.ShowWindow(SW_HIDE);
    m_slider.MoveWindow(at.left, at.top + 1, at.Width(), at.Height());
    m_slider.MoveWindow(&at);
    m_slider.ShowWindow(SW_SHOW);
}

void CDialogColor::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The framework passes the slider as a CScrollBar pointer, so the handles are compared; the
    // pointer is null for a scroll bar of the window itself.
    if (bar && bar->m_hWnd == m_slider.m_hWnd) {
        // Shown before Apply, so the number follows the slider even when no theme can be set.
        ShowValue(m_slider.GetPos());
        Apply();
    }
    CDialogPopup::OnHScroll(code, pos, bar);
}

LRESULT CDialogColor::OnHuePicked(WPARAM, LPARAM hue)
{
    m_hue.SetHue(static_cast<int>(hue));
    if (Apply())
        RepaintSlider();
    return 0;
}

void CDialogColor::OnDefaultColor()
{
    if (!MainWindow())
        return;
    // The strip and the slider stay where they are, so the next slider move tints again from the
    // hue last picked.
    g_SkinManager.SetDefaultTheme();
    m_crColor = g_SkinManager.ThemeColor;
    AfterThemeChange();
    RepaintSlider();
}

void CDialogColor::OnDestroy()
{
    ShowTrayText(u"", 0, 0);
    CDialogPopup::OnDestroy();
}

void CDialogColor::DrawCaptionText(CDC* dc, int x, int y)
{
    int textX = x;
    if (m_hCaptionPicture) {
        BITMAP bm{};
        ::GetObjectW(m_hCaptionPicture, sizeof bm, &bm);
        DrawStripRow(dc, x, y, m_hCaptionPicture, 1, 0, kSkinKey);
        // The title starts 5 pixels right of the picture: x = 10 and a picture 16 wide put it at
        // 31. If the picture did not load, the title stays at x.
        textX += bm.bmWidth + 5;
    }
    CDialogPopup::DrawCaptionText(dc, textX, y);
}
