// The skinned frame: construction, styles and the window messages. Painting,
// the caption buttons and the mouse (moving, sizing) have files of their own.
#include "dialog_base.h"

#include "dialog_template.h"
#include "skin_manager.h"

// Sets the measures of the frame and answers the window messages for creation, size, activation,
// menus and control colours. The style setters just store flags and sizes, and OnCreate reads the
// flags when it adds the minimize and maximize boxes, so a style has to be chosen before the
// window is created. Size, activation and menu messages end in the virtual OnFrameResized, which
// lets a subclass follow the frame.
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
    // A template without a caption leaves the title empty, and DrawCaptionText then draws no text.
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
    // Leaves m_bResizable alone. The measures are fixed here, while the main frame takes its title
    // bar and borders from the skin.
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
    // Switching off clears just the flag; the measures set by an earlier call stay.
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
    // A tooltip that cannot be created does not stop the window, so its users test m_hWnd first. A
    // maximum width also lets long tips wrap.
    if (m_tooltip.Create(this))
        m_tooltip.SetMaxTipWidth(100);
    OnFrameCreated();
    return 0;
}

BOOL CDialogBase::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    // Swallowed here, Escape and Return do not reach the dialog's default handling, which would
    // close it as Cancel or OK.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDialogBase::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The region has a fixed size, so it must be rebuilt at each new size or it would clip a grown
    // window.
    UpdateWindowRegion();
    OnFrameResized();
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
    // The base class is not called, as the default handling would draw a system caption over the
    // skin. TRUE lets the activation change go on.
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
    // The system uses the low four bits itself, so they are masked for the comparison only.
    // SC_MOVE | HTCAPTION is 0xF012, compares as 0xF010 and reaches the default branch with its
    // full id.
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
    // The brush is kept in a member because the control paints with it after this returns. It is
    // made again only when the theme colour changes.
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
