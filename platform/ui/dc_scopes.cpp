/*
 * Readies a memory DC for drawing from a picture, and selects the old bitmap back before the CDC
 * base is destroyed.
 */
#include "dc_scopes.h"

CPictureDC::CPictureDC(CDC* reference, HBITMAP picture) : m_picture(picture)
{
    if (!picture || !::GetObjectW(picture, sizeof m_bm, &m_bm) || !CreateCompatibleDC(reference)) {
        m_picture = nullptr;
        return;
    }
    m_old = ::SelectObject(m_hDC, picture);
}

CPictureDC::~CPictureDC()
{
    if (m_hDC && m_old)
        ::SelectObject(m_hDC, m_old);
}
