/*
 * Paints a caption bar off-screen and scrolls the latest gift across it, reusing the base bar's
 * caption buttons, border tracking and window dragging. AddRecentGift turns a record into stored
 * texts and starts a timer; its ticks move m_nScroll and invalidate the bar, and the base's paint
 * handler then comes back to this Draw. The pictures must be loaded before OnSize runs, because
 * their sizes set the rectangles that drawing and the mouse handlers share.
 */
#include "new_room_header.h"

#include "dc_scopes.h"
#include "gift_catalogue.h"
#include "global_data.h"
#include "memory_dc.h"
#include "room_host.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>
#include <mutex>

IMPLEMENT_DYNAMIC(CWndNewRoomHeader, CWndRoomHeader)

BEGIN_MESSAGE_MAP(CWndNewRoomHeader, CWndRoomHeader)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kYellow = 0x00F6FF;

// Reads a fixed-size field that may fill its whole array without a terminator: the search stops at
// `size`, so nothing past the array is read.
CString WideField(const WCHAR* field, size_t size)
{
    const WCHAR* end = std::find(field, field + size, u'\0');
    return CString(field, static_cast<int>(end - field));
}

} // namespace

// With the plate flag off, the inherited SetJackpotWinner and SetTreasurePool store their values
// but start no timer for this bar.
CWndNewRoomHeader::CWndNewRoomHeader() { m_bJackpotPlate = false; }

CWndNewRoomHeader::~CWndNewRoomHeader() { DeleteBitmaps(); }

void CWndNewRoomHeader::LoadBitmaps()
{
    struct Entry {
        HBITMAP* bitmap;
        const char16_t* name;
    } entries[] = {
        {&m_hTopLeft, u"newtopleft.bmp"},   {&m_hTopMid, u"newtopmid.bmp"},     {&m_hTopRight, u"newtopright.bmp"},
        {&m_hMax, u"newroommax.bmp"},       {&m_hMin, u"newroommin.bmp"},       {&m_hClose, u"newroomclose.bmp"},
        {&m_hStore, u"newroomstore.bmp"},   {&m_hStatus, u"newuserstatus.bmp"}, {&m_hRoomSetting, u"roomsetting.bmp"},
        {&m_hMainSetting, u"mainsetting.bmp"},
    };
    // Handles already set are kept, so new skin pictures come in only after DeleteBitmaps has
    // nulled the old ones.
    for (const Entry& e : entries)
        if (!*e.bitmap)
            *e.bitmap = LoadSkinBitmap(e.name);
}

void CWndNewRoomHeader::DeleteBitmaps()
{
    for (HBITMAP* b : {&m_hTopLeft, &m_hTopMid, &m_hTopRight, &m_hMax, &m_hMin, &m_hClose, &m_hStore, &m_hStatus,
                       &m_hRoomSetting, &m_hMainSetting})
        DeleteBitmap(*b);
}

int CWndNewRoomHeader::OnCreate(LPCREATESTRUCT cs)
{
    // This goes to CWnd, past the base bar's OnCreate, so the digit strip, the jackpot record and
    // the two child buttons are not made here. The tooltip and pictures therefore have to be set
    // up below.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_tooltip.Create(this);
    m_tooltip.SetMaxTipWidth(100);
    m_tooltip.AddTool(this, u"");
    LoadBitmaps();
    // A missing logo does not stop the window from being created; DrawRoomInfo then draws the text
    // without it.
    if (!m_logo.Load(CSkinManager::SkinFolder() + u"logo.png"))
        m_logo.Release();
    return 0;
}

void CWndNewRoomHeader::ReloadSkin()
{
    DeleteBitmaps();
    LoadBitmaps();
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        // The window keeps its size, so no WM_SIZE comes by itself; the rectangles are laid out
        // again here because the new pictures may measure differently.
        OnSize(0, client.Width(), client.Height());
        Invalidate(FALSE);
    }
}

void CWndNewRoomHeader::SetRoomInfo(const CString& text, int number)
{
    m_strInfo = text;
    m_nInfoNumber = number;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndNewRoomHeader::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    // Joining a rounded rectangle with a plain one from row 13 down squares off the lower corners,
    // leaving the top two rounded.
    HRGN rounded = CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 5, 5);
    HRGN lower = CreateRectRgn(0, 13, cx, cy);
    CombineRgn(rounded, rounded, lower, RGN_OR);
    DeleteObject(lower);
    // The system owns the region after this call, so `rounded` must not be deleted here, unlike
    // `lower`.
    SetWindowRgn(rounded, TRUE);

    int right = cx;
    // Places the pictures from the right edge leftwards, each starting where the last one ended
    // less its gap. A picture holds four states stacked, hence a quarter of its height; a missing
    // one measures 0 by 0 and leaves an empty rectangle.
    auto place = [&](CRect& rect, HBITMAP bitmap, int gap, int top) {
        const CSize size = BitmapSize(bitmap);
        right -= gap;
        rect.SetRect(right - size.cx, top, right, top + size.cy / 4);
        right = rect.left;
    };
    place(m_rcClose, m_hClose, 0, 0);
    place(m_rcMax, m_hMax, 0, 0);
    place(m_rcMin, m_hMin, 0, 0);
    place(m_rcSettings, m_hMainSetting, 6, 11);
    place(m_rcRoomMenu, m_hRoomSetting, 6, 11);
    place(m_rcStatus, m_hStatus, 3, 11);
    // These parts of the base bar do not exist here. Empty rectangles keep inherited handlers,
    // such as the double click's test of m_rcNet, from hitting them.
    m_rcNet.SetRectEmpty();
    m_rcFollow.SetRectEmpty();
    m_rcJackpot.SetRectEmpty();
    // The ticker ends 8 pixels before the status picture: with that at 600 it spans 234 to 592. On
    // a narrow bar the maximum makes it empty, and DrawGiftTicker then draws nothing.
    m_rcGiftTicker.SetRect(234, 0, std::max(234, m_rcStatus.left - 8), cy);
}

void CWndNewRoomHeader::Draw(CDC* dc)
{
    if (!GetSafeHwnd())
        return;
    // Without a DC the bar paints straight to its own client area, by calling itself once with a
    // DC of its own.
    if (!dc) {
        CClientDC own(this);
        Draw(&own);
        return;
    }
    CRect client;
    GetClientRect(&client);
    CMemoryDC memory;
    if (!memory.Create(dc, client.Width(), client.Height(), FALSE))
        return;
    memory.FillSolidRect(&client, kTickerBack);
    const CSize left = BitmapSize(m_hTopLeft), right = BitmapSize(m_hTopRight), mid = BitmapSize(m_hTopMid);
    if (m_hTopMid) {
        CPictureDC source(&memory, m_hTopMid);
        TileBlit(memory, left.cx, 0, client.Width() - left.cx - right.cx, client.Height(), source, 0, 0, mid.cx,
                 mid.cy, SRCCOPY);
    }
    if (m_hTopLeft) {
        CPictureDC source(&memory, m_hTopLeft);
        memory.BitBlt(0, 0, left.cx, left.cy, &source, 0, 0, SRCCOPY);
    }
    if (m_hTopRight) {
        CPictureDC source(&memory, m_hTopRight);
        memory.BitBlt(client.Width() - right.cx, 0, right.cx, right.cy, &source, 0, 0, SRCCOPY);
    }
    DrawCaptionButtons(&memory, m_hMax, m_hStore, m_hMin, m_hClose);
    if (m_hMainSetting)
        DrawStripRow(&memory, m_rcSettings.left, m_rcSettings.top, m_hMainSetting, 4, m_bSettingsHover ? 1 : 0,
                     kSkinKey);
    if (m_hRoomSetting)
        DrawStripRow(&memory, m_rcRoomMenu.left, m_rcRoomMenu.top, m_hRoomSetting, 4, m_bRoomMenuHover ? 1 : 0,
                     kSkinKey);
    if (m_hStatus)
        DrawStripRow(&memory, m_rcStatus.left, m_rcStatus.top, m_hStatus, 4, m_nOnlineState, kSkinKey);
    DrawRoomInfo(&memory);
    if (!g_GlobalData.KtvRoom)
        DrawGiftTicker(&memory);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CWndNewRoomHeader::DrawRoomInfo(CDC* dc)
{
    // The information text governs the whole block: while it is empty, neither the logo nor the
    // number is drawn.
    if (m_strInfo.IsEmpty())
        return;
    if (m_logo.IsValid())
        m_logo.Draw(dc, 10, 3);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kWhite);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->TextOut(10 + 45, 8, m_strInfo);
    if (m_nInfoNumber != 0)
        dc->TextOut(10 + 45, 8 + 16, CString(FormatText(u"%d", m_nInfoNumber)));
}

int CWndNewRoomHeader::MeasureTicker(CDC* dc) const
{
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.YaHeiBoldFont20);
    // Adds up the same pieces in the same fonts as DrawGiftTicker draws them, the time in the
    // smaller font. A piece added to one must be added to the other, or the line is cut off or
    // scrolls too far.
    int width = m_nGiftWidth + 5 +
                dc->GetTextExtent(m_strSender + u"送给" + m_strReceiver + m_strAmount + m_strPropName).cx;
    if (!m_strNote.IsEmpty())
        width += dc->GetTextExtent(m_strNote).cx;
    dc->SelectObject(&g_SkinManager.YaHeiBoldFont12);
    return width + dc->GetTextExtent(m_strTime).cx;
}

void CWndNewRoomHeader::DrawGiftTicker(CDC* dc)
{
    // Until the first gift has started the timer there is no line to show.
    if (!m_nGiftTimer || m_rcGiftTicker.Width() <= 0)
        return;
    m_nTextWidth = MeasureTicker(dc);
    const int height = m_rcGiftTicker.Height();
    CMemoryDC line;
    if (m_nTextWidth <= 0 || !line.Create(dc, m_nTextWidth, height, FALSE))
        return;
    line.FillSolidRect(0, 0, m_nTextWidth, height, kTickerBack);
    CDCSaver saved(&line);
    line.SetBkMode(TRANSPARENT);
    line.SelectObject(&g_SkinManager.YaHeiBoldFont20);
    // One character gives the line height that centres the text: 20 rows of text in a bar of 50
    // start at row 15.
    const int textHeight = line.GetTextExtent(CString(u"送")).cy;
    const int top = (height - textHeight) / 2;
    // The picture stands on the bottom of the text, so one 30 rows high starts at row 5 there; a
    // taller one is held at row 0.
    if (m_gift.IsValid())
        m_gift.Draw(&line, 0, std::max(0, top + textHeight - m_gift.GetHeight()));
    int x = m_nGiftWidth + 5;
    // The null entry stands for the fixed word between the two names, which has its own colour.
    const std::pair<const CString*, COLORREF> parts[] = {{&m_strSender, kWhite},     {nullptr, kYellow},
                                                         {&m_strReceiver, kWhite},   {&m_strAmount, kYellow},
                                                         {&m_strPropName, kWhite},   {&m_strNote, kWhite}};
    const CString give = u"送给";
    for (const auto& [text, colour] : parts) {
        const CString& t = text ? *text : give;
        line.SetTextColor(colour);
        line.TextOut(x, top, t);
        x += line.GetTextExtent(t).cx;
    }
    line.SelectObject(&g_SkinManager.YaHeiBoldFont12);
    line.SetTextColor(kWhite);
    line.TextOut(x, top + 10, m_strTime);

    CDCSaver clip(dc);
    dc->IntersectClipRect(&m_rcGiftTicker);
    // The line was filled with kTickerBack, which serves as the transparent colour here, so the
    // bar's background shows through. A negative m_nScroll starts the line to the right of the
    // ticker's left edge, and the clip keeps it off the neighbouring pictures.
    TransparentBlit(*dc, m_rcGiftTicker.left - m_nScroll, m_rcGiftTicker.top, m_nTextWidth, height, line, 0, 0,
                    m_nTextWidth, height, kTickerBack);
}

bool CWndNewRoomHeader::LookUpProp(LONG propId, PropInfo& out) const
{
    // The lock covers both the null test and the search, so the catalogue cannot be swapped
    // between them by code that takes the same lock.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    return g_GlobalData.CurrentProps && FindProp(*g_GlobalData.CurrentProps, propId, out);
}

CString CWndNewRoomHeader::GiftPicturePath(LONG propId) const
{
    return g_GlobalData.AppPath + RecentGiftPicture(propId, m_nPartnerId == g_GlobalData.GetPartnerId(),
                                                    m_pRoom ? m_pRoom->GetRoomKind() : 0);
}

void CWndNewRoomHeader::AddRecentGift(const BYTE* record, size_t size)
{
    const auto gift = ReadRecentGift(record, size);
    if (!gift)
        return;
    PropInfo prop{};
    const bool known = LookUpProp(gift->propId, prop);
    if (known) {
        // When the file does not load the picture is empty and its width 0, so the text moves left
        // to fill the space.
        if (!m_gift.Load(GiftPicturePath(gift->propId)))
            m_gift.Release();
        m_nGiftWidth = m_gift.GetWidth();
    }
    const GiftTickerNames names = MakeGiftTickerNames(*gift, g_GlobalData.CurrentUser.userId, [this](LONG userId) {
        // Zeroed so that the name is an empty string if nothing is written to it; without a room
        // or a known user the callback returns an empty name.
        WCHAR name[64] = {};
        DWORD role = 0;
        if (m_pRoom && m_pRoom->GetUserInfo(userId, name, &role, nullptr))
            return WideField(name, 64);
        return CString();
    });
    // An absent text leaves the member as the previous gift set it.
    for (auto [target, text] : {std::pair{&m_strSender, &names.sender}, std::pair{&m_strReceiver, &names.receiver},
                                std::pair{&m_strNote, &names.note}, std::pair{&m_strTime, &names.time}})
        if (*text)
            *target = **text;
    m_strAmount = FormatText(u"%d%s", gift->amount, known ? WideField(prop.UNIT, 10).GetString() : u"");
    m_strPropName = known ? WideField(prop.Name, 32) : CString();
    // 0 marks the width as unknown, so the next tick measures the new line.
    m_nTextWidth = 0;
    // The texts are complete by now, so a gift that comes before the window exists is still
    // readable through the getters; only the timer needs a window.
    if (!GetSafeHwnd())
        return;
    if (m_nGiftTimer)
        KillTimer(m_nGiftTimer);
    m_nGiftTimer = SetTimer(kGiftTickerTimer, kGiftTickerMs, nullptr);
}

CString CWndNewRoomHeader::GetTickerLine() const
{
    return m_strSender + u"送给" + m_strReceiver + m_strAmount + m_strPropName + m_strNote + m_strTime;
}

void CWndNewRoomHeader::OnTimer(UINT_PTR id)
{
    if (id != kGiftTickerTimer) {
        KillTimer(id); // this bar draws no jackpot ticker or counter
        return;
    }
    // The width must be known before the step: with 0, NextTickerOffset would take the line as
    // already passed and jump back.
    if (m_nTextWidth == 0) {
        CClientDC dc(this);
        m_nTextWidth = MeasureTicker(&dc);
    }
    // Four pixels every 50 ms make about 80 pixels a second.
    m_nScroll = NextTickerOffset(m_nScroll, m_nTextWidth, m_rcGiftTicker.Width(), 4);
    Invalidate(FALSE);
}

void CWndNewRoomHeader::OnMouseMove(UINT flags, CPoint point)
{
    TrackLeave();
    const bool onBorder = TrackBorder(point);
    TrackCaptionButtons(point);
    TrackStatus(point);
    bool hand = false;
    for (auto [rect, hover] : {std::pair{&m_rcRoomMenu, &m_bRoomMenuHover}, std::pair{&m_rcSettings, &m_bSettingsHover}}) {
        const int inside = !rect->IsRectEmpty() && rect->PtInRect(point) ? 1 : 0;
        hand = hand || inside;
        if (inside != *hover) {
            *hover = inside;
            InvalidateRect(rect, FALSE);
        }
    }
    // TrackBorder has already set a sizing cursor when the point is on the border, and setting the
    // hand or arrow here would replace it.
    if (!onBorder)
        SetHoverCursor(hand ? IDC_HAND : nullptr);
    CWnd::OnMouseMove(flags, point);
}

void CWndNewRoomHeader::OnMouseLeave()
{
    // The system drops the leave request once it has reported it, so the flag is cleared to let
    // the next move ask again.
    m_bTracking = 0;
    ClearCaptionHover();
    for (auto [rect, hover] : {std::pair{&m_rcRoomMenu, &m_bRoomMenuHover}, std::pair{&m_rcSettings, &m_bSettingsHover}})
        if (*hover) {
            *hover = 0;
            InvalidateRect(rect, FALSE);
        }
    m_nBorderHit = kBorderNone;
    m_hCursor = nullptr;
}

void CWndNewRoomHeader::OnLButtonDown(UINT flags, CPoint point)
{
    // The buttons and pictures are tested before the drag, which would otherwise take every press
    // on the bar.
    if (PressCaptionButton(point))
        return;
    if (!m_rcRoomMenu.IsRectEmpty() && m_rcRoomMenu.PtInRect(point)) {
        if (CWnd* main = GetRoomHost().MainWindow(); main && main->GetSafeHwnd())
            main->PostMessage(WM_ROOM_HEADER_MENU,
                              static_cast<WPARAM>((m_rcSettings.bottom << 16) | (m_rcSettings.left & 0xFFFF)), 0);
        return;
    }
    if (!m_rcSettings.IsRectEmpty() && m_rcSettings.PtInRect(point)) {
        GetRoomHost().OpenSettingsDialog(kSettingsPersonalPage, this);
        return;
    }
    DragRoomWindow(point);
}

void CWndNewRoomHeader::OnLButtonUp(UINT flags, CPoint point)
{
    ReleaseCaptionButton(point);
}
