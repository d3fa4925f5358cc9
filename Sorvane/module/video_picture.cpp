/*
 * Shows the frames of a slot in a child window. The slot is given the window and a message to
 * notify it with; each notice marks itself taken and invalidates the window, and the paint that
 * follows takes the picture from the slot. No pixels travel in the message.
 */
#include "video_picture.h"

#include "gdi.h"

namespace {

constexpr const char16_t* kClassName = u"SorvaneVideoPicture";

bool RegisterPictureClass()
{
    WNDCLASSW info{};
    // Registering a name twice fails, so a class left by an earlier window is reused.
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    WNDCLASSW c{};
    // Without this style Windows sends no double-click messages. The first press of a double click
    // still arrives as a plain click, so m_onClick runs before m_onDoubleClick.
    c.style = CS_DBLCLKS;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

// Draws top-down BGRx pixels stretched over the rectangle.
void DrawPicture(HDC target, const RECT& area, const CFrameSlot::Picture& picture)
{
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, picture.width, picture.height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // The minus sign marks the rows as top-down; a positive height would show the picture upside
    // down.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), picture.bgrx.data(), &info, DIB_RGB_COLORS);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0,
               picture.width, picture.height, SRCCOPY);
    // A bitmap can't be deleted while a DC has it selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

} // namespace

BEGIN_MESSAGE_MAP(CVideoPicture, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(kFrameNotice, OnFrameNotice)
END_MESSAGE_MAP()

CVideoPicture::CVideoPicture(CFrameSlot& slot, std::function<void()> onClick, std::function<void()> onDoubleClick)
    : m_slot(slot), m_onClick(std::move(onClick)), m_onDoubleClick(std::move(onDoubleClick))
{
}

BOOL CVideoPicture::Create(CWnd* parent, UINT id)
{
    if (!RegisterPictureClass())
        return FALSE;
    if (!CWnd::Create(kClassName, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The slot needs a real window handle, so it is connected only after the creation succeeded.
    m_slot.SetNotify(m_hWnd, kFrameNotice);
    return TRUE;
}

void CVideoPicture::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CFrameSlot::Picture picture = m_slot.Take();
    if (picture.width <= 0 || picture.bgrx.empty())
        dc.FillSolidRect(&client, RGB(0, 0, 0));
    else
        DrawPicture(dc.GetSafeHdc(), client, picture);
}

BOOL CVideoPicture::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers every pixel
}

void CVideoPicture::OnLButtonDown(UINT, CPoint)
{
    if (m_onClick)
        m_onClick();
}

void CVideoPicture::OnLButtonDblClk(UINT, CPoint)
{
    if (m_onDoubleClick)
        m_onDoubleClick();
}

LRESULT CVideoPicture::OnFrameNotice(WPARAM, LPARAM)
{
    m_slot.NoticeTaken();
    // Several invalidations before a paint merge into one, so a burst of notices costs a single
    // repaint.
    Invalidate(FALSE);
    return 0;
}
