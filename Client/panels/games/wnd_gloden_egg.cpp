/*
 * Shows a picture as a floating popup whose shape comes from a key colour, and starts the egg game
 * from it. Create registers the window class and makes the window; OnCreate, run inside that call,
 * loads the picture, the tooltip and the layered style. Mouse input moves the popup or opens the
 * game, and result messages go on to the room found by Room. The game dialog is shared by the
 * program, so this window closes it when it goes.
 */
#include "wnd_gloden_egg.h"

#include "ctooltipctrl.h"
#include "flash_host_wnd.h"
#include "global_data.h"
#include "golden_egg_launch.h"
#include "room_panel_hosts.h"
#include "shared_egg_dialog.h"
#include "skin_manager.h"
#include "zw_gloden_egg_btn.h"

namespace {
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kMoveByBody = 0xF012;
constexpr int kNoActivate = 3;
} // namespace

BEGIN_MESSAGE_MAP(CWndGlodenEgg, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_GOLDEN_EGG_RESULT, OnEggResult)
    ON_MESSAGE(WM_GOLDEN_EGG_AWARD, OnEggAward)
END_MESSAGE_MAP()

CWndGlodenEgg::CWndGlodenEgg() = default;

CWndGlodenEgg::~CWndGlodenEgg()
{
    // Destroyed while this object is still whole, so OnDestroy runs here, and before the bitmap
    // that OnPaint selects is deleted.
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_hEgg)
        ::DeleteObject(m_hEgg);
    CloseSharedEggDialog();
}

BOOL CWndGlodenEgg::Create(CWnd* owner)
{
    m_pOwner = owner;
    WNDCLASSW known{};
    if (!GetClassInfoW(nullptr, u"CWndGlodenEgg", &known)) {
        WNDCLASSW wc{};
        // Without this style Windows sends no double-click messages, and the double-click is what
        // opens the game.
        wc.style = CS_DBLCLKS;
        wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
        wc.lpszClassName = u"CWndGlodenEgg";
        RegisterClassW(&wc);
    }
    return CWnd::CreateEx(0, u"CWndGlodenEgg", u"", WS_POPUP, CRect(0, 0, 0, 0), owner, 0);
}

int CWndGlodenEgg::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // A window created again from the same object reuses the bitmap, which OnDestroy leaves
    // loaded.
    if (!m_hEgg)
        m_hEgg = g_SkinManager.LoadBitmap(g_GlobalData.AppPath + u"Skins\\CorvixClient\\Main\\egg.bmp", kNoTint);
    m_tip = std::make_unique<CToolTipCtrl>();
    if (m_tip->Create(this)) {
        m_tip->Activate(TRUE);
        m_tip->SetMaxTipWidth(300);
        m_tip->AddTool(this, kEggWindowTip);
    }
    // Made without the layered style, which the key colour needs.
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(GetSafeHwnd(), kKey, 128, LWA_COLORKEY);
    return 0;
}

CSize CWndGlodenEgg::GetEggSize() const
{
    BITMAP info = {};
    if (!m_hEgg || !::GetObjectW(m_hEgg, sizeof info, &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

void CWndGlodenEgg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The layered window drops each pixel of this colour, so the area around the egg disappears.
    dc.FillSolidRect(&client, kKey);
    if (!m_hEgg)
        return;
    const CSize size = GetEggSize();
    CDC source;
    source.CreateCompatibleDC(&dc);
    HGDIOBJ old = source.SelectObject(m_hEgg);
    dc.TransparentBlt(0, 0, size.cx, size.cy, &source, 0, 0, size.cx, size.cy, kKey);
    // The bitmap must leave the DC before the next paint selects it or the destructor deletes it.
    source.SelectObject(old);
}

void CWndGlodenEgg::OnLButtonDown(UINT flags, CPoint point)
{
    // Starts the system's own move loop; the call returns once the drag has ended.
    SendMessage(WM_SYSCOMMAND, kMoveByBody, 0);
    CWnd::OnLButtonDown(flags, point);
}

void CWndGlodenEgg::OnLButtonDblClk(UINT, CPoint)
{
    OpenEggGame(this, Room());
}

void CWndGlodenEgg::OnMouseMove(UINT flags, CPoint point)
{
    // One request lasts until the leave message, so it is made once per visit of the mouse and not
    // on each move.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        ::TrackMouseEvent(&track);
        m_bTracking = 1;
        if (m_tip && m_tip->GetSafeHwnd())
            m_tip->Activate(TRUE);
    }
    CWnd::OnMouseMove(flags, point);
}

void CWndGlodenEgg::OnMouseLeave()
{
    m_bTracking = 0;
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->Activate(FALSE);
}

// The click still arrives, but the popup does not take activation from the window in use.
int CWndGlodenEgg::OnMouseActivate(CWnd*, UINT, UINT) { return kNoActivate; }

BOOL CWndGlodenEgg::PreTranslateMessage(MSG* msg)
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CWndGlodenEgg::OnDestroy()
{
    // Closed while this window still exists, since the game was opened with it.
    CloseSharedEggDialog();
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
    CWnd::OnDestroy();
}

IGoldenEggRoom* CWndGlodenEgg::Room() const
{
    // Without an owner, or a room behind it, the result is null, which the callers pass on.
    IRoomPanelHosts* room = PanelHostsOf(m_pOwner ? m_pOwner->GetParent() : nullptr);
    return room ? room->EggRoom() : nullptr;
}

LRESULT CWndGlodenEgg::OnEggResult(WPARAM propId, LPARAM count)
{
    OnEggResultMessage(Room(), propId, count);
    return 0;
}

LRESULT CWndGlodenEgg::OnEggAward(WPARAM ap, LPARAM points)
{
    OnEggAwardMessage(Room(), ap, points);
    return 0;
}
