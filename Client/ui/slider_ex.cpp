/*
 * Paints a slider and turns mouse input into positions, leaving range, position and played marks
 * to m_model. SetRange and SetPos change the model first and then paint at once if the window
 * exists. Draw composes the picture off screen, from bitmaps when there is a channel picture and
 * from flat colours otherwise, and stores the thumb's rectangle in m_rcThumb on the way. The mouse
 * handlers hit-test against that rectangle, so it is as fresh as the last drawing. Releasing the
 * button sends the position to the parent.
 */
#include "slider_ex.h"

#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSliderEx, CWnd)

BEGIN_MESSAGE_MAP(CSliderEx, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

void FreeShare(HBITMAP& b)
{
    if (b)
        DeleteObject(b);
    b = nullptr;
}

CSize SizeOf(HBITMAP b)
{
    BITMAP bm{};
    if (!b || !GetObjectW(b, sizeof bm, &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

} // namespace

CSliderEx::~CSliderEx()
{
    FreeShare(m_hBackground);
    FreeShare(m_hChannel);
    FreeShare(m_hThumb);
}

BOOL CSliderEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, u"", style, rect, parent, id);
}

void CSliderEx::SetBitmaps(HBITMAP background, HBITMAP channel, HBITMAP thumb, int filledRow, int channelRows)
{
    FreeShare(m_hBackground);
    FreeShare(m_hChannel);
    FreeShare(m_hThumb);
    m_hBackground = background ? ShareBitmap(background) : nullptr;
    m_hChannel = channel ? ShareBitmap(channel) : nullptr;
    m_hThumb = thumb ? ShareBitmap(thumb) : nullptr;
    m_nFilledRow = filledRow;
    // DrawPictures divides the channel's height by this, so a count of 0 or less becomes 1.
    m_nChannelRows = channelRows > 0 ? channelRows : 1;
    // Without a thumb picture the previous width stays, since the position mapping and the flat
    // thumb still use it.
    if (m_hThumb)
        m_nThumbWidth = SizeOf(m_hThumb).cx;
    if (m_hWnd)
        Invalidate();
}

void CSliderEx::SetRange(int minimum, int maximum, BOOL trackPlayed)
{
    m_model.SetRange(minimum, maximum, trackPlayed);
    if (minimum < maximum && m_hWnd)
        Redraw();
}

int CSliderEx::SetPos(int position, BOOL force)
{
    // During a drag the pointer owns the position: an unforced call changes nothing and returns
    // the current position.
    if (m_bDragging && !force)
        return m_model.m_nPos;
    int previous = m_model.SetPos(position, force, m_bDragging);
    if (m_hWnd)
        Redraw();
    return previous;
}

void CSliderEx::Redraw()
{
    CClientDC dc(this);
    Draw(&dc);
}

void CSliderEx::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

// Draw covers the whole client area, so erasing first would only add flicker.
BOOL CSliderEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CSliderEx::Draw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CMemoryDC mem;
    mem.Create(dc, client.Width(), client.Height(), FALSE);
    if (m_hChannel)
        DrawPictures(&mem, client);
    else
        DrawFlat(&mem, client);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

// Layers go from back to front: background, empty channel, filled channel, thumb. Each bitmap is
// selected out again after use, since GDI cannot delete one that is still selected.
void CSliderEx::DrawPictures(CDC* dc, const CRect& client)
{
    const SliderModel& m = m_model;
    CDC src;
    src.CreateCompatibleDC(dc);
    if (m_hBackground) {
        CSize bs = SizeOf(m_hBackground);
        int offset = 2;
        if (CWnd* parent = GetParent()) {
            CRect mine, pc;
            GetWindowRect(&mine);
            parent->ScreenToClient(&mine);
            parent->GetClientRect(&pc);
            // Picks the picture row that falls on the slider's top edge: with the slider at 360, a
            // picture 60 high and a parent 400 high, 360 + 60 - 400 gives row 20.
            offset = mine.top + bs.cy - pc.bottom; // the picture sits on the parent's bottom edge
        }
        offset = std::clamp(offset, 0, std::max(0, bs.cy - 1));
        HGDIOBJ old = src.SelectObject(m_hBackground);
        TileBlit(*dc, 0, 0, client.Width(), client.Height(), src, bs.cx / 3, offset, bs.cx / 3, bs.cy - offset, SRCCOPY);
        src.SelectObject(old);
    } else {
        dc->FillSolidRect(&client, m_crBk);
    }
    CSize cs = SizeOf(m_hChannel), ts = SizeOf(m_hThumb);
    // The thumb's left edge travels over the width less the thumb: 100 wide with a 12 wide thumb
    // gives 88, so position 50 of 0 to 100 puts the thumb at 44 to 56.
    int track = client.Width() - (m_nThumbWidth / 2) * 2;
    double fraction = m.m_nMax > m.m_nMin ? static_cast<double>(m.m_nPos - m.m_nMin) / (m.m_nMax - m.m_nMin) : 0;
    int thumbLeft = client.left + Nearest(fraction * track);
    int thumbHeight = ts.cy / 4;
    int thumbTop = (client.Height() - thumbHeight) / 2;
    m_rcThumb = {thumbLeft, thumbTop, thumbLeft + m_nThumbWidth, thumbTop + thumbHeight};

    // The channel picture is a grid: left cap, repeated middle and right cap across, one look of
    // the channel per row.
    int rowHeight = cs.cy / m_nChannelRows, column = cs.cx / 3;
    int top = (client.Height() - rowHeight) / 2;
    HGDIOBJ old = src.SelectObject(m_hChannel);
    auto cap = [&](int x, int sx, int sy) {
        TransparentBlit(*dc, x, top, column, rowHeight, src, sx, sy, column, rowHeight, kSkinKey);
    };
    auto middle = [&](int from, int to, int sy) {
        if (to > from)
            TileBlit(*dc, from, top, to - from, rowHeight, src, column, sy, column, rowHeight, SRCCOPY);
    };
    cap(0, 0, 0);
    middle(column, client.right - column, 0);
    cap(client.right - column, 2 * column, 0);
    int filled = m_nFilledRow * rowHeight;
    cap(0, 0, filled);
    middle(column, m_rcThumb.right - column, filled);
    src.SelectObject(old);

    if (m_hThumb) {
        // The thumb picture stacks four equal rows: normal, hover, dragging, not interactive. In a
        // picture 80 high each is 20 high, and dragging reads from 40.
        int state = !m_bInteractive ? 3 : m_bDragging ? 2 : m_bThumbHover ? 1 : 0;
        old = src.SelectObject(m_hThumb);
        TransparentBlit(*dc, m_rcThumb.left, m_rcThumb.top, m_nThumbWidth, thumbHeight, src, 0, state * thumbHeight,
                        m_nThumbWidth, thumbHeight, kSkinKey);
        src.SelectObject(old);
    }
}

void CSliderEx::DrawFlat(CDC* dc, const CRect& client)
{
    const SliderModel& m = m_model;
    dc->FillSolidRect(&client, m_crBk);
    CRect inner = client;
    inner.DeflateRect(2, 2);
    int half = inner.Height() / 2;
    dc->FillSolidRect(inner.left, inner.top, inner.Width(), half, m_crChannelUpper);
    int bandTop = inner.top + (inner.Height() - half) / 2;
    dc->FillSolidRect(inner.left, bandTop, inner.Width(), half, m_crChannelLower);
    dc->Draw3dRect(&inner, m_crChannelFrame, m_crChannelFrame);

    int f = m_nThumbWidth / 2;
    // With an inner width of 100 (2 to 102) and a 12 wide thumb, f is 6 and the track 91: the
    // centre runs from 6 to 97, and the thumb, drawn 13 wide, spans 0 to 104, the client's full
    // width.
    int track = inner.Width() + 3 - 2 * f;
    double fraction = m.m_nMax > m.m_nMin ? static_cast<double>(m.m_nPos - m.m_nMin) / (m.m_nMax - m.m_nMin) : 0;
    int centre = Nearest(fraction * track) + inner.left + f - 2;
    m_rcThumb = {centre - f, inner.top - 2, centre + f + 1, inner.bottom + 2};

    if (!m.m_bTrackPlayed) {
        if (m_rcThumb.left > inner.left)
            dc->FillSolidRect(inner.left, bandTop, m_rcThumb.left - inner.left, half, 0xB97378);
    } else {
        // Maps a position to a pixel, held to the inner right edge: for 0 to 100 over 2 to 102,
        // position 30 falls at 32.
        auto x = [&](int index) {
            int v = inner.left + Nearest(static_cast<double>(index - m.m_nMin) / (m.m_nMax - m.m_nMin) * inner.Width());
            return v < inner.right ? v : inner.right;
        };
        for (auto [first, last] : m.PlayedRuns()) {
            // A run of a single position would have no width, so it gets at least one pixel.
            int l = x(first), r = std::max(x(last), l + 1);
            dc->FillSolidRect(l, inner.top, r - l, half, m_crPlayedUpper);
            dc->FillSolidRect(l, inner.top + half, r - l, inner.Height() - half, m_crPlayedLower);
        }
    }
    dc->FillSolidRect(&m_rcThumb, m_crThumbFill);
    dc->Draw3dRect(&m_rcThumb, m_crThumbFrame, m_crThumbFrame);
    for (int hx = m_rcThumb.left + 2; hx < m_rcThumb.right - 2; hx += 2)
        for (int hy = m_rcThumb.top + 2; hy < m_rcThumb.bottom - 2; hy += 2)
            dc->SetPixel(hx, hy, m_crThumbFrame);
}

void CSliderEx::OnLButtonDown(UINT flags, CPoint point)
{
    // A press beside the thumb starts no drag, but its release still moves the position.
    if (m_bInteractive && PtInRect(&m_rcThumb, point)) {
        m_bDragging = TRUE;
        SetCapture();
        Redraw();
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSliderEx::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bInteractive) {
        CRect client;
        GetClientRect(&client);
        if (m_bDragging) {
            // Has to be forced, because SetPos refuses a plain set while dragging.
            SetPos(m_model.PositionFromX(point.x, client.Width(), m_nThumbWidth), TRUE);
        } else {
            // Capture is held while the pointer is over the thumb, so the move that leaves it
            // arrives even outside the window and the hover look can be dropped.
            BOOL over = PtInRect(&m_rcThumb, point);
            if (over)
                SetCapture();
            else if (m_bThumbHover && GetCapture() == this)
                ReleaseCapture();
            if (over != m_bThumbHover) {
                m_bThumbHover = over;
                Redraw();
            }
        }
        UpdateTip(point.x);
    }
    CWnd::OnMouseMove(flags, point);
}

void CSliderEx::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bInteractive) {
        if (m_bDragging) {
            m_bDragging = FALSE;
            ReleaseCapture();
        }
        CRect client;
        GetClientRect(&client);
        // Runs without a drag too, so a click on the channel jumps there. The parent is told by
        // SendMessage and has handled the position before this returns.
        SetPos(m_model.PositionFromX(point.x, client.Width(), m_nThumbWidth), TRUE);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_SLIDER_POS_CHANGED, static_cast<WPARAM>(m_model.m_nPos), reinterpret_cast<LPARAM>(this));
    }
    CWnd::OnLButtonUp(flags, point);
}

void CSliderEx::UpdateTip(int x)
{
    if (m_nTipMode == -1 || !m_tooltip.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    if (m_nThumbWidth >= client.Width())
        return;
    CString text = m_model.TipText(m_model.TipValueFromX(x, client.Width(), m_nThumbWidth), m_nTipMode);
    // Removing the tool here makes the next text that is not empty go through AddTool again.
    if (text.IsEmpty()) {
        m_tooltip.DelTool(this);
        m_tooltip.Activate(FALSE);
        return;
    }
    if (m_tooltip.GetToolCount() == 0)
        m_tooltip.AddTool(this, text, &client);
    else
        m_tooltip.UpdateTipText(text, this);
    m_tooltip.Activate(TRUE);
}

BOOL CSliderEx::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}
