/*
 * Draws and runs the room window's caption bar: setters store state and invalidate, two timers
 * move the jackpot ticker and the pool counter, and painting goes through an off-screen surface.
 * OnSize fixes the rectangles that drawing, hit tests and invalidation share, so it has to run
 * again whenever the pictures change. Tiled backgrounds and ticker text are kept in cached
 * surfaces with keys that tell when to redraw them. Mouse handlers keep hover and pressed states
 * and pass window commands to the room. The favourite-room list is shared and used under its lock.
 */
#include "room_header.h"

#include "carrow_records.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "memory_dc.h"
#include "room_host.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "web_links.h"
#include "winuser.h"

#include <algorithm>
#include <cstring>
#include <mutex>

IMPLEMENT_DYNAMIC(CWndRoomHeader, CWnd)

BEGIN_MESSAGE_MAP(CWndRoomHeader, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(ID_ROOM_HEADER_MENU, OnMenuButton)
    ON_BN_CLICKED(ID_ROOM_HEADER_INFO, OnInfoButton)
END_MESSAGE_MAP()

namespace {

const char16_t* const kClassName = u"RoomHeader";
constexpr COLORREF kLinkColor = 0xA75A03;

// Several bars may be created in one process, so a class that is already registered counts as
// success.
bool RegisterHeaderClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    // Without this style the window would get no double-click messages, and OnLButtonDblClk would
    // not run.
    info.style = CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kClassName;
    return RegisterClassW(&info) != 0;
}

// A plate: caps of at most `cap` pixels from both ends of the picture and its
// middle tiled between them, across x..right.
void DrawPlate(CDC* dc, int x, int y, int right, HBITMAP bitmap, int maxCap)
{
    CPictureDC source(dc, bitmap);
    if (!source.IsReady() || right <= x)
        return;
    const int w = source.Width(), h = source.Height();
    // The caps may not meet: a picture 200 wide with maxCap 138 gets caps of 99, and the middle
    // falls back to one column. At 300 wide the caps are 138 and the middle 24.
    const int cap = std::min(maxCap, (w - 1) / 2);
    const int middle = std::max(1, w - 2 * maxCap);
    TransparentBlit(*dc, x, y, cap, h, source, 0, 0, cap, h, kSkinKey);
    TransparentTileBlit(*dc, x + cap, y, std::max(0, right - x - 2 * cap), h, source, cap, 0, middle, h, kSkinKey);
    TransparentBlit(*dc, right - cap, y, cap, h, source, w - cap, 0, cap, h, kSkinKey);
}

// An empty rectangle marks a part the bar does not show at the moment, so no point lies in it.
bool Inside(const CRect& r, CPoint p) { return !r.IsRectEmpty() && r.PtInRect(p); }

} // namespace

CWndRoomHeader::CWndRoomHeader() = default;

CWndRoomHeader::~CWndRoomHeader()
{
    DeleteBitmaps();
}

BOOL CWndRoomHeader::Create(IRoomHeaderRoom* room)
{
    m_pRoom = room;
    if (!room || !RegisterHeaderClass())
        return FALSE;
    // The window starts with no size; the rectangles are laid out when the first real size
    // arrives, since OnSize ignores an empty one.
    return CreateEx(0, kClassName, u"", 0x50010100, CRect(0, 0, 0, 0), room->RoomWindow(), IDC_ROOM_HEADER);
}

HBITMAP CWndRoomHeader::LoadSkinBitmap(const char16_t* name)
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, kSkinKey);
}

// A null or unreadable bitmap measures 0 by 0, which gives its button an empty rectangle that is
// neither drawn nor hit.
CSize CWndRoomHeader::BitmapSize(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

void CWndRoomHeader::DeleteBitmap(HBITMAP& bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
    // The handle is cleared so that it is not deleted twice and LoadBitmaps sees that it must load
    // it again.
    bitmap = nullptr;
}

void CWndRoomHeader::LoadBitmaps()
{
    struct Entry {
        HBITMAP* bitmap;
        const char16_t* name;
    } entries[] = {
        {&m_hTopLeft, u"topleft.bmp"},     {&m_hTopMid, u"topmid.bmp"},         {&m_hTopRight, u"topright.bmp"},
        {&m_hRoomName, u"roomname.bmp"},   {&m_hRoomFight, u"roomfight.bmp"},   {&m_hRoomMax, u"roommax.bmp"},
        {&m_hRoomMin, u"roommin.bmp"},     {&m_hRoomClose, u"roomclose.bmp"},   {&m_hRoomStore, u"roomstore.bmp"},
        {&m_hMainMenu, u"mainmenu.bmp"},   {&m_hUserStatus, u"userstatus.bmp"}, {&m_hOpTimes, u"head_optimes.bmp"},
        {&m_hNetRate, u"head_netrate.bmp"}, {&m_hRoomMenu, u"roommenu.bmp"},
    };
    // A picture that failed to load stays null and is tried again at the next call.
    for (const Entry& e : entries)
        if (!*e.bitmap)
            *e.bitmap = LoadSkinBitmap(e.name);
}

void CWndRoomHeader::DeleteBitmaps()
{
    for (HBITMAP* b : {&m_hTopLeft, &m_hTopMid, &m_hTopRight, &m_hRoomName, &m_hRoomFight, &m_hRoomMax, &m_hRoomMin,
                       &m_hRoomClose, &m_hRoomStore, &m_hMainMenu, &m_hUserStatus, &m_hOpTimes, &m_hNetRate,
                       &m_hRoomMenu})
        DeleteBitmap(*b);
}

int CWndRoomHeader::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The counter cannot be drawn without its digit strip, so a failed load returns -1, which
    // makes the window's creation fail.
    if (!m_digits.Load(CSkinManager::SkinFolder() + u"numb.png"))
        return -1;
    m_jackpot = std::make_unique<BYTE[]>(kJackpotRecordSize);
    // A zeroed record stands in until the first winner arrives; SetJackpotWinner returns early
    // while this buffer does not exist.
    std::memset(m_jackpot.get(), 0, kJackpotRecordSize);
    m_tooltip.Create(this);
    m_tooltip.SetMaxTipWidth(100);
    m_tooltip.AddTool(this, u"");
    LoadBitmaps();
    m_menuButton.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, ID_ROOM_HEADER_MENU);
    m_menuButton.SetBitmap(LoadSkinBitmap(u"head_Menu.bmp"), kSkinKey, 4);
    m_infoButton.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, ID_ROOM_HEADER_INFO);
    m_infoButton.SetBitmap(LoadSkinBitmap(u"head_OnePiece.bmp"), kSkinKey, 4);
    // The welcome text fills the ticker until StepTicker puts a winner's text in its place.
    m_strTicker = g_GlobalData.WELCOME;
    SetTreasurePool(0);
    return 0;
}

void CWndRoomHeader::OnDestroy()
{
    // The ids are zeroed as well as killed, because the setters and DrawTicker read a nonzero id
    // as a running timer.
    for (UINT_PTR* timer : {&m_nCounterTimer, &m_nTickerTimer}) {
        if (*timer)
            KillTimer(*timer);
        *timer = 0;
    }
    m_dwPool = 0;
    CWnd::OnDestroy();
}

void CWndRoomHeader::ReloadSkin()
{
    DeleteBitmaps();
    LoadBitmaps();
    m_frameSize = CSize();    // drawn again from the skin's pictures
    m_strTickerStrip.Empty(); // and in its font
    // A negative width makes StepTicker build and measure the text again at its next tick.
    m_nTickerWidth = -1;
    if (m_menuButton.GetSafeHwnd())
        m_menuButton.SetBitmap(LoadSkinBitmap(u"head_Menu.bmp"), kSkinKey, 4);
    if (m_infoButton.GetSafeHwnd())
        m_infoButton.SetBitmap(LoadSkinBitmap(u"head_OnePiece.bmp"), kSkinKey, 4);
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        // The window's size has not changed, so the layout is asked for directly to fit the new
        // pictures.
        OnSize(0, client.Width(), client.Height());
        Invalidate(FALSE);
    }
}

// Setters ---------------------------------------------------------------------

void CWndRoomHeader::SetRoomTitle(LONG roomId, const CString& name)
{
    m_strTitle = FormatText(u"(%d)%s", roomId, name.GetString());
    {
        // The list is shared, so the lookup holds its lock; the block ends the lock before the
        // repaint is requested.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        m_bFollowed = IsFollowedRoom(g_GlobalData.FavouriteRooms, roomId);
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndRoomHeader::SetJackpotWinner(const BYTE* record)
{
    if (!record || !m_jackpot)
        return;
    // The full kJackpotRecordSize bytes are read, so the caller's record must be at least that
    // long.
    std::memcpy(m_jackpot.get(), record, kJackpotRecordSize);
    m_winner = ReadJackpotRecord(*reinterpret_cast<const BYTE(*)[kJackpotRecordSize]>(m_jackpot.get()));
    m_nTickerWidth = -1;
    // The winner is kept even when no timer can start, because there is no window or this kind of
    // bar has no jackpot plate.
    if (!GetSafeHwnd() || !m_bJackpotPlate)
        return;
    // A running timer is stopped and set afresh, so m_nTickerTimer holds the id of the current
    // one.
    if (m_nTickerTimer)
        KillTimer(m_nTickerTimer);
    m_nTickerTimer = SetTimer(kTickerTimer, kTickerMs, nullptr);
}

void CWndRoomHeader::SetTreasurePool(DWORD value)
{
    // An unchanged value neither recomputes the targets nor wakes a counter that has come to rest.
    if (value == m_dwPool)
        return;
    m_dwPool = value;
    m_counter.target = CounterTargets(value);
    // A counter already rolling needs no new timer: its next tick heads for the new targets from
    // where the digits stand.
    if (!m_nCounterTimer && GetSafeHwnd() && m_bJackpotPlate)
        m_nCounterTimer = SetTimer(kCounterTimer, kCounterMs, nullptr);
}

void CWndRoomHeader::SetTreasureBoxCount(int count)
{
    m_nBoxCount = count;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndRoomHeader::SetNetState(int roundTripMs, int networkArea)
{
    m_nRoundTrip = roundTripMs;
    m_nNetArea = networkArea;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndRoomHeader::UpdateOnlineState()
{
    // The state is taken afresh from the user's role word, which also ends a pressed look left by
    // PressCaptionButton.
    m_nOnlineState = CUserRights::IsInvisible(g_GlobalData.CurrentUser.roleWord) ? kInvisible : kOnline;
    if (GetSafeHwnd())
        InvalidateRect(&m_rcStatus, FALSE);
}

// Timers ----------------------------------------------------------------------

void CWndRoomHeader::OnTimer(UINT_PTR id)
{
    if (id == kTickerTimer) {
        StepTicker();
        return;
    }
    if (id == kCounterTimer) {
        // The first tick on which no cell moved stops the timer; SetTreasurePool starts it again
        // for a new value.
        if (!StepCounter(m_counter)) {
            KillTimer(m_nCounterTimer);
            m_nCounterTimer = 0;
            return;
        }
        // A step rolls the counter's digits alone.
        InvalidateRect(&m_rcCounter, FALSE);
        return;
    }
    CWnd::OnTimer(id);
}

void CWndRoomHeader::StepTicker()
{
    // The text changes with the winner only; a tick moves it.
    if (m_nTickerWidth < 0) {
        const CString kind =
            JackpotKindText(m_winner.kindId, g_GlobalData.PartnerSites, g_GlobalData.PartnerSiteCount);
        m_strTicker = JackpotTickerText(m_winner, kind);
        CClientDC dc(this);
        // The measuring font must be the one DrawTicker draws with, or the text would come round
        // too early or too late.
        CDCSelector font(&dc, &g_SkinManager.NormalFont);
        m_nTickerWidth = dc.GetTextExtent(m_strTicker).cx;
    }
    // The offset carries on from where it was when the text changes, so a new winner does not
    // restart the scroll.
    m_nTickerOffset = NextTickerOffset(m_nTickerOffset, m_nTickerWidth, m_rcTicker.Width(), 3);
    InvalidateRect(&m_rcTicker, FALSE);
}

// Layout ----------------------------------------------------------------------

void CWndRoomHeader::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    // The union with a plain rectangle from row 13 down leaves just the top corners rounded, since
    // the rest of the room window joins on below.
    HRGN rounded = CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 5, 5);
    HRGN lower = CreateRectRgn(0, 13, cx, cy);
    CombineRgn(rounded, rounded, lower, RGN_OR);
    DeleteObject(lower);
    // The window takes over `rounded` here; deleting it afterwards would break the window's shape.
    SetWindowRgn(rounded, TRUE);

    const int r = cx;
    int right = r - 8;
    // Lays the three buttons out from right to left without gaps. The quarter height is one of the
    // four states stacked in a picture.
    auto place = [&](CRect& rect, HBITMAP bitmap) {
        const CSize size = BitmapSize(bitmap);
        rect.SetRect(right - size.cx, 0, right, size.cy / 4);
        right = rect.left;
    };
    place(m_rcClose, m_hRoomClose);
    place(m_rcMax, m_hRoomMax);
    place(m_rcMin, m_hRoomMin);
    // These two sit at fixed distances from the right edge and are emptied when their picture is
    // missing, so clicks there fall through to dragging.
    m_rcStatus = m_hUserStatus ? CRect(r - 241, 23, r - 174, 42) : CRect();
    m_rcSettings = m_hMainMenu ? CRect(r - 238, 8, r - 171, 22) : CRect();
    m_rcNet.SetRect(r - 163, 8, r - 113, 23);
    m_rcFollow.SetRect(455, 15, 515, 29);
    m_rcJackpot.SetRect(517, 13, 567, 29);
    m_rcCounter.SetRect(567, 13, 753, 29);
    // A bar 1200 wide gives a ticker from 777 to 933. At 1044 or less the maximum makes it empty,
    // and DrawTicker returns at once.
    m_rcTicker.SetRect(777, 13, std::max(777, r - 267), 29);
    // The child buttons place themselves as windows; just their position is set, and their size
    // comes from their own picture rows.
    for (auto [button, x] : {std::pair{&m_menuButton, 400}, std::pair{&m_infoButton, 681}})
        if (button->GetSafeHwnd())
            button->SetWindowPos(nullptr, x, 12, button->m_nWidth, button->m_nRowHeight,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Drawing ---------------------------------------------------------------------

void CWndRoomHeader::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CWndRoomHeader::Draw(CDC* dc)
{
    if (!GetSafeHwnd())
        return;
    // A caller without a DC gets a direct repaint through a client DC, which covers the whole bar
    // rather than an update region.
    if (!dc) {
        CClientDC own(this);
        Draw(&own);
        return;
    }
    CRect client;
    GetClientRect(&client);
    CMemoryDC memory; // the ticker's tick repaints the ticker only
    if (!memory.CreateForPaint(dc, client.Width(), client.Height(), FALSE))
        return;
    // The surface covers the paint's update region alone: a part wholly
    // outside it would draw nothing, and is not drawn (the ticker's ten
    // ticks a second would lay out the title, buttons and status each time).
    CRect box;
    // If the clip box cannot be read, every part is taken as visible rather than risk leaving one
    // out.
    if (dc->GetClipBox(&box) == RGN_ERROR)
        box = client;
    const auto shows = [&box](const CRect& part) {
        CRect common;
        return common.IntersectRect(box, part) != FALSE;
    };
    const int r = client.Width();
    const CSize net = BitmapSize(m_hNetRate);
    DrawFrame(&memory, client);
    // This box holds the title, the follow link and the link's underline. Anything drawn outside
    // it by DrawTitlePlate could be missed in a partial paint.
    if (shows(CRect(248, 14, 516, 30)))
        DrawTitlePlate(&memory);
    DrawJackpotPlate(&memory, client);
    DrawTreasureBox(&memory);
    CRect buttons;
    // One box for the three buttons is enough for the test, as they lie side by side.
    buttons.UnionRect(m_rcClose, m_rcMax);
    buttons.UnionRect(buttons, m_rcMin);
    if (shows(buttons))
        DrawCaptionButtons(&memory, m_hRoomMax, m_hRoomStore, m_hRoomMin, m_hRoomClose);
    if (shows(CRect(r - 241, 7, std::max(r - 171, r - 241 + BitmapSize(m_hUserStatus).cx), client.Height())))
        DrawStatusAndSettings(&memory, client);
    if (shows(CRect(r - net.cx / 10 - 113, 8, r - 113, 8 + net.cy)))
        DrawNetPicture(&memory, client);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

// The background and the plates are tiled from narrow pictures, hundreds of
// blits: they are drawn once and copied at each paint.
void CWndRoomHeader::DrawFrame(CDC* dc, const CRect& client)
{
    const CSize size = client.Size();
    // The cached frame depends on the size and the theme colour. New skin pictures change neither,
    // so ReloadSkin clears m_frameSize to force a redraw.
    if (size.cx != m_frameSize.cx || size.cy != m_frameSize.cy || g_SkinManager.ThemeDarkColor != m_frameTheme) {
        // The size is cleared before the surface is made, so a failed Create is tried again at the
        // next paint instead of passing for a valid frame.
        m_frameSize = CSize();
        m_frame.Release();
        if (!m_frame.Create(dc, size.cx, size.cy, FALSE))
            return;
        DrawBackground(&m_frame, client);
        // The plates overlap nothing that moves, so they belong in the cached frame while the
        // title, counter and ticker are drawn over it.
        if (m_hRoomName)
            DrawPlate(&m_frame, 200, 6, 512, m_hRoomName, 138);
        if (m_hRoomFight)
            DrawPlate(&m_frame, 517, 5, client.Width() - 247, m_hRoomFight, 158);
        m_frameSize = size;
        m_frameTheme = g_SkinManager.ThemeDarkColor;
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &m_frame, 0, 0, SRCCOPY);
}

void CWndRoomHeader::DrawBackground(CDC* dc, const CRect& client)
{
    // The theme colour lies under the pictures and shows where one is missing or shorter than the
    // bar.
    dc->FillSolidRect(&client, g_SkinManager.ThemeDarkColor);
    const CSize left = BitmapSize(m_hTopLeft), right = BitmapSize(m_hTopRight), mid = BitmapSize(m_hTopMid);
    if (m_hTopMid) {
        CPictureDC source(dc, m_hTopMid);
        // The middle is tiled just between the two end pictures; they are drawn afterwards at
        // their own size.
        TileBlit(*dc, left.cx, 0, client.Width() - left.cx - right.cx, client.Height(), source, 0, 0, mid.cx, mid.cy,
                 SRCCOPY);
    }
    if (m_hTopLeft) {
        CPictureDC source(dc, m_hTopLeft);
        dc->BitBlt(0, 0, left.cx, left.cy, &source, 0, 0, SRCCOPY);
    }
    if (m_hTopRight) {
        CPictureDC source(dc, m_hTopRight);
        dc->BitBlt(client.Width() - right.cx, 0, right.cx, right.cy, &source, 0, 0, SRCCOPY);
    }
}

void CWndRoomHeader::DrawTitlePlate(CDC* dc)
{
    // The title and the follow link stand on this plate, so without its picture neither is drawn.
    if (!m_hRoomName)
        return;
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    if (!m_strTitle.IsEmpty()) {
        dc->SetTextColor(RGB(0, 0, 0));
        CRect title(248, 14, 408, 27);
        dc->DrawText(m_strTitle, &title, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    const COLORREF link = g_SkinManager.TintColor(kLinkColor);
    dc->SetTextColor(link);
    const CString text = m_bFollowed ? u"取消关注" : u"关注房间";
    // This rectangle ends one row above the clickable m_rcFollow, leaving row 28 for the
    // underline.
    CRect follow(455, 15, 515, 28);
    dc->DrawText(text, &follow, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    // The underline marks the link at rest and goes away under the mouse; its width is held to the
    // link's box so that it cannot run past it.
    if (!m_bFollowHover) {
        const int width = std::min(dc->GetTextExtent(text).cx, follow.Width());
        dc->FillSolidRect(follow.left, follow.bottom, width, 1, kLinkColor);
    }
    dc->FillSolidRect(450, 15, 1, 14, link);
}

void CWndRoomHeader::DrawJackpotPlate(CDC* dc, const CRect&)
{
    // The counter and ticker stand on this plate and are left out together with it.
    if (!m_hRoomFight)
        return;
    DrawCounter(dc);
    DrawTicker(dc);
}

void CWndRoomHeader::DrawCounter(CDC* dc)
{
    for (int i = 0; i < kCounterCells; ++i) {
        // The cells are 11 pixels apart, so the ninth starts at 655.
        const int x = 567 + i * 11, y = 13;
        const DigitBands bands = CellBands(m_counter.current[static_cast<size_t>(i)]);
        m_digits.DrawRows(dc, x, y, bands.firstRow, bands.firstCount);
        // The second band fills what the first left of the cell's 18 rows. Its count is 0 unless
        // the strip wraps round, and the picture ignores an empty part.
        m_digits.DrawRows(dc, x, y + bands.firstCount, 0, bands.secondCount);
    }
}

void CWndRoomHeader::DrawTicker(CDC* dc)
{
    if (m_rcTicker.Width() <= 0)
        return;
    // A winner needs both a running timer and a user id; otherwise the ticker shows m_strTicker in
    // the other colour.
    const bool winner = m_nTickerTimer && m_winner.userId != 0;
    const int height = m_rcTicker.Height();
    // The text is laid out and drawn when it changes (the winner's ticker
    // text holds all it shows); a tick only moves it.
    const CString shows = CString(winner ? u"1" : u"0") + m_strTicker;
    // The key begins with 1 or 0, so the same text drawn in winner and plain form counts as
    // different, and a cleared key matches neither.
    if (shows != m_strTickerStrip || height != m_nTickerStripHeight) {
        // Cleared before the work starts, so a failure below leaves no key that would pass an
        // empty surface for a drawn one.
        m_strTickerStrip.Empty();
        m_tickerStrip.Release();
        // The kind is split off so that it can have a colour of its own; the winner's part follows
        // it directly.
        const CString kind = winner ? JackpotKindText(m_winner.kindId, g_GlobalData.PartnerSites,
                                                      g_GlobalData.PartnerSiteCount)
                                    : CString();
        const CString rest = winner ? JackpotWinnerText(m_winner) : m_strTicker;
        CSize kindSize, restSize;
        {
            CDCSelector font(dc, &g_SkinManager.NormalFont);
            kindSize = dc->GetTextExtent(kind);
            restSize = dc->GetTextExtent(rest);
        }
        const int width = kindSize.cx + restSize.cx;
        if (width <= 0 || !m_tickerStrip.Create(dc, width, height, FALSE))
            return;
        // Black is the transparent colour when the strip is copied to the bar, so the text has to
        // use other colours; the kind's near-black is visible for that reason.
        m_tickerStrip.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
        CDCSaver saved(&m_tickerStrip);
        m_tickerStrip.SetBkMode(TRANSPARENT);
        m_tickerStrip.SelectObject(&g_SkinManager.NormalFont);
        if (winner) {
            m_tickerStrip.SetTextColor(0x0A0A0A);
            // This puts the kind's last row at the bottom, level with the part drawn by DT_BOTTOM:
            // text 14 high in a ticker of 16 starts at row 2.
            m_tickerStrip.TextOut(0, height - 12 - (kindSize.cy - 12), kind);
            m_tickerStrip.SetTextColor(0x0935EE);
            CRect r(kindSize.cx, 0, width, height);
            m_tickerStrip.DrawText(rest, &r, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        } else {
            m_tickerStrip.SetTextColor(0x14FFFC);
            CRect r(0, 0, width, height);
            m_tickerStrip.DrawText(rest, &r, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        }
        // The key is stored last, once the surface really holds this text.
        m_strTickerStrip = shows;
        m_nTickerStripWidth = width;
        m_nTickerStripHeight = height;
    }
    const int width = m_nTickerStripWidth;
    CDCSaver saved(dc);
    // The strip can be wider than the ticker and starts outside it while scrolling, so it is
    // clipped to the ticker's rectangle.
    dc->IntersectClipRect(&m_rcTicker);
    TransparentBlit(*dc, m_rcTicker.left - m_nTickerOffset, m_rcTicker.top, width, height, m_tickerStrip, 0, 0, width,
                    height, RGB(0, 0, 0));
}

void CWndRoomHeader::DrawTreasureBox(CDC* dc)
{
    if (m_hOpTimes)
        DrawStripRow(dc, 738, 8, m_hOpTimes, 1, 0, kSkinKey);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetTextColor(g_SkinManager.TintColor(0x005427));
    const CString count = FormatText(u"%d", m_nBoxCount);
    const int width = dc->GetTextExtent(count).cx;
    // The count is centred in 26 pixels: a width of 20 starts at 745. A wider one starts at the
    // left end and runs on to the right.
    const int x = width >= 27 ? 742 : 742 + (26 - width) / 2;
    dc->TextOut(x, 15, count);
}

// The pictures come as arguments so that a derived bar can draw its own with the same states and
// rectangles. A state doubles as the row of the four-row strip.
void CWndRoomHeader::DrawCaptionButtons(CDC* dc, HBITMAP maximise, HBITMAP restore, HBITMAP minimise, HBITMAP close)
{
    const bool zoomed = IsRoomMaximized();
    struct Button {
        const CRect& rect;
        HBITMAP bitmap;
        int state;
    } buttons[] = {{m_rcClose, close, m_nCloseState},
                   {m_rcMax, zoomed && restore ? restore : maximise, m_nMaxState},
                   {m_rcMin, minimise, m_nMinState}};
    for (const Button& b : buttons)
        if (b.bitmap && !b.rect.IsRectEmpty())
            DrawStripRow(dc, b.rect.left, b.rect.top, b.bitmap, 4, b.state, kSkinKey);
}

void CWndRoomHeader::DrawStatusAndSettings(CDC* dc, const CRect& client)
{
    const int r = client.Width();
    if (m_hUserStatus)
        DrawStripRow(dc, r - 241, 22, m_hUserStatus, 4, m_nOnlineState, kSkinKey);
    if (!m_hMainMenu)
        return;
    DrawStripRow(dc, r - 238, 7, m_hMainMenu, 1, 0, kSkinKey);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetTextColor(RGB(0, 0, 0));
    // The label takes the space between the menu picture and a fixed right end, so a wider picture
    // leaves less room for it.
    CRect text(r - 237 + BitmapSize(m_hMainMenu).cx, 8, r - 171, 21);
    dc->DrawText(u"个人设置", &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Unlike the follow link, this label is underlined just while the mouse is on it.
    if (m_bSettingsHover) {
        const int width = std::min(dc->GetTextExtent(CString(u"个人设置")).cx, text.Width());
        dc->FillSolidRect(text.left, text.bottom, width, 1, RGB(0, 0, 0));
    }
}

void CWndRoomHeader::DrawNetPicture(CDC* dc, const CRect& client)
{
    if (!m_hNetRate)
        return;
    const CSize size = BitmapSize(m_hNetRate);
    // Ten frames lie side by side: in a picture 500 wide, frame 3 is the 50 columns from 150. Its
    // right end stays 113 pixels from the bar's edge, where m_rcNet ends too.
    const int frame = size.cx / 10;
    CPictureDC source(dc, m_hNetRate);
    if (source.IsReady())
        TransparentBlit(*dc, client.Width() - frame - 113, 8, frame, size.cy, source, GetNetFrame() * frame, 0, frame,
                        size.cy, kSkinKey);
}

// Mouse -----------------------------------------------------------------------

bool CWndRoomHeader::IsRoomMaximized() const
{
    // A bar without a room, or a room whose window does not exist yet, counts as not maximised.
    CWnd* room = m_pRoom ? m_pRoom->RoomWindow() : nullptr;
    return room && room->GetSafeHwnd() && room->IsZoomed();
}

void CWndRoomHeader::TrackLeave()
{
    // One leave request is enough until the mouse has left. If the request fails the flag stays 0,
    // and the next move tries again.
    if (m_bTracking)
        return;
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bTracking = TrackMouseEvent(&track) ? 1 : 0;
}

void CWndRoomHeader::SetHoverCursor(LPCWSTR cursor)
{
    // The cursor is both remembered for OnSetCursor and set at once. Null shows the arrow now and
    // leaves later requests to the default handling.
    m_hCursor = cursor ? LoadCursorW(nullptr, cursor) : nullptr;
    SetCursor(m_hCursor ? m_hCursor : LoadCursorW(nullptr, IDC_ARROW));
}

bool CWndRoomHeader::TrackBorder(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // A maximised room cannot be sized, so its edges count as plain bar.
    m_nBorderHit = IsRoomMaximized() ? kBorderNone : HitBorder(point.x, point.y, client.Width(), client.Height());
    switch (m_nBorderHit) {
    case kBorderLeft:
    case kBorderRight: SetHoverCursor(IDC_SIZEWE); return true;
    case kBorderTop: SetHoverCursor(IDC_SIZENS); return true;
    case kBorderTopLeft: SetHoverCursor(IDC_SIZENWSE); return true;
    case kBorderTopRight: SetHoverCursor(IDC_SIZENESW); return true;
    case kBorderNone: break;
    }
    // False tells the mouse handler that the cursor is still its to choose; true means a sizing
    // cursor is already in place.
    return false;
}

void CWndRoomHeader::SetTip(const CString& text)
{
    // The whole bar is one tool whose text changes with the part under the mouse. Moves within a
    // part bring the same text again and stop here.
    if (text == m_strTip || !m_tooltip.GetSafeHwnd())
        return;
    m_strTip = text;
    m_tooltip.UpdateTipText(text, this);
}

bool CWndRoomHeader::TrackCaptionButtons(CPoint point)
{
    bool changed = false;
    struct Button {
        const CRect& rect;
        int& state;
        CString tip;
    } buttons[] = {{m_rcClose, m_nCloseState, u"关闭房间返回大厅"},
                   {m_rcMax, m_nMaxState, IsRoomMaximized() ? u"恢复窗口" : u"最大化窗口"},
                   {m_rcMin, m_nMinState, u"最小化"}};
    for (Button& b : buttons) {
        const bool inside = Inside(b.rect, point);
        // A pressed button keeps its look while the mouse stays on it, because just a normal one
        // turns to hover. Leaving the button resets either state.
        if (inside && b.state == kNormal) {
            b.state = kHover;
            InvalidateRect(&b.rect, FALSE);
            changed = true;
        } else if (!inside && b.state != kNormal) {
            b.state = kNormal;
            InvalidateRect(&b.rect, FALSE);
            changed = true;
        }
        // The tip is set even when the state has not changed, so the maximise button's text can
        // follow the room window.
        if (inside)
            SetTip(b.tip);
    }
    return changed;
}

void CWndRoomHeader::TrackStatus(CPoint point)
{
    if (Inside(m_rcStatus, point))
        SetTip(CUserRights::IsInvisible(g_GlobalData.CurrentUser.roleWord) ? u"隐身" : u"在线");
}

void CWndRoomHeader::ClearCaptionHover()
{
    for (auto [state, rect] : {std::pair{&m_nCloseState, &m_rcClose}, std::pair{&m_nMaxState, &m_rcMax},
                               std::pair{&m_nMinState, &m_rcMin}})
        if (*state != kNormal) {
            *state = kNormal;
            InvalidateRect(rect, FALSE);
        }
}

void CWndRoomHeader::OnMouseMove(UINT flags, CPoint point)
{
    TrackLeave();
    // The border comes first because its result decides below whether the hand or arrow may be
    // set.
    const bool onBorder = TrackBorder(point);
    TrackCaptionButtons(point);
    TrackStatus(point);
    struct Flag {
        const CRect& rect;
        int& hover;
    } flagsOf[] = {{m_rcJackpot, m_bJackpotHover}, {m_rcSettings, m_bSettingsHover}, {m_rcFollow, m_bFollowHover}};
    bool hand = false;
    for (Flag& f : flagsOf) {
        const int inside = Inside(f.rect, point) ? 1 : 0;
        hand = hand || inside;
        // A part is repainted when the mouse enters or leaves it, not at every move inside it.
        if (inside != f.hover) {
            f.hover = inside;
            InvalidateRect(&f.rect, FALSE);
        }
    }
    if (!onBorder)
        SetHoverCursor(hand ? IDC_HAND : nullptr);
    CWnd::OnMouseMove(flags, point);
}

void CWndRoomHeader::OnMouseLeave()
{
    // A leave request is spent once reported; clearing the flag lets TrackLeave make a new one
    // when the mouse returns.
    m_bTracking = 0;
    ClearCaptionHover();
    for (auto [hover, rect] : {std::pair{&m_bJackpotHover, &m_rcJackpot}, std::pair{&m_bSettingsHover, &m_rcSettings},
                               std::pair{&m_bFollowHover, &m_rcFollow}})
        if (*hover) {
            *hover = 0;
            InvalidateRect(rect, FALSE);
        }
    m_nBorderHit = kBorderNone;
    m_hCursor = nullptr;
}

BOOL CWndRoomHeader::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // Returning TRUE stops the default handling, which would put the class's arrow back over a
    // hand or sizing cursor.
    if (m_hCursor) {
        SetCursor(m_hCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(window, hitTest, message);
}

bool CWndRoomHeader::PressCaptionButton(CPoint point)
{
    for (auto [state, rect] : {std::pair{&m_nCloseState, &m_rcClose}, std::pair{&m_nMaxState, &m_rcMax},
                               std::pair{&m_nMinState, &m_rcMin}})
        if (Inside(*rect, point)) {
            *state = kPressed;
            InvalidateRect(rect, FALSE);
            return true;
        }
    if (Inside(m_rcStatus, point)) {
        if (m_nOnlineState == kOnline || m_nOnlineState == kInvisible)
            ++m_nOnlineState;
        InvalidateRect(&m_rcStatus, FALSE);
        return true;
    }
    return false;
}

void CWndRoomHeader::PostRoomCommand(UINT command, CPoint point)
{
    if (m_pRoom && m_pRoom->RoomWindow()->GetSafeHwnd())
        m_pRoom->RoomWindow()->PostMessage(WM_SYSCOMMAND, command, MAKELPARAM(point.x, point.y));
}

bool CWndRoomHeader::ReleaseCaptionButton(CPoint point)
{
    if (Inside(m_rcClose, point)) {
        PostRoomCommand(SC_CLOSE, point);
        return true;
    }
    if (Inside(m_rcMax, point)) {
        PostRoomCommand(IsRoomMaximized() ? SC_RESTORE : SC_MAXIMIZE, point);
        return true;
    }
    if (Inside(m_rcMin, point)) {
        PostRoomCommand(SC_MINIMIZE, point);
        return true;
    }
    // The switch acts just after a press that began on it, as the state shows; the new state
    // itself comes through UpdateOnlineState.
    if (Inside(m_rcStatus, point) && (m_nOnlineState == kOnlinePressed || m_nOnlineState == kInvisiblePressed)) {
        if (m_pRoom)
            m_pRoom->OnInvisible();
        InvalidateRect(&m_rcStatus, FALSE);
        return true;
    }
    return false;
}

void CWndRoomHeader::DragRoomWindow(CPoint point)
{
    if (!m_pRoom || !m_pRoom->RoomWindow()->GetSafeHwnd() || IsRoomMaximized())
        return;
    CRect client;
    GetClientRect(&client);
    const BorderHit hit = HitBorder(point.x, point.y, client.Width(), client.Height());
    // A press on the border sizes the room window and one elsewhere moves it, both through the
    // system's own commands.
    const UINT command = hit != kBorderNone ? SizeCommandFor(hit) : kDragWindowCommand;
    // Sent rather than posted: the system runs its move or size loop inside this call, so it comes
    // back when the drag has ended.
    m_pRoom->RoomWindow()->SendMessage(WM_SYSCOMMAND, command, MAKELPARAM(point.x, point.y));
}

void CWndRoomHeader::OnLButtonDown(UINT flags, CPoint point)
{
    // Pressing the network picture or the jackpot label starts nothing (the
    // release acts); the press stays with the bar rather than reaching the room window.
    if (Inside(m_rcNet, point) || Inside(m_rcJackpot, point))
        return;
    // Parts with an action of their own are tried first, since the drag at the end takes whatever
    // press is left.
    if (PressCaptionButton(point))
        return;
    if (Inside(m_rcSettings, point)) {
        GetRoomHost().OpenSettingsDialog(kSettingsPersonalPage, this);
        return;
    }
    if (Inside(m_rcFollow, point)) {
        ToggleFollow();
        return;
    }
    DragRoomWindow(point);
}

void CWndRoomHeader::OnLButtonUp(UINT flags, CPoint point)
{
    if (ReleaseCaptionButton(point))
        return;
    if (Inside(m_rcNet, point)) {
        GetRoomHost().OpenSettingsDialog(kSettingsNetworkPage, this);
        return;
    }
    if (Inside(m_rcJackpot, point)) {
        OpenUrl(m_hWnd, g_GlobalData.WinningPage, SW_SHOWNORMAL);
        return;
    }
}

void CWndRoomHeader::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The first click of the pair has already asked the room to close, so the second must not also
    // maximise or restore it.
    if (Inside(m_rcClose, point))
        return;
    if (Inside(m_rcNet, point)) {
        GetRoomHost().OpenSettingsDialog(kSettingsNetworkPage, this);
        return;
    }
    // A double click elsewhere on the bar switches between maximised and restored, as on an
    // ordinary title bar.
    if (m_pRoom && m_pRoom->RoomWindow()->GetSafeHwnd())
        m_pRoom->RoomWindow()->PostMessage(WM_SYSCOMMAND, IsRoomMaximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void CWndRoomHeader::ToggleFollow()
{
    if (!m_pRoom)
        return;
    // Guests are told why and leave before the shared list is touched.
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId))) {
        m_pRoom->ShowSystemMessage(u"对不起游客不能关注房间，请登录或注册！", 10);
        return;
    }
    const LONG roomId = m_pRoom->GetCurrentRoomId();
    if (roomId <= 0) // not in a room (yet): there is nothing to follow
        return;
    {
        // The block holds the lock for the change alone and ends before the host is asked to show
        // the list. The flag passed in picks adding or removing, and the returned one replaces it.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        m_bFollowed = ToggleFollowedRoom(g_GlobalData.FavouriteRooms, roomId, m_bFollowed,
                                         static_cast<LONG>(g_GlobalData.Now()));
    }
    GetRoomHost().ShowFavouriteRooms();
    InvalidateRect(&m_rcFollow, FALSE);
}

void CWndRoomHeader::OnMenuButton()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // The position travels in one value, y in the high half and x in the low. The mask matters on
    // a screen left of the main one: x = -100 would otherwise set the high bits and spoil y.
    if (CWnd* main = GetRoomHost().MainWindow(); main && main->GetSafeHwnd())
        main->PostMessage(WM_ROOM_HEADER_MENU, static_cast<WPARAM>((cursor.y << 16) | (cursor.x & 0xFFFF)), 0);
}

void CWndRoomHeader::OnInfoButton()
{
    if (m_pRoom)
        m_pRoom->RequestOwnUserInfo();
}

BOOL CWndRoomHeader::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages just through this relay, so its texts would not appear
    // without it. The handle is tested because messages can come before OnCreate has made the
    // tooltip.
    if (m_tooltip.GetSafeHwnd() && msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONDBLCLK)
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}
