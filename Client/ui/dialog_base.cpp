#include "dialog_base.h"

#include "dialog_template.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {

struct Zone {
    LPCWSTR cursor;
    UINT command;
};

// Border zones 1 to 8: their cursor and the sizing command a press sends.
const Zone kZones[9] = {{nullptr, 0},
                        {IDC_SIZEWE, SC_SIZE + WMSZ_LEFT},
                        {IDC_SIZEWE, SC_SIZE + WMSZ_RIGHT},
                        {IDC_SIZENS, SC_SIZE + WMSZ_TOP},
                        {IDC_SIZENS, SC_SIZE + WMSZ_BOTTOM},
                        {IDC_SIZENWSE, SC_SIZE + WMSZ_TOPLEFT},
                        {IDC_SIZENESW, SC_SIZE + WMSZ_BOTTOMLEFT},
                        {IDC_SIZENESW, SC_SIZE + WMSZ_TOPRIGHT},
                        {IDC_SIZENWSE, SC_SIZE + WMSZ_BOTTOMRIGHT}};

BITMAP SizeOf(HBITMAP b)
{
    BITMAP bm{};
    GetObjectW(b, sizeof bm, &bm);
    return bm;
}

// Draws state row `state` of a four-row caption-button picture at (x, y).
void DrawStateRow(HDC dest, int x, int y, HBITMAP picture, int state)
{
    BITMAP bm = SizeOf(picture);
    if (!picture || bm.bmWidth <= 0 || bm.bmHeight < 4)
        return;
    HDC src = CreateCompatibleDC(dest);
    HGDIOBJ old = SelectObject(src, picture);
    int rowHeight = bm.bmHeight / 4;
    TransparentBlit(dest, x, y, bm.bmWidth, rowHeight, src, 0, state * rowHeight, bm.bmWidth, rowHeight, kSkinKey);
    SelectObject(src, old);
    DeleteDC(src);
}

// Draws a picture at its own size, or tiles it over an area.
void Blit(HDC dest, int x, int y, HBITMAP picture)
{
    BITMAP bm = SizeOf(picture);
    if (!picture)
        return;
    HDC src = CreateCompatibleDC(dest);
    HGDIOBJ old = SelectObject(src, picture);
    BitBlt(dest, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}

void Tile(HDC dest, int x, int y, int width, int height, HBITMAP picture)
{
    BITMAP bm = SizeOf(picture);
    if (!picture)
        return;
    HDC src = CreateCompatibleDC(dest);
    HGDIOBJ old = SelectObject(src, picture);
    TileBlit(dest, x, y, width, height, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}

} // namespace

IMPLEMENT_DYNAMIC(CDialogBase, CDialog)

BEGIN_MESSAGE_MAP(CDialogBase, CDialog)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_INITMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogBase::CDialogBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { CreateCaptionFont(); }

CDialogBase::CDialogBase(const DialogResource& resource, CWnd* parent) : CDialog(resource, parent)
{
    CreateCaptionFont();
    if (const DialogTemplate* t = GetTemplate(); t && t->caption)
        m_strTitle = t->caption;
}

void CDialogBase::CreateCaptionFont()
{
    LOGFONTW lf{};
    lf.lfHeight = 15;
    lf.lfWeight = FW_BOLD;
    WideCopy(lf.lfFaceName, LF_FACESIZE, u"Arial");
    m_captionFont.CreateFontIndirect(&lf);
}

CDialogBase::~CDialogBase() = default;

void CDialogBase::SetMainFrameStyle(BOOL on)
{
    const CSkinManager& s = g_SkinManager;
    if (on) {
        m_bMainFrame = TRUE;
        m_nTitleBarHeight = s.m_nTitleBarHeight;
        m_nLeftBorder = s.m_nLeftBorder, m_nRightBorder = s.m_nRightBorder, m_nBottomBorder = s.m_nBottomBorder;
        return;
    }
    m_bMainFrame = FALSE;
    m_nCaptionHeight = 27;
    m_nTitleBarHeight = 27;
    m_nCloseMargin = 7;
    m_nCaptionButtonTop = 0;
    m_nBottomBandHeight = 0;
    m_nLeftBorder = m_nRightBorder = m_nBottomBorder = 4;
}

void CDialogBase::SetResizableStyle(BOOL on)
{
    m_bResizable = on;
    if (!on)
        return;
    m_nCaptionHeight = 27;
    m_nTitleBarHeight = 27;
    m_nCloseMargin = 7;
    m_nCaptionButtonTop = 0;
    m_nBottomBandHeight = 0;
    m_nLeftBorder = m_nRightBorder = m_nBottomBorder = 4;
    m_nMinTrackWidth = 320, m_nMinTrackHeight = 270;
}

int CDialogBase::GetCaptionButtonState(int button) const
{
    const int states[5] = {0, m_nCloseState, m_nMaxState, m_nMinState, m_nMenuState};
    return button >= 1 && button <= 4 ? states[button] : 0;
}

// The frame is drawn by the window itself: no system caption or border.
BOOL CDialogBase::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME);
    return CDialog::PreCreateWindow(cs);
}

int CDialogBase::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    if (m_bMainFrame || m_bResizable)
        ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    if (m_tooltip.Create(this))
        m_tooltip.SetMaxTipWidth(100);
    OnFrameCreated();
    return 0;
}

BOOL CDialogBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CDialogBase::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
        dc.DrawIcon((rc.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2, (rc.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2,
                    g_SkinManager.m_hFrameIcon);
        return;
    }
    CMemoryDC mem;
    if (!mem.Create(&dc, rc.Width(), rc.Height(), TRUE))
        return;
    DrawFrame(&mem, rc.left, rc.top, rc.right, rc.bottom);
    if (m_nPaintMode == 1) {
        CPen pen(PS_SOLID, 1, 0xF5DAB5);
        CPen* old = mem.SelectObject(&pen);
        mem.MoveTo(316, 125);
        mem.LineTo(316, 255);
        mem.SelectObject(old);
    }
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

void CDialogBase::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    const CSkinManager& s = g_SkinManager;
    HDC h = dc->m_hDC;
    const int width = right - left;
    dc->FillSolidRect(left + m_nLeftBorder, m_nTitleBarHeight, width - m_nLeftBorder - m_nRightBorder,
                      bottom - m_nBottomBorder - m_nTitleBarHeight, m_crBackground);
    DrawCaptionBar(h, 0, 0, width, m_nTitleBarHeight);

    HBITMAP leftBorder = m_bMainFrame ? s.m_hMainLeft : s.m_hDlgLeft;
    HBITMAP rightBorder = m_bMainFrame ? s.m_hMainRight : s.m_hDlgRight;
    int sideHeight = bottom - m_nBottomBorder - m_nTitleBarHeight;
    auto side = [&](HBITMAP picture, int x, int w) {
        if (picture) {
            BITMAP bm = SizeOf(picture);
            HDC src = CreateCompatibleDC(h);
            HGDIOBJ old = SelectObject(src, picture);
            TileBlit(h, x, m_nTitleBarHeight, w, sideHeight, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            SelectObject(src, old);
            DeleteDC(src);
        } else if (m_bMainFrame) {
            dc->FillSolidRect(x, m_nTitleBarHeight, w, sideHeight, m_crBackground);
        }
    };
    side(leftBorder, 0, m_nLeftBorder);
    side(rightBorder, width - m_nRightBorder, m_nRightBorder);

    HBITMAP bl = m_bMainFrame ? s.m_hMainBottomLeft : s.m_hDlgBottomLeft;
    HBITMAP bm = m_bMainFrame ? s.m_hMainBottomMid : s.m_hDlgBottomMid;
    HBITMAP br = m_bMainFrame ? s.m_hMainBottomRight : s.m_hDlgBottomRight;
    BITMAP l = SizeOf(bl), m = SizeOf(bm), r = SizeOf(br);
    // Caps and middle stand on the bottom edge.
    Tile(h, l.bmWidth, bottom - m.bmHeight, width - l.bmWidth - r.bmWidth, m.bmHeight, bm);
    Blit(h, 0, bottom - l.bmHeight, bl);
    Blit(h, width - r.bmWidth, bottom - r.bmHeight, br);

    OnPaintBackground(dc);
    DrawButton(h, 1, m_nCloseState);
    if (m_bMainFrame || m_bResizable) {
        DrawButton(h, 2, m_nMaxState);
        DrawButton(h, 3, m_nMinState);
        DrawButton(h, 4, m_nMenuState);
    }
    DrawCaptionText(dc, m_nLeftBorder, 5);
}

void CDialogBase::DrawButton(HDC dc, int button, int state)
{
    CRect r;
    switch (button) {
    case 1: GetCloseButtonRect(&r), DrawCloseButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 2: GetMaxButtonRect(&r), DrawMaxButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 3: GetMinButtonRect(&r), DrawMinButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    case 4: GetMenuButtonRect(&r), DrawMenuButton(dc, r.left, r.top, r.right, r.bottom, state); break;
    }
}

void CDialogBase::DrawCaptionBar(HDC dc, int x, int y, int right, int)
{
    const CSkinManager& s = g_SkinManager;
    HBITMAP l = m_bMainFrame ? s.m_hMainTopLeft : s.m_hDlgTopLeft;
    HBITMAP m = m_bMainFrame ? s.m_hMainTopMid : s.m_hDlgTopMid;
    HBITMAP r = m_bMainFrame ? s.m_hMainTopRight : s.m_hDlgTopRight;
    BITMAP lb = SizeOf(l), mb = SizeOf(m), rb = SizeOf(r);
    Blit(dc, x, y, l);
    Blit(dc, right - rb.bmWidth, y, r);
    Tile(dc, x + lb.bmWidth, y, right - x - lb.bmWidth - rb.bmWidth, mb.bmHeight, m);
}

void CDialogBase::DrawCaptionText(CDC* dc, int x, int y)
{
    if (g_SkinManager.m_hFrameIcon && m_bMainFrame) {
        DrawIconEx(dc->m_hDC, x, y, g_SkinManager.m_hFrameIcon, 16, 16, 0, nullptr, DI_NORMAL);
        x += 18;
    }
    if (m_strTitle.IsEmpty())
        return;
    CFont* old = dc->SelectObject(&m_captionFont);
    int mode = dc->SetBkMode(TRANSPARENT);
    COLORREF color = dc->SetTextColor(g_SkinManager.CaptionTextColor);
    CRect r(x, 2, 700, 24);
    dc->DrawText(m_strTitle, &r, DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CDialogBase::DrawTitleText(CDC* dc, int left, int top, int right, int bottom)
{
    if (m_strTitle2.IsEmpty())
        return;
    CFont* old = dc->SelectObject(&m_captionFont);
    int mode = dc->SetBkMode(TRANSPARENT);
    COLORREF color = dc->SetTextColor(g_SkinManager.CaptionTextColor);
    CRect r(left, top, right - 10, bottom + 2);
    dc->DrawText(m_strTitle2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CDialogBase::DrawCloseButton(HDC dc, int left, int top, int, int, int state)
{
    bool large = m_bMainFrame || m_bResizable;
    DrawStateRow(dc, left, top, large ? g_SkinManager.m_hCloseButton : g_SkinManager.m_hPopupCloseButton, state);
}

void CDialogBase::DrawMaxButton(HDC dc, int left, int top, int, int, int state)
{
    DrawStateRow(dc, left, top, IsZoomed() ? g_SkinManager.m_hRestoreButton : g_SkinManager.m_hMaxButton, state);
}

void CDialogBase::DrawMinButton(HDC dc, int left, int top, int, int, int state)
{
    DrawStateRow(dc, left, top, g_SkinManager.m_hMinButton, state);
}

void CDialogBase::DrawMenuButton(HDC dc, int left, int top, int, int, int state)
{
    if (m_bMainFrame)
        DrawStateRow(dc, left, top, g_SkinManager.m_hMenuButton, state);
}

int CDialogBase::GetCloseButtonRect(RECT* rect)
{
    CRect w;
    GetWindowRect(&w);
    const CSkinManager& s = g_SkinManager;
    bool large = m_bMainFrame || m_bResizable;
    int width = large ? s.m_nCloseButtonWidth : s.m_nPopupCloseWidth;
    int height = large ? s.m_nCloseButtonHeight : s.m_nPopupCloseHeight;
    rect->right = w.Width() - m_nCloseMargin;
    rect->left = rect->right - width;
    rect->top = m_nCaptionButtonTop;
    rect->bottom = rect->top + height;
    return rect->left;
}

int CDialogBase::GetMaxButtonRect(RECT* rect)
{
    GetCloseButtonRect(rect);
    rect->right = rect->left;
    rect->left = rect->right - g_SkinManager.m_nMaxButtonWidth;
    return rect->left;
}

int CDialogBase::GetMinButtonRect(RECT* rect)
{
    GetMaxButtonRect(rect);
    rect->right = rect->left;
    rect->left = rect->right - g_SkinManager.m_nMinButtonWidth;
    return rect->left;
}

int CDialogBase::GetMenuButtonRect(RECT* rect)
{
    GetMinButtonRect(rect);
    rect->right = rect->left - 2;
    rect->left = rect->right - g_SkinManager.m_nMenuButtonWidth;
    rect->bottom = rect->top + g_SkinManager.m_nMenuButtonHeight;
    return rect->left;
}

int CDialogBase::HitTestCaptionButton(int x, int y)
{
    CPoint p(x, y);
    CRect r;
    GetCloseButtonRect(&r);
    if (r.PtInRect(p))
        return 1;
    if (!m_bMainFrame && !m_bResizable)
        return 0;
    GetMaxButtonRect(&r);
    if (r.PtInRect(p))
        return 2;
    GetMinButtonRect(&r);
    if (r.PtInRect(p))
        return 3;
    if (m_bMainFrame) {
        GetMenuButtonRect(&r);
        if (r.PtInRect(p))
            return 4;
    }
    return 0;
}

void CDialogBase::UpdateWindowRegion()
{
    CRect rc;
    GetClientRect(&rc);
    SetWindowRgn(CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, 6, 6), TRUE);
}

int CDialogBase::HitTestBorderZone(CPoint p) const
{
    CRect rc;
    GetClientRect(&rc);
    int w = rc.Width(), h = rc.Height();
    const CRect zones[9] = {{},
                            {0, 5, 3, h - 5},
                            {w - 3, 5, w, h - 5},
                            {5, 0, w - 5, 3},
                            {5, h - 3, w - 5, h},
                            {0, 0, 5, 5},
                            {0, h - 5, 5, h},
                            {w - 5, 0, w, 5},
                            {w - 5, h - 5, w, h}};
    for (int z = 1; z <= 8; ++z)
        if (zones[z].PtInRect(p))
            return z;
    return 0;
}

BOOL CDialogBase::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDialogBase::SetCaptionButtonState(int button, int state)
{
    if (state == 0) {
        if (m_nPressedButton == 0)
            ReleaseCapture();
        m_nHotButton = 0;
        if (m_tooltip.m_hWnd) {
            m_tooltip.DelTool(this, 1);
            m_tooltip.Activate(FALSE);
        }
    } else if (state == 1) {
        SetCapture();
        m_nHotButton = button;
        const CString* tips[5] = {nullptr, &m_strCloseTip, IsZoomed() ? &m_strRestoreTip : &m_strMaximizeTip,
                                  &m_strMinimizeTip, &m_strMenuTip};
        if (m_tooltip.m_hWnd && button >= 1 && button <= 4) {
            m_tooltip.DelTool(this, 1);
            if (!tips[button]->IsEmpty()) {
                CRect rc;
                GetClientRect(&rc);
                m_tooltip.AddTool(this, *tips[button], &rc, 1);
                m_tooltip.Activate(TRUE);
            }
        }
    } else {
        m_nHotButton = button;
    }
    int* states[5] = {nullptr, &m_nCloseState, &m_nMaxState, &m_nMinState, &m_nMenuState};
    if (button < 1 || button > 4)
        return;
    *states[button] = state;
    // Only the caption band is painted again, and only the button is copied.
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    CMemoryDC mem;
    if (!mem.Create(&dc, rc.Width(), m_nCaptionHeight, FALSE))
        return;
    DrawCaptionBar(mem.m_hDC, 0, 0, rc.Width(), m_nTitleBarHeight);
    DrawButton(mem.m_hDC, button, state);
    CRect b;
    switch (button) {
    case 1: GetCloseButtonRect(&b); break;
    case 2: GetMaxButtonRect(&b); break;
    case 3: GetMinButtonRect(&b); break;
    default: GetMenuButtonRect(&b); break;
    }
    dc.BitBlt(b.left, b.top, b.Width(), b.Height(), &mem, b.left, b.top, SRCCOPY);
}

void CDialogBase::InvalidateCaptionBand()
{
    if (!m_bMainFrame && !m_bResizable)
        return;
    CRect w;
    GetWindowRect(&w);
    CRect band(0, 0, w.Width(), m_nCaptionHeight);
    InvalidateRect(&band, TRUE);
}

void CDialogBase::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    UpdateWindowRegion();
    OnFrameResized();
}

void CDialogBase::OnSizing(UINT side, RECT* r)
{
    if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT) {
        if (r->left > r->right - m_nMinTrackWidth)
            r->left = r->right - m_nMinTrackWidth;
    }
    if (side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT) {
        if (r->right < r->left + m_nMinTrackWidth)
            r->right = r->left + m_nMinTrackWidth;
    }
    if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT) {
        if (r->top > r->bottom - m_nMinTrackHeight)
            r->top = r->bottom - m_nMinTrackHeight;
    }
    if (side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT) {
        if (r->bottom < r->top + m_nMinTrackHeight)
            r->bottom = r->top + m_nMinTrackHeight;
    }
    CDialog::OnSizing(side, r);
}

void CDialogBase::OnMouseMove(UINT flags, CPoint point)
{
    CDialog::OnMouseMove(flags, point);
    if ((m_bMainFrame || m_bResizable) && !IsZoomed()) {
        int zone = HitTestBorderZone(point);
        if (zone) {
            m_nSizingZone = zone;
            ::SetCursor(LoadCursorW(nullptr, kZones[zone].cursor));
        } else if (m_nSizingZone) {
            m_nSizingZone = 0;
            ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        }
    }
    int h = HitTestCaptionButton(point.x, point.y);
    if (h > 0 && h == m_nHotButton)
        return;
    if (h > 0 && m_nPressedButton == 0) {
        if (m_nHotButton)
            SetCaptionButtonState(m_nHotButton, 0);
        SetCaptionButtonState(h, 1);
    } else if (h > 0 && h == m_nPressedButton) {
        SetCaptionButtonState(h, 2);
    } else if (m_nHotButton) {
        SetCaptionButtonState(m_nHotButton, 0);
    }
}

void CDialogBase::OnLButtonDown(UINT flags, CPoint point)
{
    int zone = 0;
    if ((m_bMainFrame || m_bResizable) && !IsZoomed()) {
        zone = HitTestBorderZone(point);
        if (zone) {
            m_bBorderDrag = TRUE;
            ::SetCursor(LoadCursorW(nullptr, kZones[zone].cursor));
            SendMessage(WM_SYSCOMMAND, kZones[zone].command);
            OnFrameResized();
        }
    }
    // A press on a caption button does not start a move, so that pressing,
    // moving off and back and releasing work as on the caption buttons of
    // the system.
    int button = HitTestCaptionButton(point.x, point.y);
    if (!IsZoomed() && !zone && point.y <= m_nCaptionHeight && !button)
        SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION);
    CDialog::OnLButtonDown(flags, point);
    if (m_nHotButton && button >= 1 && button <= 4) {
        m_nPressedButton = button;
        SetCaptionButtonState(button, 2);
    }
}

void CDialogBase::OnLButtonUp(UINT flags, CPoint point)
{
    if ((m_bMainFrame || m_bResizable) && m_bBorderDrag) {
        m_bBorderDrag = FALSE;
        OnFrameResized();
    }
    CDialog::OnLButtonUp(flags, point);
    int h = HitTestCaptionButton(point.x, point.y);
    int pressed = m_nPressedButton;
    m_nPressedButton = 0;
    if (h >= 1 && h <= 4 && h == pressed) {
        SetCaptionButtonState(h, 0);
        switch (h) {
        case 1: PostMessage(WM_SYSCOMMAND, SC_CLOSE); break;
        case 2: PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE); break;
        case 3: PostMessage(WM_SYSCOMMAND, SC_MINIMIZE); break;
        case 4: {
            CPoint screen = point;
            ClientToScreen(&screen);
            OnCaptionMenu(screen.x, screen.y);
            break;
        }
        }
    } else if (pressed) {
        SetCaptionButtonState(pressed, 0);
    }
}

void CDialogBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if ((m_bMainFrame || m_bResizable) && point.y <= m_nCaptionHeight && !HitTestCaptionButton(point.x, point.y))
        ShowWindow(IsZoomed() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    CDialog::OnLButtonDblClk(flags, point);
}

void CDialogBase::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CDialog::OnActivate(state, other, minimized);
    InvalidateCaptionBand();
    OnFrameResized();
}

BOOL CDialogBase::OnNcActivate(BOOL)
{
    InvalidateCaptionBand();
    OnFrameResized();
    return TRUE;
}

void CDialogBase::OnInitMenu(CMenu* menu)
{
    CDialog::OnInitMenu(menu);
    InvalidateCaptionBand();
    OnFrameResized();
    OnSkinChanged();
}

void CDialogBase::OnSysCommand(UINT id, LPARAM lParam)
{
    switch (id & 0xFFF0) {
    case SC_RESTORE: ShowWindow(SW_RESTORE); break;
    case SC_MAXIMIZE: ShowWindow(SW_SHOWMAXIMIZED); break;
    case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
    default: CDialog::OnSysCommand(id, lParam); break;
    }
}

HCURSOR CDialogBase::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(g_SkinManager.m_hFrameIcon); }

HBRUSH CDialogBase::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
        return CDialog::OnCtlColor(dc, window, ctlColor);
    if (!m_ctlBrush.m_hObject || m_ctlBrushColor != g_SkinManager.ThemeColor) {
        m_ctlBrush.DeleteObject();
        m_ctlBrush.CreateSolidBrush(g_SkinManager.ThemeColor);
        m_ctlBrushColor = g_SkinManager.ThemeColor;
    }
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(g_SkinManager.ItemTextColor);
    }
    return m_ctlBrush;
}

void CDialogBase::OnDestroy() { CWnd::OnDestroy(); }
