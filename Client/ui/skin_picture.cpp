/*
 * Owns one COM picture reference and draws or measures it.
 */
#include "skin_picture.h"

BOOL CSkinPicture::Load(const CString& path)
{
    // Freed first, so a failed load leaves the object empty instead of keeping the old picture.
    Free();
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicturePath(path, &picture)))
        return FALSE;
    m_pPicture = picture;
    return TRUE;
}

BOOL CSkinPicture::Render(CDC* dc, int x, int y, int width, int height) const
{
    if (!m_pPicture || !dc)
        return FALSE;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    m_pPicture->get_Width(&w);
    m_pPicture->get_Height(&h);
    // HIMETRIC y runs upwards, so the source starts at h with height -h; plain 0 and h would draw
    // it upside down.
    return SUCCEEDED(m_pPicture->Render(dc->GetSafeHdc(), x, y, width, height, 0, h, w, -h, nullptr));
}

BOOL CSkinPicture::GetSize(int& width, int& height, CDC*) const
{
    width = height = 0;
    if (!m_pPicture)
        return FALSE;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    m_pPicture->get_Width(&w);
    m_pPicture->get_Height(&h);
    width = HimetricToPixels(w);
    height = HimetricToPixels(h);
    return TRUE;
}

void CSkinPicture::Free()
{
    if (m_pPicture)
        m_pPicture->Release();
    m_pPicture = nullptr;
}
