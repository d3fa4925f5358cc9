/*
 * Paints a bitmap resource on white, leaving out its key colour. SetPicture loads the bitmap and
 * sizes the control to it, and OnPaint does background and picture together.
 */
#include "picture_static.h"

#include "cdc.h"
#include "program_resources.h"

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPictureStatic::SetPicture(UINT id)
{
    // The old bitmap is freed first, as Attach takes over a new handle. A failed load leaves none,
    // and the control paints plain white.
    m_picture.DeleteObject();
    m_picture.Attach(LoadBitmapW(nullptr, MAKEINTRESOURCEW(id)));
    BITMAP info{};
    if (m_picture.m_hObject && m_picture.GetBitmap(&info))
        SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

BOOL CPictureStatic::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done; OnPaint fills the whole client itself, which avoids a flicker.
    return TRUE;
}

void CPictureStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (!m_picture.m_hObject)
        return;
    BITMAP info{};
    m_picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_picture);
    // Magenta is the pictures' transparent key.
    dc.TransparentBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, info.bmWidth, info.bmHeight,
                      RGB(255, 0, 255));
    // Taken out of the memory DC again, because a bitmap still selected in a DC can't be deleted.
    memory.SelectObject(old);
}
