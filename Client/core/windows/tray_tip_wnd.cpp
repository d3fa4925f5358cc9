/*
 * Shows a popup whose outline, button places and text area all follow from m_nCommand: non-zero
 * puts the tail at the bottom, zero at the top. ShowTip and ShowPlainTip set it first, then the
 * text is stored, cut and measured, the window is sized and shaped, and the hide timer starts. The
 * pointer stops that timer on arrival and starts a shorter one on leaving. Closing only hides the
 * window, so it can be shown again.
 */
#include "tray_tip_wnd.h"

#include "cwinapp.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "language_table.h"
#include "main_tray_host.h"
#include "memory_dc.h"
#include "polygon_region.h"
#include "program_resources.h"
#include "skin_manager.h"
#include "zw_tray_icon.h"

#include <algorithm>

namespace {

constexpr UINT IDI_TRAY_TIP_INFO = 216, IDB_TRAY_TIP_CLOSE = 236;
constexpr const char16_t* kClassName = u"OstrelTrayTip";

const ResourceFileRegistration kInfoIcon(ResourceKind::Icon, IDI_TRAY_TIP_INFO,
                                         u"Skins\\CorvixClient\\Main\\tray_tip_info.png");
const ResourceFileRegistration kCloseButton(ResourceKind::Bitmap, IDB_TRAY_TIP_CLOSE,
                                            u"Skins\\CorvixClient\\Main\\tray_tip_close.bmp");

bool RegisterTipClass()
{
    // Registering a name twice fails, so a class that is already there counts as success.
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    WNDCLASSW c{};
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

// The body and the tail of a tip of the size: with a command the 15-pixel
// strip of the tail is at the bottom, else at the top.
void BuildShape(const CRect& rc, bool command, CRgn& body, CRgn& tail)
{
    // The regions are reused from tip to tip, and a region object must be empty before it can take
    // a new handle.
    body.DeleteObject();
    tail.DeleteObject();
    POINT points[3];
    // The tail's base lies 20 pixels from the edge but the strip is only 15, so the tail overlaps
    // the body by 5 and the union is one piece. At a height of 85 with a command, the body ends at
    // 70 and the tail runs from 65 to 85.
    if (command) {
        body.CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom - CTrayTipWnd::kStrip, 8, 8);
        points[0] = {rc.right - 30, rc.bottom - 20};
        points[1] = {rc.right - 10, rc.bottom - 20};
        points[2] = {rc.right - 10, rc.bottom};
    } else {
        body.CreateRoundRectRgn(rc.left, rc.top + CTrayTipWnd::kStrip, rc.right, rc.bottom, 8, 8);
        points[0] = {rc.left + 30, rc.top + 20};
        points[1] = {rc.left + 10, rc.top + 20};
        points[2] = {rc.left + 10, rc.top};
    }
    tail.Attach(CreatePolygonRgn(points, 3, ALTERNATE));
}

} // namespace

BEGIN_MESSAGE_MAP(CTrayTipWnd, CHoverTrackWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_TRAY_TIP_COMMAND, OnCommandButton)
    ON_BN_CLICKED(IDC_TRAY_TIP_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

CTrayTipWnd::CTrayTipWnd() = default;

CTrayTipWnd::~CTrayTipWnd()
{
    // The window is destroyed here, while the buttons and regions its messages use still exist.
    if (m_hWnd)
        DestroyWindow();
    if (m_hInfoIcon)
        DestroyIcon(m_hInfoIcon);
}

BOOL CTrayTipWnd::Create()
{
    if (!RegisterTipClass())
        return FALSE;
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr);
}

int CTrayTipWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (Default() == -1)
        return -1;
    m_hInfoIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_TRAY_TIP_INFO));
    CRect rc;
    GetClientRect(&rc);
    m_close.Create(u"", WS_CHILD | WS_VISIBLE, CRect(rc.right - 4 - 16, 4, rc.right - 4, 20), this, IDC_TRAY_TIP_CLOSE);
    m_close.SetBitmapResource(IDB_TRAY_TIP_CLOSE, 0xFF00FF, 4);
    // Created without WS_VISIBLE: ShowTip shows it for the two commands that have a label.
    m_command.Create(u"", WS_CHILD, CRect(rc.right - 5 - 50, rc.bottom - 5 - 16, rc.right - 5, rc.bottom - 5), this,
                     IDC_TRAY_TIP_COMMAND);
    ApplyThemeColor();
    return 0;
}

void CTrayTipWnd::ApplyThemeColor()
{
    m_close.SetBkColor(g_SkinManager.PanelColor);
    m_command.SetBkColor(g_SkinManager.PanelColor);
    if (m_hWnd)
        Invalidate();
}

int CTrayTipWnd::ShowTip(const CString& text, UINT command)
{
    // Set before the tip is shown, because UpdateShape and OnPaint read it. A non-zero command
    // other than the two known ones gets no button but still has its tail at the bottom.
    m_nCommand = command;
    CString label = command == ID_MAIN_UPDATE    ? g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_UPDATE")
                  : command == ID_MAIN_SETTING ? g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_SETTING")
                                               : CString();
    if (m_command.m_hWnd) {
        m_command.SetWindowText(label);
        m_command.ShowWindow(command == ID_MAIN_UPDATE || command == ID_MAIN_SETTING ? SW_SHOW : SW_HIDE);
    }
    return ShowAtTray(text);
}

int CTrayTipWnd::ShowPlainTip(const CString& text, int x, int y)
{
    m_nCommand = 0;
    if (m_command.m_hWnd)
        m_command.ShowWindow(SW_HIDE);
    return ShowAt(text, x, y);
}

void CTrayTipWnd::Prepare(const CString& text)
{
    // The old tip's timer must not hide the new one.
    StopHideTimer();
    m_strTitle = g_LanguageTable.GetString(u"STRINGS", u"IDS_TIP_TITLE");
    m_strBody = text;
}

CString CTrayTipWnd::FitBody(CDC* dc, const CString& text)
{
    CString body = text;
    CDCSelector font(dc, &g_SkinManager.NormalFont);
    // Each pass drops five characters and adds three dots, so the text gets two shorter: 20
    // characters become 18. The 40 pixels stand for the space left of the body text, which leaves
    // 310 for the text itself. The length check ends the loop even if the dots alone are too wide.
    while (dc->GetTextExtent(body).cx + 40 > kMaxWidth && body.GetLength() > 3)
        body = body.Left(std::max(0, body.GetLength() - 5)) + u"...";
    return body;
}

CRect CTrayTipWnd::TrayRect(const RECT& workArea, int textWidth, const POINT* iconPos)
{
    // For a work area ending at (1920, 1040) and a text 200 wide, the tip spans x 1670 to 1920 and
    // y 955 to 1040. An icon at x 1800 shifts it by 1800 - 1920 + 10 = -110, so it ends at 1810.
    CRect rc(workArea.right - textWidth - 50, workArea.bottom - kHeight, workArea.right, workArea.bottom);
    if (iconPos)
        rc.OffsetRect(iconPos->x - workArea.right + 10, 0);
    return rc;
}

int CTrayTipWnd::FitAndMeasureBody()
{
    CClientDC dc(this);
    m_strBody = FitBody(&dc, m_strBody);
    CDCSelector font(dc, &g_SkinManager.NormalFont);
    return dc.GetTextExtent(m_strBody).cx;
}

int CTrayTipWnd::ShowAtTray(const CString& text)
{
    Prepare(text);
    // The title and body are stored even when tips are off or the window is not yet created; only
    // the showing is skipped.
    if (!g_GlobalData.PopTipMsg || !m_hWnd)
        return 0;
    // Measured after the cut, so the window fits the shortened text.
    int width = FitAndMeasureBody();
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    POINT icon{};
    IMainTrayHost* host = GetMainTrayHost();
    bool known = host && host->GetTrayIcon() && host->GetTrayIcon()->GetIconPos(&icon);
    return ShowInRect(TrayRect(workArea, width, known ? &icon : nullptr));
}

int CTrayTipWnd::ShowAt(const CString& text, int x, int y)
{
    Prepare(text);
    if (!g_GlobalData.PopTipMsg || !m_hWnd)
        return 0;
    int width = FitAndMeasureBody();
    // The 50 extra pixels are the 40 left of the text, where the icon is drawn, and 10 to its
    // right.
    return ShowInRect(CRect(x, y, x + width + 50, y + kHeight));
}

int CTrayTipWnd::ShowInRect(CRect rect)
{
    // The size comes first because UpdateShape works from the client rectangle. Neither this call
    // nor ShowWindow activates the tip, so the user's window keeps the focus.
    SetWindowPos(&wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    UpdateShape();
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    ShowWindow(SW_SHOWNOACTIVATE);
    m_nHideTimer = SetTimer(kHideTimer, kShowMs);
    Invalidate();
    return 1;
}

void CTrayTipWnd::UpdateShape()
{
    CRect rc;
    GetClientRect(&rc);
    bool command = m_nCommand != 0;
    BuildShape(rc, command, m_body, m_tail);
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    shape.CombineRgn(&m_body, &m_tail, RGN_OR);
    // The system owns the region once it is set, so it is detached from the local object. m_body
    // and m_tail stay with the class, and OnPaint builds the border from them.
    SetWindowRgn(static_cast<HRGN>(shape.Detach()), TRUE);
    // The close button sits 2 pixels below the body's top, which a plain tip has 15 pixels lower.
    m_close.SetWindowPos(nullptr, rc.right - 20, command ? rc.top + 2 : rc.top + 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_command.SetWindowPos(nullptr, rc.right - 55, command ? rc.bottom - 38 : rc.bottom - 13, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
}

void CTrayTipWnd::StopHideTimer()
{
    if (m_nHideTimer)
        KillTimer(m_nHideTimer);
    m_nHideTimer = 0;
}

void CTrayTipWnd::HideTip()
{
    StopHideTimer();
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void CTrayTipWnd::OnPaint()
{
    // Constructed before any return, since it is what validates the window; without it WM_PAINT
    // would keep coming.
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC dc;
    if (!dc.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    dc.FillSolidRect(&rc, g_SkinManager.PanelColor);
    if (m_body.m_hObject && m_tail.m_hObject) {
        CRgn shape;
        shape.CreateRectRgn(0, 0, 0, 0);
        shape.CombineRgn(&m_body, &m_tail, RGN_OR);
        CBrush border(g_SkinManager.GreyBorderColor);
        dc.FrameRgn(&shape, &border, 1, 1);
    }
    // The same strip that BuildShape left to the tail is taken off here, so texts and icon stay
    // inside the body.
    CRect body = rc;
    if (m_nCommand)
        body.bottom -= kStrip;
    else
        body.top += kStrip;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_SkinManager.ItemTextColor);
    CDCSaver saved(dc);
    dc.SelectObject(&g_SkinManager.BoldFont);
    CRect title(body.left + 8, body.top, body.right - 24, body.top + 25);
    dc.DrawText(m_strTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (m_hInfoIcon)
        dc.DrawIcon(body.left + 5, body.top + 18, m_hInfoIcon);
    dc.SelectObject(&g_SkinManager.NormalFont);
    CRect text(body.left + 40, body.top + 25, body.right, body.bottom - 25);
    dc.DrawText(m_strBody, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
}

// OnPaint covers the whole client area from a memory bitmap, so erasing first would only flicker.
BOOL CTrayTipWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTrayTipWnd::OnTimer(UINT_PTR id)
{
    if (id == kHideTimer)
        HideTip();
    else
        Default();
}

void CTrayTipWnd::OnClose() { HideTip(); }

void CTrayTipWnd::OnCommandButton()
{
    if (CWnd* main = AfxGetMainWnd(); main && IsWindow(main->m_hWnd)) {
        // The settings request is posted, so the tip hides without waiting for it. Other commands
        // are sent and are handled before the tip hides.
        if (m_nCommand == ID_MAIN_SETTING)
            main->PostMessage(WM_SHOW_SETTINGS, 1, 1);
        else
            main->SendMessage(WM_COMMAND, m_nCommand);
    }
    HideTip();
}

void CTrayTipWnd::OnCloseButton() { HideTip(); }

// While the pointer is over the tip no hide timer runs; OnPointerLeft starts a new one.
void CTrayTipWnd::OnPointerArrived(UINT, CPoint) { StopHideTimer(); }

void CTrayTipWnd::OnPointerLeft() { m_nHideTimer = SetTimer(kHideTimer, kAfterLeaveMs); }
