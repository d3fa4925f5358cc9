/*
 * Shows the community's web pages in a pane and keeps their addresses signed for the current
 * member. Tabs, the home button and OpenPage lead to Load, which records the address in
 * m_strCurrent and hands it to the page view, while back, forward and refresh act on the page view
 * directly. The page view checks its navigations: an address that rewriting would change is
 * cancelled, and the changed one is loaded through a posted message. ResignPage builds the current
 * address again from the user's present state.
 */
#include "wnd_hall_view.h"

#include "global_data.h"
#include "hall_page_links.h"
#include "html_messages.h"
#include "memory_dc.h"
#include "profile.h"
#include "ranking_links.h"
#include "user_rights.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_links.h"

#include <list>
#include <mutex>
#include <utility>

namespace {

constexpr int kHeaderHeight = 26, kToolButtonWidth = 26, kToolButtonHeight = 19;

struct ToolButton {
    const char16_t* text;
    UINT command;
};
// This is the order on the bar. OnCreate works with exactly four entries, so its counts must
// change with this table.
constexpr ToolButton kToolButtons[] = {
    {u"社区首页", ID_HALL_HOME}, {u"后退", ID_HALL_BACK}, {u"前进", ID_HALL_FORWARD}, {u"刷新", ID_HALL_REFRESH}};

// Posted to the page view itself: the rewritten address is loaded once the
// navigation it replaces has been turned down.
constexpr UINT WM_TOP_PAGE_REWRITTEN = WM_USER + 1290;

} // namespace

IMPLEMENT_DYNCREATE(CTopPageHtmlCtrl, CHtmlCtrl)

BEGIN_MESSAGE_MAP(CTopPageHtmlCtrl, CHtmlCtrl)
    ON_MESSAGE(WM_TOP_PAGE_REWRITTEN, OnRewritten)
END_MESSAGE_MAP()

CString CTopPageHtmlCtrl::RewriteForViewer(const CString& url)
{
    using R = CUserRights;
    const HallUserRecord& user = g_GlobalData.CurrentUser;
    const DWORD role = user.roleWord;
    const bool privileged = R::IsSysManager(role) || R::IsVip7(role) || R::IsVip6(role) || R::IsPatrolManager(role) ||
                            R::IsSysManagerVip7(role);
    return RewriteTopPageUrl(url, R::IsGuestId(static_cast<DWORD>(user.userId)) != 0, privileged, SignUrl);
}

// Rewriting must leave an already rewritten address unchanged: the second navigation passes
// through here again and goes ahead only when both texts match. Without a window the message could
// not be posted, so the address is then let through as it is.
void CTopPageHtmlCtrl::OnBeforeNavigate2(LPCWSTR url, BOOL* cancel)
{
    const CString address = url ? url : u"";
    const CString rewritten = RewriteForViewer(address);
    if (rewritten == address || !GetSafeHwnd()) {
        CHtmlCtrl::OnBeforeNavigate2(url, cancel);
        return;
    }
    *cancel = TRUE;
    m_strRewritten = rewritten;
    PostMessage(WM_TOP_PAGE_REWRITTEN);
}

LRESULT CTopPageHtmlCtrl::OnRewritten(WPARAM, LPARAM)
{
    // If two navigations are turned down before the first message arrives, the first message loads
    // the later address and the second finds nothing to do.
    if (!m_strRewritten.IsEmpty())
        Navigate(m_strRewritten);
    m_strRewritten.Empty();
    return 0;
}

BEGIN_MESSAGE_MAP(CWndHallView, CWndBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_HALL_TAB_SELECT, OnTabSelect)
    ON_MESSAGE(WM_HALL_VIEW_NAVIGATE, OnViewTitle)
    ON_MESSAGE(WM_USER + 2002, OnIgnored)
    ON_COMMAND(ID_HALL_HOME, OnHome)
    ON_COMMAND(ID_HALL_BACK, OnBack)
    ON_COMMAND(ID_HALL_FORWARD, OnForward)
    ON_COMMAND(ID_HALL_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CWndHallView::~CWndHallView()
{
    if (m_hToolBack)
        DeleteObject(m_hToolBack);
}

BOOL CWndHallView::Create(CWnd* parent, IHallViewOwner* owner, UINT id)
{
    // OnCreate runs inside the base call, so the owner has to be in place before it.
    m_owner = owner;
    return CWndBase::Create(parent, id);
}

int CWndHallView::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    m_nHeaderHeight = kHeaderHeight;
    m_view.CreateAt(this, CRect(1, kHeaderHeight, 150, 150), IDC_HALL_VIEW_PAGE);
    m_view.m_pOwner = this;

    const CString diy = g_GlobalData.AppPath + u"diy.ini";
    const int count = std::max(0, static_cast<int>(GetPrivateProfileIntW(u"TABITEMS", u"count", 0, diy)));
    // Slot 0 is for OpenPage, so count=3 gives four slots. An entry without a name leaves its slot
    // empty but keeps the numbers of the later ones.
    m_pages.assign(static_cast<size_t>(count) + 1, CString());
    for (int n = 1; n <= count; ++n) {
        WCHAR name[256] = {}, url[2048] = {};
        GetPrivateProfileStringW(u"TABITEMS", CString(FormatText(u"name%d", n)), u"", name, 256, diy);
        if (!name[0])
            continue;
        GetPrivateProfileStringW(u"TABITEMS", CString(FormatText(u"url%d", n)), u"", url, 2048, diy);
        m_pages[static_cast<size_t>(n)] = url;
    }

    m_toolBar.Create(WS_CHILD | WS_VISIBLE, 16, 3, 16 + 50, 3 + 20, this, 0);
    m_toolBar.SetButtonSize(kToolButtonWidth, kToolButtonHeight);
    m_toolBar.SetButtonCount(4);
    for (int i = 0; i < 4; ++i) {
        m_toolBar.SetButtonId(i, kToolButtons[i].command);
        m_toolBar.SetButtonFlag(i, static_cast<WORD>(i));
        m_toolBar.SetButtonTip(i, kToolButtons[i].text);
    }
    m_notice.Create(u"", WS_CHILD, CRect(0, 0, 200, 20), this, IDC_HALL_VIEW_NOTICE);
    m_notice.SetScrollMode(1);
    LoadSkin(FALSE);
    return 0;
}

void CWndHallView::LoadSkin(BOOL repaint)
{
    // The view owns this bitmap and frees the old one before each reload; the tool bar and the
    // notice are given the new handle below.
    if (m_hToolBack)
        DeleteObject(m_hToolBack);
    m_hToolBack = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"web_toolbar_bk.bmp", kSkinKey);
    if (m_toolBar.m_hWnd) {
        m_toolBar.SetBkColor(g_SkinManager.DialogColor);
        m_toolBar.SetBackground(m_hToolBack, 3);
        const CString buttons = CSkinManager::SkinFolder() + u"web_toolbar.bmp";
        m_toolBar.LoadButtonBitmap(&buttons, kSkinKey, 4, 4, TRUE, FALSE);
        m_toolBar.MoveWindow(16, 3, m_toolBar.GetTotalWidth(), m_toolBar.GetTotalHeight());
        m_notice.SetBackground(m_hToolBack, 3, 0, 0);
    }
    if (repaint && m_hWnd)
        Invalidate(FALSE);
}

void CWndHallView::Load(const CString& url)
{
    // A page of the program folder comes as a path.
    CString address = url;
    if (!address.IsEmpty() && address.Find(u"://") < 0 && address.Find(u"about:") != 0 &&
        address.Find(u"javascript:") != 0) {
        address.Replace(u"\\", u"/");
        address = CString(u"file://") + address;
    }
    // Only this line sets m_strCurrent, so links followed inside the page leave it unchanged.
    m_strCurrent = address;
    if (m_view.m_hWnd)
        m_view.Navigate(address);
}

void CWndHallView::OpenPage(const CString& url, const CString&, int, int)
{
    if (m_pages.empty())
        m_pages.emplace_back();
    m_pages[0] = url;
    // A repeated request for the address already open is skipped, ignoring case. Back and forward
    // clear m_bNavigated, because after them the view may show something other than m_strCurrent,
    // and the next request must load.
    if (!(m_bNavigated && m_strCurrent.CompareNoCase(url) == 0))
        Load(url);
    m_bNavigated = 1;
}

void CWndHallView::ShowPage(int n)
{
    if (n >= 0 && n < GetPageCount())
        Load(m_pages[static_cast<size_t>(n)]);
}

LRESULT CWndHallView::OnTabSelect(WPARAM page, LPARAM)
{
    // The number is stored even when no such page exists; only the load is skipped.
    m_nCurrentPage = static_cast<int>(page);
    if (m_nCurrentPage >= 0 && m_nCurrentPage < GetPageCount())
        Load(m_pages[static_cast<size_t>(m_nCurrentPage)]);
    return 0;
}

LRESULT CWndHallView::OnViewTitle(WPARAM, LPARAM)
{
    if (m_owner && m_view.m_hWnd && !m_view.m_strTitle.IsEmpty())
        m_owner->ShowPageTitle(m_view.m_strTitle);
    return 0;
}

void CWndHallView::OnHome() { OpenPage(SignUrl(g_GlobalData.PeldraLink), g_GlobalData.FrameName, 0, 0); }

void CWndHallView::OnBack()
{
    if (!m_view.m_bCanGoBack || !m_view.GetView())
        return;
    m_view.GetView()->Evaluate(u"history.back()", [](const std::u16string&) {});
    m_bNavigated = 0;
}

void CWndHallView::OnForward()
{
    if (!m_view.m_bCanGoForward || !m_view.GetView())
        return;
    m_view.GetView()->Evaluate(u"history.forward()", [](const std::u16string&) {});
    m_bNavigated = 0;
}

void CWndHallView::OnRefresh()
{
    if (m_view.GetView())
        m_view.GetView()->Reload();
}

void CWndHallView::ResignIfCommunityPage()
{
    if (!g_GlobalData.PeldraLink.IsEmpty() && m_strCurrent.Find(g_GlobalData.PeldraLink) >= 0)
        ResignPage();
}

void CWndHallView::ResignPage()
{
    if (!m_hWnd || m_strCurrent.IsEmpty())
        return;
    const CString& search = g_GlobalData.RoomSearchLink;
    // The room search address is rebuilt from the ids of the current favourites; with none, the
    // home page is loaded instead.
    if (!search.IsEmpty() && m_strCurrent.Find(search) >= 0) {
        std::list<LONG> ids;
        {
            // The ids are copied so that the lock is released before Load starts a navigation.
            std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
            for (const FavouriteRoom& room : g_GlobalData.FavouriteRooms)
                ids.push_back(room.roomId);
        }
        Load(ids.empty() ? SignUrl(g_GlobalData.PeldraLink) : RoomIdListUrl(search, ids));
        return;
    }
    Load(SignUrl(ResignedUrl(m_strCurrent, static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord))));
}

void CWndHallView::OnSize(UINT type, int cx, int cy)
{
    CWndBase::OnSize(type, cx, cy);
    if (!m_toolBar.m_hWnd)
        return;
    CRect bar;
    m_toolBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The notice starts 50 pixels right of the tool bar and keeps 16 free at the pane's right
    // edge; max keeps a narrow pane from giving a negative width.
    m_notice.MoveWindow(bar.right + 50, 4, std::max(0, cx - 16 - bar.right - 50), std::max(0, bar.bottom - 1 - 4));
    // At 800 by 600 the view is 798 by 573 and ends at row 599, which leaves one pixel at the
    // sides and bottom for the frame drawn in OnPaint.
    if (m_view.m_hWnd)
        m_view.MoveWindow(1, kHeaderHeight, std::max(0, cx - 2), std::max(0, cy - 1 - kHeaderHeight));
    Invalidate(FALSE);
}

void CWndHallView::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem;
    if (rc.IsRectEmpty() || !mem.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    mem.FillSolidRect(&rc, g_SkinManager.DialogColor);
    if (m_hToolBack)
        DrawThreePartH(&mem, 0, 0, rc.right, 27, m_hToolBack, 1, 0, nullptr);
    CBrush border(g_SkinManager.GreyBorderColor);
    CRect frame(rc.left, kHeaderHeight, rc.right, rc.bottom);
    mem.FrameRect(&frame, &border);
    mem.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, g_SkinManager.GreyBorderColor);
    DrawCaption(&mem, rc.left, rc.top, rc.right, rc.bottom);
    DrawExtra(&mem);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}
