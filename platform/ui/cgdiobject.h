// Owning wrappers of GDI handles: the object deletes what it holds.
#pragma once

#include "cobject.h"
#include "gdi.h"

// Gives each kind of GDI handle a C++ owner. The base class holds the handle and frees it on
// destruction, on DeleteObject and when Attach replaces it; the derived classes add typed
// conversions and creation calls that end in Attach. One wrapper can therefore be created again
// and again without leaking. Handles got through the conversions stay owned by the wrapper and die
// with it.
class CDC;

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    // Two wrappers with the same handle would both delete it, so copying is ruled out.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null means empty. Writing here directly skips the deletion that Attach does, so it suits
    // only an empty wrapper or a borrowed handle that is detached later.
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Returns a borrowed wrapper, or null for a null handle; it lasts until ClearTempGdiObjects
    // runs on this thread.
    static CGdiObject* FromHandle(HGDIOBJ object);
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    // Hands ownership to the caller, who must then delete the object; the wrapper is left empty.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }
};

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return m_hObject; }
    static CBitmap* FromHandle(HBITMAP bitmap);
    BOOL CreateCompatibleBitmap(CDC* reference, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
    CSize GetBitmapDimension() const;
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return m_hObject; }
    static CFont* FromHandle(HFONT font);
    BOOL CreateFontIndirect(const LOGFONTW* font);
    BOOL CreatePointFont(int pointSizeTenths, LPCWSTR face, CDC* dc = nullptr);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCWSTR face);
    int GetLogFont(LOGFONTW* out) const { return GetObject(sizeof(LOGFONTW), out); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor cannot return the result, so a failed creation shows only as a null handle.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    operator HBRUSH() const { return m_hObject; }
    static CBrush* FromHandle(HBRUSH brush);
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    // A null bitmap gives FALSE before Attach is reached, so the current brush survives.
    BOOL CreatePatternBrush(CBitmap* bitmap) { return bitmap && Attach(::CreatePatternBrush(*bitmap)); }
    BOOL CreateStockObject(int which);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    operator HPEN() const { return m_hObject; }
    static CPen* FromHandle(HPEN pen);
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreateStockObject(int which);
};

class CRgn : public CGdiObject {
public:
    operator HRGN() const { return m_hObject; }
    static CRgn* FromHandle(HRGN region);
    // GDI leaves out the right and bottom edges: 0, 0, 10, 10 covers pixels 0 to 9 both ways.
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(m_hObject, p.x, p.y); }
    // Moves the region in place and returns its kind (such as SIMPLEREGION) or ERROR, not a BOOL.
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
    int GetRgnBox(RECT* box) const { return ::GetRgnBox(m_hObject, box); }
};
