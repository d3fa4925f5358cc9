/*
 * Ties CDC objects to device context handles and passes drawing on to the global functions. An
 * object either owns its handle, as after Attach, or borrows it, as those from FromHandle do;
 * m_owned tells the two apart when the object is destroyed. Borrowing objects wait in a list per
 * thread until ClearTempDCs empties it. CPaintDC gets its handle from the window's host and must
 * hand it back there before the base destructor runs.
 */
#include "cdc.h"

#include "cwnd.h"
#include "window_host.h"

#include <memory>
#include <unordered_map>

namespace {

// Wrappers lent out by FromHandle, dropped when the UI thread goes idle.
thread_local std::vector<std::unique_ptr<CDC>> t_tempDCs;

} // namespace

// Pointers that FromHandle returned on this thread are dead after this call, so callers must not
// keep them. The list is per thread, and other threads' wrappers stay.
void ClearTempDCs()
{
    for (auto& dc : t_tempDCs)
        dc->Detach();
    t_tempDCs.clear();
}

CDC::~CDC()
{
    if (m_hDC && m_owned)
        ::DeleteDC(m_hDC);
}

// Asking again for a handle that is still in the list returns the same object. A null handle gives
// a null pointer and no entry.
CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    for (auto& d : t_tempDCs)
        if (d->m_hDC == dc)
            return d.get();
    t_tempDCs.push_back(std::make_unique<CDC>());
    // Set directly and not through Attach, which would make the wrapper own the handle.
    t_tempDCs.back()->m_hDC = dc;
    return t_tempDCs.back().get();
}

BOOL CDC::Attach(HDC dc)
{
    // Refusing a second handle keeps the first from being overwritten and lost. On FALSE the
    // caller still has to look after dc.
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    m_owned = true;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* reference) { return Attach(::CreateCompatibleDC(reference ? reference->m_hDC : nullptr)); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // A borrowed handle is only forgotten, and that counts as success. Either way the object is
    // empty afterwards and can Attach again.
    BOOL ok = m_owned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_owned = false;
    return ok;
}

CGdiObject* CDC::SelectStockObject(int which) { return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(which))); }

// Returns the object that was selected before, so that the caller can select it again when done.
CGdiObject* CDC::SelectObject(CGdiObject* o)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, o ? o->m_hObject : nullptr));
}

CBitmap* CDC::SelectObject(CBitmap* b) { return CBitmap::FromHandle(::SelectObject(m_hDC, b ? b->m_hObject : nullptr)); }
CFont* CDC::SelectObject(CFont* f) { return CFont::FromHandle(::SelectObject(m_hDC, f ? f->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* b) { return CBrush::FromHandle(::SelectObject(m_hDC, b ? b->m_hObject : nullptr)); }
CPen* CDC::SelectObject(CPen* p) { return CPen::FromHandle(::SelectObject(m_hDC, p ? p->m_hObject : nullptr)); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(GetCurrentObject(m_hDC, OBJ_FONT)); }

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
{
    // A null src passes a null handle, for raster operations that read no source.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT key)
{
    return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, key);
}

// Fills by drawing an empty string with ETO_OPAQUE, which paints the rectangle in the background
// colour and needs no brush. The old background colour is put back afterwards. Normalizing a copy
// lets callers pass negative widths and heights, as Draw3dRect does.
void CDC::FillSolidRect(const RECT* r, COLORREF color)
{
    CRect n(*r);
    n.NormalizeRect();
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &n, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF color)
{
    RECT r{x, y, x + w, y + h};
    FillSolidRect(&r, color);
}

// The right and bottom edges use a size of -1 to reach inwards. At 0, 0 with w 10 and h 5, the
// right edge runs from 10 to 9 and normalizes to column 9, and the bottom edge becomes row 4. The
// top right and bottom left corners take the bottomRight colour.
void CDC::Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, w - 1, 1, topLeft);
    FillSolidRect(x, y, 1, h - 1, topLeft);
    FillSolidRect(x + w, y, -1, h, bottomRight);
    FillSolidRect(x, y + h, w, -1, bottomRight);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return region && brush ? ::FillRgn(m_hDC, region->m_hObject, brush->m_hObject) : FALSE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int w, int h)
{
    return region && brush ? ::FrameRgn(m_hDC, region->m_hObject, brush->m_hObject, w, h) : FALSE;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

// Inverting is its own undo: drawing the same frame twice restores the pixels. The side bars leave
// out the corners, which would otherwise be inverted twice and vanish; with a height of 20 and
// size.cy 2 they are 16 high. The last two parameters are ignored, so no earlier frame is removed
// here.
void CDC::DrawDragRect(const RECT* rect, SIZE size, const RECT*, SIZE)
{
    // An inverted frame of the given thickness.
    if (!rect)
        return;
    const RECT& r = *rect;
    ::PatBlt(m_hDC, r.left, r.top, r.right - r.left, size.cy, DSTINVERT);
    ::PatBlt(m_hDC, r.left, r.bottom - size.cy, r.right - r.left, size.cy, DSTINVERT);
    ::PatBlt(m_hDC, r.left, r.top + size.cy, size.cx, r.bottom - r.top - 2 * size.cy, DSTINVERT);
    ::PatBlt(m_hDC, r.right - size.cx, r.top + size.cy, size.cx, r.bottom - r.top - 2 * size.cy, DSTINVERT);
}

CSize CDC::GetTextExtent(LPCWSTR text, int length) const
{
    SIZE s{};
    ::GetTextExtentPoint32W(m_hDC, text, length, &s);
    return s;
}

CPaintDC::CPaintDC(CWnd* window)
{
    m_window = window ? window->m_hWnd : nullptr;
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h)
        return;
    m_hDC = h->BeginPaint(&m_ps.rcPaint, &m_ps.fErase);
    m_owned = true;
}

CPaintDC::~CPaintDC()
{
    // The host is looked up again by handle, because the paint handler may have destroyed the
    // window. Clearing m_hDC after EndPaint keeps ~CDC from deleting a handle already given back.
    if (WindowHost* h = HostOf(m_window); h && m_hDC) {
        h->EndPaint(m_hDC);
        m_hDC = nullptr;
    }
}

CClientDC::CClientDC(CWnd* window)
{
    m_window = window ? window->m_hWnd : nullptr;
    Attach(::GetDC(m_window));
}

CWindowDC::CWindowDC(CWnd* window)
{
    m_window = window ? window->m_hWnd : nullptr;
    Attach(::GetWindowDC(m_window));
}
