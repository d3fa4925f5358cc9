/*
 * Shows one frame of a picture in a small child window and reports the mouse to its parent. Mouse
 * handlers choose a frame through ShowFrame, which invalidates the window; the drawing itself
 * happens in the erase step. A press or release can send the parent a WM_COMMAND and, with
 * m_forwardMouse, the mouse message itself.
 */
#include "skin_slider_thumb.h"

namespace {

constexpr const char16_t* kThumbClass = u"TamborSliderThumb";

bool RegisterThumbClass()
{
    WNDCLASSW info{};
    // The class is registered once per process; later thumbs find it here.
    if (GetClassInfoW(nullptr, kThumbClass, &info))
        return true;
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    info.lpszClassName = kThumbClass;
    return RegisterClassW(&info) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinSliderThumb, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CSkinSliderThumb::~CSkinSliderThumb()
{
    if (m_ownsBitmap)
        delete m_bitmap;
}

BOOL CSkinSliderThumb::Create(CWnd* parent, UINT id, const CRect& rect)
{
    if (!RegisterThumbClass())
        return FALSE;
    return CWnd::Create(kThumbClass, u"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CSkinSliderThumb::SetBitmap(CSkinBitmap* bitmap, BOOL own)
{
    // Passing the current picture again must not delete it, since it is stored anew just below.
    if (m_ownsBitmap && bitmap != m_bitmap)
        delete m_bitmap;
    m_bitmap = bitmap;
    m_ownsBitmap = own;
    if (m_hWnd)
        Invalidate();
}

void CSkinSliderThumb::ShowFrame(int frame)
{
    m_frame = frame;
    if (m_hWnd)
        Invalidate();
}

BOOL CSkinSliderThumb::OnEraseBkgnd(CDC* dc)
{
    CPoint origin(0, 0);
    if (m_bitmap)
        m_bitmap->DrawFrame(dc, m_frame, &origin);
    return TRUE;
}

// CPaintDC validates the window and, where erasing is due, has WM_ERASEBKGND sent, which draws the
// frame. Nothing may be painted over it here.
void CSkinSliderThumb::OnPaint() { CPaintDC dc(this); }

BOOL CSkinSliderThumb::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_cursor)
        ::SetCursor(m_cursor);
    return TRUE;
}

void CSkinSliderThumb::Forward(UINT message, UINT flags, CPoint point)
{
    CWnd* parent = GetParent();
    if (!m_forwardMouse || !parent)
        return;
    // The parent expects its own client coordinates: with the thumb at (53, 0), a press at (5, 3)
    // is forwarded as (58, 3).
    MapWindowPoints(parent, &point, 1);
    parent->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

void CSkinSliderThumb::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_tracking) {
        // Asks for a hover after 1 millisecond and for a leave message. One request serves the
        // whole stay; OnMouseLeave clears the flag so that the next entry asks again.
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_tracking = TrackMouseEvent(&track);
    }
    Forward(WM_MOUSEMOVE, flags, point);
}

void CSkinSliderThumb::OnMouseHover(UINT, CPoint)
{
    ShowFrame(m_selected ? 2 : Frames() > 1 ? 1 : 0);
}

void CSkinSliderThumb::OnMouseLeave()
{
    m_tracking = FALSE;
    ShowFrame(m_selected && Frames() > 1 ? 2 : 0);
}

void CSkinSliderThumb::OnLButtonDown(UINT flags, CPoint point)
{
    // Chosen before the toggle below: with three frames an unselected thumb shows frame 2 and
    // becomes selected in toggle mode, and the next press shows 0 and unselects it.
    int frame = m_selected ? 0 : Frames() >= 3 ? 2 : 0;
    if (m_toggleMode)
        m_selected = !m_selected;
    ShowFrame(frame);
    CWnd* parent = GetParent();
    if (m_commandOnPress && parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    Forward(WM_LBUTTONDOWN, flags, point);
}

void CSkinSliderThumb::OnLButtonUp(UINT flags, CPoint point)
{
    // A selected thumb keeps the frame its press chose; others go back to hover, if there is such
    // a frame.
    if (!m_selected)
        ShowFrame(Frames() > 1 ? 1 : 0);
    CWnd* parent = GetParent();
    // The opposite test to the one in OnLButtonDown, so a click sends one command, not two.
    if (!m_commandOnPress && parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    Forward(WM_LBUTTONUP, flags, point);
}
