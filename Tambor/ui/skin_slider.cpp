/*
 * Replaces the painting of a track bar while its own window procedure still handles range,
 * position and dragging. DrawSkin asks GetThumbRect where the thumb belongs, paints the channel on
 * both sides and, when called from OnPaint, moves the thumb window there. The slider's window must
 * exist before SetThumbBitmap, and nothing is drawn until the thumb and both channel pictures are
 * there.
 */
#include "skin_slider.h"

namespace {

constexpr UINT kThumbId = 1;
constexpr int kThumbMargin = 4;

} // namespace

BEGIN_MESSAGE_MAP(CSkinSlider, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinSlider::~CSkinSlider() { ReleaseChannels(); }

void CSkinSlider::ReleaseChannels()
{
    // The flag is cleared below together with the pointers, so a second call, such as the one from
    // the destructor, deletes nothing twice.
    if (m_ownsPictures) {
        delete m_before;
        delete m_after;
    }
    m_before = m_after = nullptr;
    m_ownsPictures = FALSE;
}

void CSkinSlider::SetChannelBitmaps(UINT afterThumbId, UINT beforeThumbId)
{
    ReleaseChannels();
    m_after = new CSkinBitmap(afterThumbId, 0, 0, 0);
    m_before = new CSkinBitmap(beforeThumbId, 0, 0, 0);
    m_ownsPictures = TRUE;
    // Before the window exists the pictures are kept, but the slider is not resized to them later.
    if (m_hWnd && m_before->IsLoaded()) {
        CSize size = m_before->GetSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CSkinSlider::SetThumbBitmap(UINT id, int frameWidth, int frameHeight)
{
    // A second call is ignored, so the first thumb picture stays.
    if (m_thumb.m_hWnd || id == 0 || !m_hWnd)
        return;
    auto* picture = new CSkinBitmap(id, frameWidth, frameHeight, 0);
    int w = picture->IsLoaded() ? picture->GetFrameWidth() : frameWidth;
    int h = picture->IsLoaded() ? picture->GetFrameHeight() : frameHeight;
    // Until SetBitmap hands the picture over, it belongs to this method and must be deleted on
    // failure.
    if (!m_thumb.Create(this, kThumbId, CRect(0, 0, w, h))) {
        delete picture;
        return;
    }
    m_thumb.SetBitmap(picture, TRUE);
    // The thumb window covers the track bar's own thumb and would otherwise keep the mouse input
    // that drags it.
    m_thumb.m_forwardMouse = TRUE;
}

CRect CSkinSlider::GetThumbRect()
{
    CRect thumb;
    m_thumb.GetWindowRect(&thumb);
    CRect client;
    GetClientRect(&client);
    // With a client 119 wide, a thumb 17 wide and a range of 0 to 100, the scale is (119 - 17 - 4)
    // / 100 = 0.98. Position 50 puts the left edge at 53, and position 100 at 102, so the thumb
    // ends exactly at 119.
    int minimum = GetRangeMin(), maximum = GetRangeMax();
    // An empty range (a control whose bounds scale to one step) keeps the
    // thumb at the start instead of dividing by zero.
    double scale = maximum > minimum
                       ? static_cast<double>(client.Width() - thumb.Width() - kThumbMargin) / (maximum - minimum)
                       : 0.0;
    int left = static_cast<int>(GetPos() * scale + kThumbMargin);
    return CRect(left, m_crossOffset, left + thumb.Width(), m_crossOffset + thumb.Height());
}

void CSkinSlider::DrawSkin(CDC* dc, BOOL moveThumb)
{
    if (!m_thumb.m_hWnd || !m_before || !m_after || !m_before->IsLoaded() || !m_after->IsLoaded())
        return;
    CRect thumb = GetThumbRect();
    CRect client;
    GetClientRect(&client);
    // When the thumb is about to move, the channel is painted under it as well; otherwise its
    // rectangle is left untouched so that it is not painted over.
    int split = moveThumb ? thumb.right : thumb.left;
    m_before->Draw(dc, 0, 0, split, client.Height(), 0, 0);
    if (client.right > thumb.right)
        m_after->Draw(dc, thumb.right, 0, client.right - thumb.right, client.Height(), thumb.right, 0);
    if (moveThumb)
        m_thumb.SetWindowPos(nullptr, thumb.left, thumb.top, thumb.Width(), thumb.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinSlider::OnPaint()
{
    CPaintDC dc(this);
    DrawSkin(&dc, TRUE);
}

BOOL CSkinSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinSlider::OnLButtonDown(UINT flags, CPoint point) { Default(); }

void CSkinSlider::OnLButtonUp(UINT flags, CPoint point)
{
    // This only marks the slider; the later WM_PAINT moves the thumb to the position the track bar
    // holds by then.
    Invalidate(TRUE);
    Default();
}

void CSkinSlider::OnMouseMove(UINT flags, CPoint point)
{
    {
        CClientDC dc(this);
        // Runs before Default, so the channel is drawn for the position held before this move.
        DrawSkin(&dc, FALSE);
    }
    Default();
}

BOOL CSkinSlider::OnMouseWheel(UINT, short, CPoint) { return TRUE; }

BOOL CSkinSlider::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_cursor)
        ::SetCursor(m_cursor);
    return TRUE;
}

void CSkinSlider::OnDestroy()
{
    // Only the window goes here; the thumb's picture stays until the thumb object is destroyed.
    if (m_thumb.m_hWnd)
        m_thumb.DestroyWindow();
    CSliderCtrl::OnDestroy();
}
