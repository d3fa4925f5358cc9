// Device contexts: a painter state over an image. CPaintDC and CClientDC draw
// into the window's backing image (CClientDC also outside WM_PAINT: the
// window shows it without a paint); a CDC from CreateCompatibleDC draws into
// the bitmap selected into it.
#pragma once

#include "cgdiobject.h"
#include "cstring.h"

class CWnd;

// A thin wrapper: the drawing state lives behind the handle, so two objects on one handle see each
// other's colours, clipping and selections. The inline methods pass straight through to the global
// functions and do not check m_hDC first.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    // Copying is barred because two owners of one handle would both delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC go wherever an HDC is expected. Ownership stays with the object, so the handle
    // must not be used after the object deletes it.
    operator HDC() const { return m_hDC; }
    // A CDC that borrows a handle (not deleted with the object).
    static CDC* FromHandle(HDC dc);
    // Takes ownership: the handle is then deleted with the object. Returns FALSE for a null handle
    // or when the object already holds one.
    BOOL Attach(HDC dc);
    // Gives the handle up without deleting it; if the object owned it, that duty passes to the
    // caller.
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();

    // The returned number names the saved state and is what RestoreDC takes to go back to it.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    CGdiObject* SelectStockObject(int which);
    // The typed overloads differ in the wrapper type they return for the previous object. A null
    // argument passes a null handle on.
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    CPen* SelectObject(CPen* pen);
    CGdiObject* SelectObject(CGdiObject* object);
    // Takes and returns raw handles, so no wrapper is looked up or made for the previous object.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // A null region passes a null handle, which in GDI terms removes the clip region.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? region->m_hObject : nullptr); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // The rectangle is read without a check here, so it must not be null; the same goes for the
    // RECT forms of Rectangle, RoundRect and Ellipse.
    int IntersectClipRect(const RECT* r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int GetClipBox(RECT* box) const { return ::GetClipBox(m_hDC, box); }
    // The origin calls return the old origin, so a caller can shift the drawing and later put it
    // back.
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);

    // The setters for colours and modes return the previous value, which is what a caller needs to
    // restore it, as FillSolidRect does with the background colour.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    CFont* GetCurrentFont() const;

    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT key);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    void FillRect(const RECT* r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }
    void FrameRect(const RECT* r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? brush->m_hObject : nullptr); }
    void FillSolidRect(const RECT* r, COLORREF color);
    // w and h may be negative and then reach left or up: x 10 with w -1 fills column 9.
    void FillSolidRect(int x, int y, int w, int h, COLORREF color);
    void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h);
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    // corner gives the width and height of the ellipse that rounds the corners, not a position.
    BOOL RoundRect(const RECT* r, POINT corner) { return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(const RECT* r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    CPoint MoveTo(int x, int y);
    // Returns the position before the move, as the form above does.
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    // lastRect and lastSize are accepted but not used. To remove a frame, draw it again with the
    // same rectangle and size.
    void DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize);

    int DrawText(LPCWSTR text, int length, RECT* rect, UINT format) { return ::DrawTextW(m_hDC, text, length, rect, format); }
    int DrawText(const CString& text, RECT* rect, UINT format) { return DrawText(text.GetString(), text.GetLength(), rect, format); }
    BOOL TextOut(int x, int y, LPCWSTR text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    // dx may give the advance of each character; null leaves the spacing to the font.
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT* dx)
    {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, length, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const INT* dx)
    {
        return ExtTextOut(x, y, options, rect, text.GetString(), text.GetLength(), dx);
    }
    // Measures a single line with the font now selected, so select the font before asking.
    CSize GetTextExtent(LPCWSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

protected:
    bool m_owned = false;   // delete the handle with the object
    // Set by the derived window classes; a plain CDC leaves it null.
    HWND m_window = nullptr; // a window DC: released to its window
};

// The DC of a paint handler: clipped to the region to paint, erased first
// when the invalidation asked for it.
class CPaintDC : public CDC {
public:
    // Starts the paint through the window's host. Without a host m_hDC stays null and m_ps stays
    // zero, so rcPaint is an empty rectangle.
    explicit CPaintDC(CWnd* window);
    // Ends the paint, so the object must live until the handler has finished drawing.
    ~CPaintDC() override;
    struct {
        BOOL fErase;
        RECT rcPaint;
    } m_ps{};
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};

// The whole window; for our windows the same area as the client.
class CWindowDC : public CDC {
public:
    // Differs from CClientDC only in asking GetWindowDC for the handle; ownership works the same
    // way.
    explicit CWindowDC(CWnd* window);
};
