/*
 * Runs a Flash movie in a window of its own, with an optional heart badge in a second, layered
 * window and a tooltip. Create makes the window, the player, the badge, the repaint timer and the
 * tooltip in that order; from then on the window hands its messages to HostProc, and the movie's
 * commands arrive through OnFSCommand. The host object and its windows point at each other and may
 * end in either order, so the one that goes first clears the other's pointer. Accepted game
 * results go to the parent window as messages.
 */
#include "flash_host_wnd.h"

#include "activity_text.h"
#include "cdc.h"
#include "cgdiobject.h"
#include "ctooltipctrl.h"
#include "flash_invoke.h"
#include "global_data.h"
#include "ole_picture.h"
#include "paths.h"
#include "web_links.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR kRepaintTimer = 1, kResendTimer = 2;
constexpr UINT kResendMs = 900000;
constexpr size_t kMoviePathMax = 511;
constexpr DWORD kTipAlways = 0x01;
constexpr LRESULT kNoActivate = 3;
// The free-gift badge: the heart's place and the count's box, in the host's
// client coordinates.
constexpr RECT kHeartRect = {37, 44, 63, 70}, kBadgeCountRect = {37, 46, 61, 70};
constexpr COLORREF kBadgeKey = RGB(255, 0, 255);

const char16_t kFreeGiftTip[] =
    u"用户在房间内挂满5分钟便可以获得免费礼物，每过5分钟，用户最多增加5个免费礼物，等级越是高的用户储存礼物的上限越"
    u"是多，此礼物为日星礼物。";

} // namespace

// The host's window: hands its messages to the host while there is one; a
// host deleted with its WM_CLOSE still queued leaves the window to close by
// itself.
class CFlashHostWindow : public CWnd {
public:
    explicit CFlashHostWindow(CFlashHostWnd* host) : m_host(host) {}
    CFlashHostWnd* m_host;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_host)
            return m_host->HostProc(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        // The player was created on this window's handle, so it goes with the window, and the host
        // forgets both.
        if (m_host) {
            m_host->m_window = nullptr;
            m_host->m_hHost = nullptr;
            m_host->m_player.reset();
        }
        // The window object is made with new in Create and frees itself once its window is gone,
        // whether or not the host is still there.
        delete this;
    }
};

// The badge over the player: the player's view is composed over whatever the
// host window draws, children included, so the badge is a window of its own
// owned by the host, over the heart's place and cut to the heart by its key
// colour. Mouse messages go on to the host.
class CFlashBadgeLayer : public CWnd {
public:
    explicit CFlashBadgeLayer(CFlashHostWnd* host) : m_host(host) {}
    CFlashHostWnd* m_host;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // WM_PAINT fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            CPaintDC dc(this);
            CRect client;
            GetClientRect(&client);
            // What stays in the key colour is cut out by the layered window's colour key, which
            // leaves the heart and the count.
            dc.FillSolidRect(&client, kBadgeKey);
            // The origin is this window's corner in host coordinates, so the heart at 37,44 is
            // drawn at 0,0 here.
            if (m_host)
                m_host->PaintBadge(dc.GetSafeHdc(), POINT{kHeartRect.left, kHeartRect.top});
            return 0;
        }
        // A click on the badge must not take the activation from the window that has it.
        case WM_MOUSEACTIVATE: return kNoActivate;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            if (m_host && m_host->m_hHost) {
                // Shifted into the host's coordinates: a click at 5,5 on the badge reaches the
                // host as 42,49.
                const POINT at{GET_X_LPARAM(lParam) + kHeartRect.left, GET_Y_LPARAM(lParam) + kHeartRect.top};
                ::SendMessageW(m_host->m_hHost, message, wParam, MAKELPARAM(at.x, at.y));
            }
            return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }
    void PostNcDestroy() override
    {
        // The host clears m_host when it goes first, so there may be nothing to update.
        if (m_host)
            m_host->m_badgeLayer = nullptr;
        delete this;
    }
};

// Centres the host in the area; mode 1 moves it 22 left of the centre and puts it 50 below the
// top. In an area from 0,0 to 1000,800 a host of 400 by 300 goes to 300,250, or to 278,50 in mode
// 1.
POINT FlashHostPosition(const RECT& area, int width, int height, int placeMode)
{
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    POINT p;
    p.x = area.left + (areaWidth - width) / 2;
    p.y = area.top + (areaHeight - height) / 2;
    if (placeMode == 1) {
        p.x -= 22;
        p.y = area.top + 50;
    }
    return p;
}

CFlashHostWnd::CFlashHostWnd() = default;

CFlashHostWnd::~CFlashHostWnd()
{
    // The window is not destroyed here but only cut loose, so its timers have to be stopped or
    // they would go on ticking without a host.
    if (m_hHost) {
        if (m_repaintTimer)
            ::KillTimer(m_hHost, kRepaintTimer);
        if (m_resendTimer)
            ::KillTimer(m_hHost, kResendTimer);
    }
    m_player.reset();
    // The badge is owned by the host window and Windows destroys it along with that; here it only
    // loses its way back to this object.
    if (m_badgeLayer)
        m_badgeLayer->m_host = nullptr;
    if (m_heart)
        m_heart->Release();
    if (m_window)
        m_window->m_host = nullptr;
    if (m_tooltip && m_tooltip->GetSafeHwnd())
        m_tooltip->DestroyWindow();
}

void CFlashHostWnd::SetMovie(const CString& path)
{
    const std::u16string& text = path.str();
    // A longer path is cut to 511 units, not refused.
    m_strMovie = CString(text.size() > kMoviePathMax ? text.substr(0, kMoviePathMax) : text);
}

void CFlashHostWnd::SetClickUrl(const CString& url)
{
    m_strClickUrl = url;
    // From now on a left click on the host opens the address.
    m_bClick = 1;
}

// In badge mode 1 a count of 0 also keeps clicks from being reported to the parent.
void CFlashHostWnd::SetBadgeCount(int count)
{
    m_nBadgeCount = count;
    Repaint();
}

// Only the badge is redrawn here, and the arguments are not used. UpdateWindow makes it paint at
// once instead of waiting for the queue.
void CFlashHostWnd::PaintLayered(HDC, const RECT*, BOOL)
{
    if (m_badgeLayer && m_badgeLayer->GetSafeHwnd()) {
        m_badgeLayer->Invalidate(FALSE);
        m_badgeLayer->UpdateWindow();
    }
}

// origin is the corner of the target surface in host coordinates. With 37,44 the count's box at
// 37,46 moves to 0,2. Without a heart picture only the count is drawn.
void CFlashHostWnd::PaintBadge(HDC dc, POINT origin)
{
    if (m_heart)
        m_heart->DrawPart(dc, kHeartRect.left - origin.x, kHeartRect.top - origin.y, 0, 0, 26, 26);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"宋体");
    CDC* cdc = CDC::FromHandle(dc);
    CFont* old = cdc->SelectObject(&font);
    cdc->SetBkMode(TRANSPARENT);
    cdc->SetTextColor(RGB(255, 255, 255));
    CRect box(kBadgeCountRect);
    box.OffsetRect(-origin.x, -origin.y);
    CString count;
    count.Format(u"%d", m_nBadgeCount);
    cdc->DrawText(count, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font is a local and must be out of the device context before it is destroyed.
    cdc->SelectObject(old);
}

void CFlashHostWnd::Repaint()
{
    if (!m_hHost)
        return;
    RECT client = {};
    ::GetClientRect(m_hHost, &client);
    PaintLayered(nullptr, &client, FALSE);
}

void CFlashHostWnd::CallFlashFunction(const CString& invokeText)
{
    // Kept for the timer's repeats, and for Create to send when there is no player yet.
    m_strInvoke = invokeText;
    if (m_player)
        SendInvoke();
    // Setting a timer under an id already in use restarts it, so the 15 minutes count from the
    // latest call.
    if (m_hHost) {
        ::SetTimer(m_hHost, kResendTimer, kResendMs, nullptr);
        m_resendTimer = true;
    }
}

void CFlashHostWnd::SendInvoke()
{
    FlashInvoke call;
    if (m_player && ParseFlashInvoke(m_strInvoke, call))
        m_player->CallExternal(call.name, call.args, nullptr);
}

// Returns 0 on failure, but 1 both for a running host and for an empty movie path, so 1 alone does
// not prove that there is a window.
int CFlashHostWnd::Create(const FlashClassId& classId, DWORD exStyle, DWORD style, HWND parent, HINSTANCE instance)
{
    if (m_strMovie.IsEmpty())
        return 1;
    m_clsid = classId;
    m_hParent = parent;
    m_hInstance = instance;
    // Also decides whether the player gets a transparent surface.
    m_bLayered = (exStyle & WS_EX_LAYERED) ? 1 : 0;
    WNDCLASSW wc = {};
    wc.hInstance = instance;
    wc.lpszClassName = u"MyOleControl";
    ::RegisterClassW(&wc);

    RECT parentRect = {};
    ::GetWindowRect(parent, &parentRect);
    RECT rect = parentRect;
    // A size counts only with both sides set; otherwise the host takes the parent window's size
    // and keeps it for the placement below.
    if (m_nHeight && m_nWidth) {
        rect.right = rect.left + m_nWidth;
        rect.bottom = rect.top + m_nHeight;
    } else {
        m_nWidth = rect.right - rect.left;
        m_nHeight = rect.bottom - rect.top;
    }
    // Stored before CreateEx, because messages sent during creation already reach HostProc, which
    // needs m_window for the default handling. m_hHost is still null at that time.
    m_window = new CFlashHostWindow(this);
    // Shown once the player is in, so a transparent surface is set up first.
    if (!m_window->CreateEx(exStyle, u"MyOleControl", u"MyOleControlWindow", style & ~WS_VISIBLE, rect.left,
                            rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, this)) {
        delete m_window;
        m_window = nullptr;
        return 0;
    }
    m_hHost = m_window->GetSafeHwnd();

    RECT area = m_rcPlace;
    // An empty place stands for the whole primary screen.
    if (area.right - area.left == 0 || area.bottom - area.top == 0)
        area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const POINT at = FlashHostPosition(area, m_nWidth, m_nHeight, m_nPlaceMode);

    // Only the Flash control is there to host, and only with its player.
    if (!(classId == CLSID_ShockwaveFlash) || !FileExists(CString(web::FlashPlayerFolder()) + u"ruffle.js")) {
        OnErrorClassNotReg();
        return 0;
    }
    web::FlashPlayerOptions options;
    options.transparent = m_bLayered != 0;
    options.autoplay = m_bAutoPlay != 0;
    m_player = web::CreateFlashPlayer(m_hHost, options, this);
    // The movie is not loaded yet; OnAfterShowingContent does that once the window is placed and
    // visible.
    if (!m_player || !OnBeforeShowingContent())
        return 0;
    PlaceControl();
    if (m_nBadgeMode == 1)
        CreateBadgeLayer();
    ::SetWindowPos(m_hHost, nullptr, at.x, at.y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    PlaceBadge(); // shown after the host, so above it
    if (!OnAfterShowingContent())
        return 0;
    // A text set before Create found no player to go to, so it is sent now.
    if (!m_strInvoke.IsEmpty())
        SendInvoke();
    ::SetTimer(m_hHost, kRepaintTimer, 120, nullptr);
    // Tells the destructor that this timer has to be killed.
    m_repaintTimer = true;

    if (m_nBadgeMode == 1 || m_nBadgeMode == 2) {
        m_tooltip = std::make_unique<CToolTipCtrl>();
        if (m_tooltip->Create(m_pTooltipParent, kTipAlways)) {
            m_tooltip->Activate(TRUE);
            m_tooltip->SetMaxTipWidth(300);
            // The text is empty for now; HostProc sets the one for the badge mode at each mouse
            // move.
            m_tooltip->AddTool(m_window, u"");
        }
    }
    return 1;
}

void CFlashHostWnd::CreateBadgeLayer()
{
    // Loaded once and released in the destructor. If loading fails the badge still shows its
    // count.
    if (!m_heart)
        OleLoadPicturePath(GetAppPath() + u"Skins\\CorvixClient\\Main\\heart.png", &m_heart);
    m_badgeLayer = new CFlashBadgeLayer(this);
    // A popup with the host as its owner stays above the host and is destroyed with it.
    if (!m_badgeLayer->CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP, CRect(kHeartRect), m_window,
                                0)) {
        delete m_badgeLayer;
        m_badgeLayer = nullptr;
        return;
    }
    ::SetLayeredWindowAttributes(m_badgeLayer->GetSafeHwnd(), kBadgeKey, 255, LWA_COLORKEY);
}

// The badge follows the host: over its heart's place, shown while it is.
void CFlashHostWnd::PlaceBadge()
{
    if (!m_badgeLayer || !m_badgeLayer->GetSafeHwnd() || !m_hHost)
        return;
    // The badge is a top-level window and is placed in screen coordinates: with the host at
    // 500,300 it goes to 537,344.
    RECT host = {};
    ::GetWindowRect(m_hHost, &host);
    const UINT show = ::IsWindowVisible(m_hHost) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    ::SetWindowPos(m_badgeLayer->GetSafeHwnd(), nullptr, host.left + kHeartRect.left, host.top + kHeartRect.top, 0, 0,
                   show | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

HWND CFlashHostWnd::GetBadgeWindow() const { return m_badgeLayer ? m_badgeLayer->GetSafeHwnd() : nullptr; }

bool CFlashHostWnd::OnBeforeShowingContent()
{
    m_nFlashVersion = 32 << 16; // the Flash version Ruffle stands for
    return true;
}

bool CFlashHostWnd::OnAfterShowingContent()
{
    return m_player && m_player->Load(m_strMovie.str());
}

void CFlashHostWnd::Close()
{
    if (m_player)
        m_player->Stop();
    // Posted, not sent: Close runs inside the player's own callbacks, and destroying the window at
    // once would reset the player in the middle of its call.
    if (m_hHost)
        ::PostMessageW(m_hHost, WM_CLOSE, 0, 0);
}

void CFlashHostWnd::PlaceControl()
{
    // WM_SIZE can arrive during creation, before the handle is stored or the player exists.
    if (!m_player || !m_hHost)
        return;
    RECT client = {};
    ::GetClientRect(m_hHost, &client);
    m_player->SetGeometry(client);
}

void CFlashHostWnd::OnMovieLoaded(bool ok, const web::FlashMovieInfo&, const std::u16string&)
{
    // A movie that cannot play leaves no empty window catching the mouse.
    if (!ok)
        Close();
}

void CFlashHostWnd::OnFSCommand(const std::u16string& command, const std::u16string& args)
{
    // The arguments go in reverse order, as IDispatch passes them; Invoke swaps them back.
    Invoke(kDispidFSCommand, kDispatchMethod, {CString(args), CString(command)});
}

// Hands the player's mouse messages to the host window, so that HostProc handles the tip and the
// clicks as if they had hit the window itself.
void CFlashHostWnd::OnPlayerMouse(UINT message, POINT point)
{
    if (m_hHost)
        ::SendMessageW(m_hHost, message, 0, MAKELPARAM(point.x, point.y));
}

HRESULT CFlashHostWnd::Invoke(DISPID dispid, WORD flags, const std::vector<CString>& params)
{
    if (flags != kDispatchMethod)
        return E_NOTIMPL;
    switch (dispid) {
    case kDispidReadyStateChange: return E_NOTIMPL;
    case kDispidProgress: return S_OK;
    case kDispidFlashCall: return E_INVALIDARG;
    case kDispidFSCommand:
        // Checked before the two entries are indexed.
        if (params.size() != 2)
            return E_INVALIDARG;
        OnFSCommand(params[1], params[0]);
        return S_OK;
    default: return E_NOTIMPL;
    }
}

void CFlashHostWnd::OnFSCommand(const CString& command, const CString& args)
{
    // Closing carries no result, so it is handled before the result check.
    if (command == u"zjd_exit") {
        Close();
        return;
    }
    if (command != u"gd_showresult")
        return;
    const GameResult result = ParseGameResult(args);
    if (!ViewerResultCheck().Accept(result))
        return;
    // The parent may delete this host while it handles a message.
    const HWND parent = m_hParent;
    if (result.ap)
        ::SendMessageW(parent, WM_GOLDEN_EGG_AWARD, static_cast<WPARAM>(result.ap), 0);
    // Uses only locals, since this host may be gone after the award message. One report can send
    // both messages.
    if (result.stageId && result.num)
        ::SendMessageW(parent, WM_GOLDEN_EGG_RESULT, static_cast<WPARAM>(result.stageId),
                       static_cast<LPARAM>(result.num));
}

CString CFlashHostWnd::ActivityTip() const
{
    const ActivityRecord& a = g_GlobalData.Activity;
    ActivityProgress p;
    p.level = a.gameLevel;
    p.topLevel = a.maxLevel;
    for (size_t i = 0; i < g_GlobalData.ActivityStageIds.size(); ++i) {
        p.propIds.push_back(g_GlobalData.ActivityStageIds[i]);
        // A prop without a count gets no entry, and ActivityText then counts the full threshold as
        // missing.
        if (i < g_GlobalData.ActivityStageCounts.size())
            p.collected[g_GlobalData.ActivityStageIds[i]] = g_GlobalData.ActivityStageCounts[i];
    }
    // The thresholds per level, as the hall sends them: "10,20,30".
    const char* at = a.needStageCount;
    const char* end = a.needStageCount + sizeof a.needStageCount;
    while (at < end && *at) {
        char* next = nullptr;
        p.thresholds.push_back(static_cast<int>(std::strtol(at, &next, 10)));
        // strtol did not move, so there is no number here, and going on would loop forever. The 0
        // it returned is already stored: "10,x" gives 10 and 0.
        if (next == at)
            break;
        at = next;
        while (at < end && (*at == ',' || *at == ' ' || *at == '|'))
            ++at;
    }
    return ActivityText(p, [](long id) { return g_GlobalData.GetStagePropName(id); });
}

LRESULT CFlashHostWnd::HostProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tooltip sees no messages by itself, so each one is relayed to it in a hand-built MSG
    // before it is handled.
    if ((m_nBadgeMode == 1 || m_nBadgeMode == 2) && m_tooltip && m_tooltip->GetSafeHwnd()) {
        MSG msg = {m_hHost, message, wParam, lParam, 1000, {}};
        ::GetCursorPos(&msg.pt);
        m_tooltip->RelayEvent(&msg);
    }
    switch (message) {
    case WM_SIZE:
        PlaceControl();
        return 0;
    case WM_MOVE:
        // The badge is not a child window, so it does not move along with the host by itself.
        PlaceBadge();
        break;
    case WM_SHOWWINDOW:
        // Hiding a window does not hide the ones it owns, so the badge is hidden by hand.
        if (!wParam && m_badgeLayer && m_badgeLayer->GetSafeHwnd())
            m_badgeLayer->ShowWindow(SW_HIDE);
        break;
    case WM_MOUSEMOVE:
        if (m_tooltip && m_tooltip->GetSafeHwnd() && (m_nBadgeMode == 1 || m_nBadgeMode == 2)) {
            // Set anew at each move, so the activity tip shows the current progress.
            m_tooltip->UpdateTipText(m_nBadgeMode == 1 ? CString(kFreeGiftTip) : ActivityTip(), m_window);
            m_tooltip->Activate(TRUE);
        }
        PlaceControl();
        return 0;
    case WM_MOUSEACTIVATE: return kNoActivate;
    case WM_TIMER:
        if (wParam == kRepaintTimer)
            Repaint();
        else if (wParam == kResendTimer && m_player)
            SendInvoke();
        return 0;
    case WM_LBUTTONDOWN: {
        const HWND parent = m_hParent;
        // One click can do both: open the address and, in mode 1 with a count other than 0, tell
        // the parent.
        if (m_bClick)
            OpenUrl(m_hHost, m_strClickUrl, SW_SHOWNORMAL);
        if (m_nBadgeMode == 1 && m_nBadgeCount)
            ::SendMessageW(parent, WM_FREE_GIFT_CLICKED, 0, 0);
        break;
    }
    default: break;
    }
    // The cases that break instead of returning get the default handling as well.
    return m_window->DefWindowProc(message, wParam, lParam);
}
