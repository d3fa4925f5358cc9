/*
 * Holds one reference to a loaded picture and gives it back when the picture is replaced or
 * destroyed. The drawing methods all end in DrawPart.
 */
#include "png_picture.h"

#include "paths.h"

bool CPngPicture::Load(const CString& path)
{
    // The old picture goes first, so a failed load leaves none.
    Release();
    IPicture* picture = nullptr;
    if (OleLoadPicturePath(path, &picture) != S_OK || !picture)
        return false;
    m_picture = picture;
    return true;
}

int CPngPicture::GetWidth() const { return m_picture ? m_picture->PixelSize().cx : 0; }

int CPngPicture::GetHeight() const { return m_picture ? m_picture->PixelSize().cy : 0; }

void CPngPicture::Draw(CDC* dc, int x, int y) const { DrawRows(dc, x, y, 0, GetHeight()); }

void CPngPicture::DrawRows(CDC* dc, int x, int y, int first, int count) const
{
    DrawPart(dc, x, y, 0, first, GetWidth(), count);
}

void CPngPicture::DrawPart(CDC* dc, int x, int y, int srcX, int srcY, int width, int height) const
{
    // Empty parts are skipped here, so callers may pass a count of 0, as the counter's second band
    // often does.
    if (m_picture && dc && width > 0 && height > 0)
        m_picture->DrawPart(dc->GetSafeHdc(), x, y, srcX, srcY, width, height);
}

void CPngPicture::Release()
{
    if (m_picture)
        m_picture->Release();
    m_picture = nullptr;
}
