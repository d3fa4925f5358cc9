// Device contexts and window painting, read back from small images.
#include "cwnd.h"
#include "ole_picture.h"
#include "temp_folder.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Exercises the drawing and window layer by painting small images or windows and comparing pixels,
// return values and recorded messages with expected ones. The Gdi cases mostly draw into memory
// canvases, which put the DC's earlier bitmap back before their own goes. The WindowPainting cases
// create windows whose handlers paint known colours and log input, pump messages until the
// handlers have run, then read the backing image or the logs. The picture cases build BMP bytes in
// memory, load them from memory or through a temporary file, and compare the pixels with the
// source rows.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kKey = 0xFF00FF;

// A memory DC with its own bitmap, filled with one colour.
struct Canvas {
    // Members are destroyed in reverse order, so the bitmap goes before the DC. That is why the
    // destructor has to deselect it first.
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas(int w, int h, COLORREF fill)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    ~Canvas() { dc.SelectObject(old); }
    // Reads through the DC, so x and y are logical units and move with the viewport origin.
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

} // namespace

TEST(Gdi, BlitsCopyTransparentKeyAndStretch)
{
    // The source is red except for the key colour at (1, 0) and blue at (3, 1). All three copies
    // below are judged by where these two pixels land.
    Canvas src(4, 2, kRed);
    src.dc.SetPixel(1, 0, kKey);
    src.dc.SetPixel(3, 1, kBlue);
    Canvas dst(8, 4, kGreen);
    // A plain copy treats the key like any other colour. Column 4 is the first one right of the
    // copied block and must stay green.
    dst.dc.BitBlt(0, 0, 4, 2, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(1, 0), kKey);
    EXPECT_EQ(dst.At(3, 1), kBlue);
    EXPECT_EQ(dst.At(4, 0), kGreen);

    Canvas keyed(8, 4, kGreen);
    keyed.dc.TransparentBlt(0, 0, 4, 2, &src.dc, 0, 0, 4, 2, kKey);
    EXPECT_EQ(keyed.At(0, 0), kRed);
    EXPECT_EQ(keyed.At(1, 0), kGreen); // the key colour leaves the target alone
    EXPECT_EQ(keyed.At(3, 1), kBlue);

    Canvas wide(8, 4, kGreen);
    // Doubling both sides maps target (x, y) to source (x/2, y/2), rounded down: (3, 1) reads (1,
    // 0), the key; (7, 3) reads (3, 1), blue; (5, 3) reads (2, 1), red.
    wide.dc.StretchBlt(0, 0, 8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(wide.At(2, 0), kKey); // each source pixel covers 2 x 2
    EXPECT_EQ(wide.At(3, 1), kKey);
    EXPECT_EQ(wide.At(7, 3), kBlue);
    EXPECT_EQ(wide.At(5, 3), kRed);
}

TEST(Gdi, OriginClipAndSavedStates)
{
    Canvas c(10, 10, 0);
    // Logical (0, 0) now falls on device pixel (2, 3), which is where the red pixel is found once
    // the origin is back at zero.
    c.dc.SetViewportOrg(2, 3);
    c.dc.FillSolidRect(0, 0, 1, 1, kRed);
    EXPECT_EQ(c.At(0, 0), kRed); // GetPixel reads in the same logical units
    c.dc.SetViewportOrg(0, 0);
    EXPECT_EQ(c.At(2, 3), kRed);

    int saved = c.dc.SaveDC();
    // Right and bottom edges are exclusive: pixels 5 and 6 can be drawn, 7 cannot. The check at
    // (7, 7) expects the old black, so reading is not expected to stop at the clip.
    c.dc.IntersectClipRect(5, 5, 7, 7);
    c.dc.FillSolidRect(0, 0, 10, 10, kBlue);
    EXPECT_EQ(c.At(5, 5), kBlue);
    EXPECT_EQ(c.At(7, 7), 0u);
    c.dc.RestoreDC(saved);
    // Pixel (8, 8) lies outside the clip set above, so it turns green only if RestoreDC brought
    // back the wider clip.
    c.dc.FillSolidRect(8, 8, 1, 1, kGreen);
    EXPECT_EQ(c.At(8, 8), kGreen);
}

TEST(Gdi, FramesLinesAnd3dRectsStayInsideTheirRectangles)
{
    Canvas c(6, 6, 0);
    // The first colour takes the top and left edges, the second the right and bottom. The corners
    // at (5, 0) and (0, 5) belong to the second, so the first stops one pixel short, at 4.
    c.dc.Draw3dRect(0, 0, 6, 6, kRed, kBlue);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(4, 0), kRed);
    EXPECT_EQ(c.At(5, 0), kBlue);
    EXPECT_EQ(c.At(0, 5), kBlue);
    EXPECT_EQ(c.At(2, 2), 0u);

    Canvas l(6, 3, 0);
    CPen pen(PS_SOLID, 1, kGreen);
    CPen* old = l.dc.SelectObject(&pen);
    l.dc.MoveTo(1, 1);
    l.dc.LineTo(4, 1); // the end point is left out
    // The pen is declared after the canvas and destroyed before it, so it has to leave the DC
    // while both still exist.
    l.dc.SelectObject(old);
    EXPECT_EQ(l.At(0, 1), 0u);
    EXPECT_EQ(l.At(1, 1), kGreen);
    EXPECT_EQ(l.At(3, 1), kGreen);
    EXPECT_EQ(l.At(4, 1), 0u);

    CBrush brush(kRed);
    // Covers columns 1 to 3 and rows 1 to 2, which makes (3, 2) the last framed pixel and (4, 1)
    // the first one outside.
    CRect r(1, 1, 4, 3);
    Canvas f(5, 4, 0);
    f.dc.FrameRect(&r, &brush);
    EXPECT_EQ(f.At(1, 1), kRed);
    EXPECT_EQ(f.At(3, 2), kRed);
    EXPECT_EQ(f.At(2, 2), kRed); // a two-row frame has no inside
    EXPECT_EQ(f.At(4, 1), 0u);
}

TEST(Gdi, DibRowsRoundTripAt24Bits)
{
    Canvas c(3, 2, 0);
    c.dc.SetPixel(0, 0, RGB(1, 2, 3));
    c.dc.SetPixel(2, 1, RGB(200, 100, 50));
    BITMAPINFO bi{};
    // The negative height asks for rows from the top down, so the buffer starts with row 0. With
    // +2 the two rows would change places and the offsets below would be wrong.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> rows(2 * 12); // 9 bytes padded to 12
    ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[0], 3); // blue first
    EXPECT_EQ(rows[2], 1);
    // Row 1 starts at byte 12 and pixel 2 at 2 * 3 = 6 within it; its first byte is the blue 50 of
    // RGB(200, 100, 50).
    EXPECT_EQ(rows[12 + 6], 50);
    rows[12 + 6] = 9;
    // SetDIBits requires a bitmap that is not selected into a DC, so it is taken out for the
    // write. Selecting it again refreshes the saved handle that the destructor puts back.
    c.dc.SelectObject(c.old);
    ASSERT_EQ(SetDIBits(nullptr, c.bitmap, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    c.old = c.dc.SelectObject(&c.bitmap);
    EXPECT_EQ(c.At(2, 1), RGB(200, 100, 9));
}

TEST(Gdi, SharedBitmapsLiveUntilTheLastHandleGoes)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr); // its stock bitmap exists from here on
    long before = uitest::LiveBitmaps();
    HBITMAP owner = CreateCompatibleBitmap(nullptr, 2, 2);
    HBITMAP share = ShareBitmap(owner);
    // Two handles to one image count as a single live bitmap. The count falls only when the second
    // handle is deleted, in whichever order they go.
    EXPECT_EQ(uitest::LiveBitmaps(), before + 1);
    EXPECT_TRUE(DeleteObject(owner));
    BITMAP bm{};
    EXPECT_EQ(GetObjectW(owner, sizeof bm, &bm), 0); // the owner's handle is gone...
    // GetObjectW answers the number of bytes it wrote, so the full structure size means success
    // and 0 means the handle is not valid.
    EXPECT_EQ(GetObjectW(share, sizeof bm, &bm), static_cast<int>(sizeof bm)); // ...the image is not
    EXPECT_EQ(uitest::LiveBitmaps(), before + 1);
    // Drawing with a deleted handle does nothing rather than crash.
    EXPECT_EQ(SelectObject(dc, owner), nullptr);
    EXPECT_TRUE(DeleteObject(share));
    EXPECT_EQ(uitest::LiveBitmaps(), before);
}

namespace {

// A window that paints a fixed picture and records the input it gets. Tests read its public
// counters and lists after pumping messages, and the message map below connects the handlers.
class PaintedWnd : public CWnd {
public:
    int paints = 0;
    std::vector<CPoint> downs;
    std::vector<UINT> mouse;
    int doubleClicks = 0;

protected:
    void OnPaint()
    {
        // Its constructor begins the paint and its destructor ends it, which validates the window.
        // Without it the window would stay invalid and WM_PAINT would keep coming.
        CPaintDC dc(this);
        ++paints;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kBlue);
        // Covers pixels 2 to 4 each way, so (3, 3) is red while (0, 0), (10, 10) and (20, 20) show
        // the blue ground.
        dc.FillSolidRect(2, 2, 3, 3, kRed);
    }
    // TRUE says the background is already erased, which leaves the whole client area to OnPaint.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT, CPoint p) { downs.push_back(p); }
    void OnLButtonDblClk(UINT, CPoint) { ++doubleClicks; }
    void OnMouseMove(UINT, CPoint)
    {
        mouse.push_back(WM_MOUSEMOVE);
        // Asks for one hover, after 1 ms, and one leave. Tracking ends once these are delivered,
        // so every move has to ask again.
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | TME_HOVER, m_hWnd, 1};
        TrackMouseEvent(&t);
    }
    void OnMouseHover(UINT, CPoint) { mouse.push_back(WM_MOUSEHOVER); }
    void OnMouseLeave() { mouse.push_back(WM_MOUSELEAVE); }
    DECLARE_MESSAGE_MAP()
};

// Handlers are reached through these entries. One added to the class without its entry here would
// compile but not be called.
BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

} // namespace

TEST(WindowPainting, PaintHandlerDrawsIntoTheBackingImage)
{
    PaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(10, 10, 30, 30), nullptr, 0));
    ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > 0; }));
    EXPECT_EQ(uitest::BackingPixel(&w, 0, 0), kBlue);
    EXPECT_EQ(uitest::BackingPixel(&w, 3, 3), kRed);

    // Drawing outside WM_PAINT shows without a paint.
    int paints = w.paints;
    {
        // The inner block releases the DC before messages are pumped and the pixel is read.
        CClientDC dc(&w);
        dc.FillSolidRect(10, 10, 2, 2, kGreen);
    }
    // Gives a pending paint the chance to run, so that the unchanged count really shows that none
    // was caused.
    uitest::Pump();
    EXPECT_EQ(uitest::BackingPixel(&w, 10, 10), kGreen);
    EXPECT_EQ(w.paints, paints);

    w.Invalidate();
    uitest::Pump();
    EXPECT_GT(w.paints, paints);
    // The repaint fills the whole client area blue and so wipes out the green drawn outside
    // WM_PAINT.
    EXPECT_EQ(uitest::BackingPixel(&w, 10, 10), kBlue);
}

TEST(WindowPainting, AWindowNotYetShownMeasuresTextThroughItsDcAndPaintsWholeOnItsFirstShow)
{
    PaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP, CRect(10, 10, 40, 40), nullptr, 0));
    CSize hidden;
    {
        CClientDC dc(&w);
        hidden = dc.GetTextExtent(u"用户登录 Login");
        // Fills the whole 30 x 30 client area. The blue at (20, 20) later shows that the first
        // paint replaced all of it instead of keeping early drawing.
        dc.FillSolidRect(0, 0, 30, 30, kGreen); // drawn before the window has been shown
    }
    EXPECT_GT(hidden.cx, 0);
    EXPECT_GT(hidden.cy, 0);
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > 0; }));
    EXPECT_EQ(uitest::BackingPixel(&w, 0, 0), kBlue);
    EXPECT_EQ(uitest::BackingPixel(&w, 3, 3), kRed);
    EXPECT_EQ(uitest::BackingPixel(&w, 20, 20), kBlue);
    CClientDC dc(&w);
    // Text measured before the first show must keep its size afterwards, since a layout may be
    // computed while the window is hidden.
    EXPECT_EQ(dc.GetTextExtent(u"用户登录 Login"), hidden);
}

TEST(WindowPainting, ClicksArriveAtTheChildUnderThePoint)
{
    PaintedWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    // Declared after its parent and therefore destroyed before it.
    PaintedWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(50, 50, 90, 90), &top, 5));
    uitest::Pump();
    uitest::Click(&top, CPoint(10, 20));
    // The child starts at (50, 50), so this point becomes (60 - 50, 70 - 50) = (10, 20) there. The
    // parent must not record it as well.
    uitest::Click(&top, CPoint(60, 70));
    ASSERT_EQ(top.downs.size(), 1u);
    EXPECT_EQ(top.downs[0], CPoint(10, 20));
    ASSERT_EQ(child.downs.size(), 1u);
    EXPECT_EQ(child.downs[0], CPoint(10, 20)); // in the child's own coordinates
    EXPECT_EQ(top.GetDlgItem(5), &child);
    EXPECT_EQ(child.GetParent(), &top);
}

TEST(WindowPainting, DoubleClicksOnlyForClassesThatAskForThem)
{
    // The zeroed style lacks CS_DBLCLKS, so the second press of a double click arrives as another
    // button-down: two downs and no double click. The window made with a null class name is
    // expected to get one of each.
    WNDCLASS plain{};
    plain.lpszClassName = u"OstrelNoDoubleClicks";
    RegisterClassW(&plain);
    PaintedWnd single, dbl;
    ASSERT_TRUE(single.CreateEx(0, u"OstrelNoDoubleClicks", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
    ASSERT_TRUE(dbl.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(30, 0, 50, 20), nullptr, 0));
    uitest::DoubleClick(&single, CPoint(5, 5));
    uitest::DoubleClick(&dbl, CPoint(5, 5));
    EXPECT_EQ(single.downs.size(), 2u);
    EXPECT_EQ(single.doubleClicks, 0);
    EXPECT_EQ(dbl.downs.size(), 1u);
    EXPECT_EQ(dbl.doubleClicks, 1);
}

TEST(WindowPainting, HoverAndLeaveComeOnlyWhenTracked)
{
    PaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
    uitest::Pump();
    // The move handler is what starts the tracking; without this step neither hover nor leave
    // would be expected.
    uitest::MouseMove(&w, CPoint(5, 5));
    ASSERT_TRUE(uitest::PumpUntil([&] {
        return std::find(w.mouse.begin(), w.mouse.end(), WM_MOUSEHOVER) != w.mouse.end();
    }));
    uitest::MouseLeave(&w);
    // back() needs a non-empty list, which the wait for the hover has already ensured.
    ASSERT_TRUE(uitest::PumpUntil([&] { return w.mouse.back() == WM_MOUSELEAVE; }));
    size_t n = w.mouse.size();
    // The first leave used up the tracking and no move has renewed it, so the list must keep its
    // length.
    uitest::MouseLeave(&w); // no tracking asked for: nothing more
    uitest::Pump();
    EXPECT_EQ(w.mouse.size(), n);
}

namespace {

// A standard control that paints its own look into an off-screen DC first,
// then its marks over it, and copies the result (as the skinned lists do).
class OverpaintedEdit : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap b;
        b.CreateCompatibleBitmap(&dc, r.Width(), r.Height());
        CBitmap* old = mem.SelectObject(&b);
        // Red serves as a marker: wherever the control fails to paint its own look, it shows
        // through in the final copy.
        mem.FillSolidRect(&r, kRed);
        // The WPARAM carries the DC the control should draw into, so its output lands in the
        // bitmap instead of on the window. It has to come after the red fill and before the green
        // mark, or one would hide the other.
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.m_hDC), 0); // the native look
        mem.FillSolidRect(0, 0, 2, 2, kGreen);
        dc.BitBlt(0, 0, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
        // The bitmap is declared after the memory DC and destroyed first, so it must be deselected
        // before the function ends.
        mem.SelectObject(old);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OverpaintedEdit, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

} // namespace

TEST(WindowPainting, AControlCanDrawItsNativeLookIntoADc)
{
    PaintedWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 60), nullptr, 0));
    OverpaintedEdit edit;
    ASSERT_TRUE(edit.Create(WC_EDIT, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 90, 40), &top, 3));
    ASSERT_TRUE(uitest::PumpUntil([&] { return edit.paints > 0; }));
    EXPECT_EQ(uitest::BackingPixel(&edit, 0, 0), kGreen);
    // A point near the middle, away from the border and the green mark. Only "not red" is checked,
    // because the edit's background colour is its own choice.
    EXPECT_NE(uitest::BackingPixel(&edit, 40, 15), kRed); // the edit's own background over the fill
}

// A layered window's key colour is cut out of its shape, what it drew in any
// other colour stays.
TEST(Gdi, ALayeredWindowsKeyColourIsCutOut)
{
    class Keyed : public CWnd {
    protected:
        // Takes WM_PAINT directly, because a message map has its body outside the class and a
        // class local to a function cannot have that.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != WM_PAINT)
                return CWnd::WindowProc(message, wParam, lParam);
            CPaintDC dc(this);
            dc.FillSolidRect(0, 0, 40, 40, RGB(255, 0, 255));
            dc.FillSolidRect(10, 10, 20, 20, RGB(0, 0, 200));
            return 0;
        }
    } window;
    ASSERT_TRUE(window.CreateEx(WS_EX_LAYERED, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(50, 50, 90, 90), nullptr, 0));
    // Only LWA_COLORKEY is given, so the alpha of 128 has no effect.
    ASSERT_TRUE(::SetLayeredWindowAttributes(window.GetSafeHwnd(), RGB(255, 0, 255), 128, LWA_COLORKEY));
    // Paints again now that the key is set, so the shape is judged from drawing done with the key
    // in force.
    window.Invalidate();
    uitest::Pump();
    // (20, 20) lies in the inner square, pixels 10 to 29, and stays; (3, 3) has the key colour and
    // is cut out.
    EXPECT_TRUE(uitest::InWindowShape(&window, CPoint(20, 20)));
    EXPECT_FALSE(uitest::InWindowShape(&window, CPoint(3, 3)));
    window.DestroyWindow();
}
namespace {

// A picture one pixel wide with one colour a row, top row first, as BMP bytes.
std::vector<BYTE> RowsBmp(const std::vector<COLORREF>& rows)
{
    const int h = static_cast<int>(rows.size());
    // One 24-bit pixel takes 3 bytes, padded to 4 a row. The headers take 14 + 40 = 54 bytes, so
    // four rows give 16 bytes of image and a file of 70.
    const DWORD image = static_cast<DWORD>(4 * h), size = 54 + image;
    std::vector<BYTE> b(size, 0);
    // Copies bytewise because header fields such as the one at offset 2 are not aligned for a
    // 32-bit store.
    auto put32 = [&](size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, 1);
    put32(22, static_cast<DWORD>(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, image);
    for (int i = 0; i < h; ++i) { // bottom-up, blue green red
        const COLORREF c = rows[static_cast<size_t>(h - 1 - i)];
        b[54 + 4 * i] = GetBValue(c);
        b[55 + 4 * i] = GetGValue(c);
        b[56 + 4 * i] = GetRValue(c);
    }
    return b;
}

TEST(Gdi, APictureDrawsABandOfItsRowsUnscaled)
{
    const std::vector<BYTE> bmp = RowsBmp({kRed, kGreen, kBlue, kRed});
    IPicture* picture = nullptr;
    // On success the caller holds a reference. The checks after this one are EXPECTs, which carry
    // on after a failure, so Release is still reached.
    ASSERT_EQ(OleLoadPictureBytes(bmp.data(), bmp.size(), nullptr, &picture), S_OK);
    Canvas canvas(4, 8, RGB(0, 0, 0));
    // Takes the target point (1, 2), then source column 0 and row 1, then a size of 1 x 2. Source
    // rows 1 and 2 land on canvas rows 2 and 3.
    EXPECT_EQ(picture->DrawPart(canvas.dc, 1, 2, 0, 1, 1, 2), S_OK);
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(1, 2), kGreen) << "row 1 at the top of the band";
    EXPECT_EQ(canvas.At(1, 3), kBlue);
    EXPECT_EQ(canvas.At(1, 4), RGB(0, 0, 0)) << "two rows only";
    // A band reaching past the picture is cut to it.
    EXPECT_EQ(picture->DrawPart(canvas.dc, 2, 0, 0, 2, 1, 5), S_OK);
    // Rows 2 to 6 were asked for but the picture ends at row 3, so two pixels are drawn and the
    // third stays black.
    EXPECT_EQ(canvas.At(2, 0), kBlue);
    EXPECT_EQ(canvas.At(2, 1), kRed);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    picture->Release();
}

} // namespace

namespace {

// A BMP file of the pixels (rows from the top), stored top-down when asked,
// with 8 bits a pixel over a palette of the colours used.
std::vector<BYTE> BmpFile(const std::vector<std::vector<COLORREF>>& rows, int bits, bool topDown)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    // Holds each colour once, in order of first use. Indexes are stored as single bytes, so an
    // 8-bit picture may use at most 256 colours.
    std::vector<COLORREF> palette;
    if (bits == 8)
        for (const auto& row : rows)
            for (COLORREF c : row)
                if (std::find(palette.begin(), palette.end(), c) == palette.end())
                    palette.push_back(c);
    // Rounds a row up to whole 32-bit units. Three pixels at 24 bits: (72 + 31) / 32 = 3 units, 12
    // bytes; at 8 bits: (24 + 31) / 32 = 1 unit, 4 bytes.
    const DWORD stride = static_cast<DWORD>(((w * bits + 31) / 32) * 4);
    // The palette lies between the headers and the pixels, 4 bytes a colour. Five colours put the
    // pixels at 54 + 20 = 74; two rows of 4 bytes then make a file of 82.
    const DWORD offset = static_cast<DWORD>(54 + 4 * palette.size()), size = offset + stride * static_cast<DWORD>(h);
    std::vector<BYTE> b(size, 0);
    auto put32 = [&](size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<DWORD>(w));
    // A negative height marks rows stored from the top down; it has to agree with the row order
    // chosen in the loop below.
    put32(22, static_cast<DWORD>(topDown ? -h : h));
    b[26] = 1;
    b[28] = static_cast<BYTE>(bits);
    put32(34, stride * static_cast<DWORD>(h));
    put32(46, static_cast<DWORD>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = GetBValue(palette[i]);
        b[55 + 4 * i] = GetGValue(palette[i]);
        b[56 + 4 * i] = GetRValue(palette[i]);
    }
    for (int y = 0; y < h; ++y) {
        // Bottom-up, picture row 0 of 2 goes to stored row 2 - 1 - 0 = 1; top-down it stays at 0.
        BYTE* row = &b[offset + stride * static_cast<DWORD>(topDown ? y : h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            const COLORREF c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (bits == 8) {
                // The search always finds the colour, since the palette was gathered from these
                // same rows.
                row[x] = static_cast<BYTE>(std::find(palette.begin(), palette.end(), c) - palette.begin());
                continue;
            }
            BYTE* p = row + x * bits / 8;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            if (bits == 32)
                p[3] = 0x7F; // not alpha in a plain 32-bit file
        }
    }
    return b;
}

HBITMAP LoadBmpFile(const TempFolder& folder, const std::vector<BYTE>& bytes)
{
    const std::string path = folder.file("picture.bmp");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before LoadImageW opens the file. The name is reused, and each call replaces the previous
    // content.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
    // Zero width and height without LR_DEFAULTSIZE keep the picture's own size. The caller has to
    // delete the returned bitmap.
    return static_cast<HBITMAP>(
        LoadImageW(nullptr, CString(Utf8ToWide(path)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

} // namespace

TEST(Gdi, BmpFilesLoadPixelForPixelWhateverTheirRowsAndDepth)
{
    // Three different channel values, so a loader that mixes up the channel order cannot pass
    // unnoticed.
    const COLORREF kGrey = RGB(0x12, 0x34, 0x56);
    // Three wide: 24-bit rows carry padding.
    const std::vector<std::vector<COLORREF>> rows{{kRed, kGreen, kBlue}, {kGrey, kKey, kRed}};
    struct Case {
        int bits;
        bool topDown;
    };
    TempFolder folder;
    for (const Case& c : {Case{24, false}, Case{24, true}, Case{32, false}, Case{32, true}, Case{8, false}}) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " bits, top-down" : " bits, bottom-up"));
        HBITMAP bitmap = LoadBmpFile(folder, BmpFile(rows, c.bits, c.topDown));
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dc.GetPixel(x, y), rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) << x << "," << y;
        ::SelectObject(dc.GetSafeHdc(), old);
        // The bitmap has just been deselected, because one still selected into a DC cannot be
        // deleted.
        DeleteObject(bitmap);
    }
}

TEST(Gdi, ABrokenBmpFileLoadsAsNothing)
{
    TempFolder folder;
    const std::vector<BYTE> whole = BmpFile({{kRed, kGreen}, {kBlue, kRed}}, 24, false);
    std::vector<BYTE> huge = whole;
    // Written over the height field at offset 22. Rows of two 24-bit pixels take 8 bytes, so the
    // image would need 2^33 bytes, which wraps to 0 in 32-bit arithmetic.
    const DWORD tall = 1u << 30;
    std::memcpy(&huge[22], &tall, 4);
    EXPECT_FALSE(LoadBmpFile(folder, huge)) << "a height the file cannot hold";
    // Twenty bytes hold the 14-byte file header and only 6 bytes of the 40-byte header after it.
    EXPECT_FALSE(LoadBmpFile(folder, std::vector<BYTE>(whole.begin(), whole.begin() + 20))) << "a header cut short";
}


// A line whose box the clip leaves out is skipped, yet answers the height
// the drawn one does (callers step down by it).
TEST(Gdi, ALineOutsideTheClipAnswersAsIfDrawn)
{
    // With DT_VCENTER or DT_BOTTOM the answer is the distance from the top of the box to the
    // bottom of the text, so the skipped line must still work out its placement.
    for (const UINT format : {UINT(DT_SINGLELINE), UINT(DT_SINGLELINE | DT_VCENTER), UINT(DT_SINGLELINE | DT_BOTTOM)}) {
        SCOPED_TRACE(format);
        Canvas shown(80, 60, RGB(255, 255, 255)), clipped(80, 60, RGB(255, 255, 255));
        // Leaves rows 0 to 9 drawable, while the text box covers rows 20 to 49, so the two do not
        // meet.
        clipped.dc.IntersectClipRect(0, 0, 80, 10);
        CRect a(0, 20, 80, 50), b = a;
        const int drawn = shown.dc.DrawText(u"房间 Room", &a, format);
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(clipped.dc.DrawText(u"房间 Room", &b, format), drawn);
        EXPECT_EQ(b, a);
    }
}

// Text that starts outside the clip still draws what reaches into it.
TEST(Gdi, TextReachingIntoTheClipDrawsThere)
{
    Canvas whole(80, 30, RGB(255, 255, 255)), part(80, 30, RGB(255, 255, 255));
    // The text starts at column 2, left of this clip. Dropping it for its starting point alone
    // would lose the characters that reach column 20 and beyond.
    part.dc.IntersectClipRect(20, 0, 80, 30);
    for (Canvas* c : {&whole, &part}) {
        // With no background fill, only the strokes of the characters change the white canvas, so
        // a pixel that is not white counts as ink.
        c->dc.SetBkMode(TRANSPARENT);
        c->dc.SetTextColor(RGB(0, 0, 0));
        c->dc.TextOut(2, 5, CString(u"房间房间房间"));
    }
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 80; ++x) {
            EXPECT_EQ(part.At(x, y), whole.At(x, y)) << x << "," << y;
            inked += whole.At(x, y) != RGB(255, 255, 255);
        }
    // Two blank canvases would also match pixel for pixel; this makes sure some text really
    // reached the compared columns.
    EXPECT_GT(inked, 0);
}
