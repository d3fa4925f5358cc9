// Scopes that leave a DC as they found it: the saved state comes back, the
// object selected for a drawing step is swapped back out, and a DC made to
// draw from a picture lets go of the picture and is deleted. Drawing code
// uses them instead of pairing SelectObject/RestoreDC calls by hand.
#pragma once

#include "cdc.h"

// SaveDC at construction, RestoreDC at scope end.
class CDCSaver {
public:
    explicit CDCSaver(CDC& dc) : m_dc(dc.m_hDC), m_saved(::SaveDC(dc.m_hDC)) {}
    explicit CDCSaver(CDC* dc) : CDCSaver(*dc) {}
    ~CDCSaver()
    {
        if (m_saved)
            ::RestoreDC(m_dc, m_saved);
    }
    CDCSaver(const CDCSaver&) = delete;
    CDCSaver& operator=(const CDCSaver&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// Selects a pen, brush, font or bitmap into the DC and the one it replaced
// back at scope end. A null object selects nothing.
class CDCSelector {
public:
    CDCSelector(CDC& dc, HGDIOBJ object) : m_dc(dc.m_hDC), m_old(object ? ::SelectObject(m_dc, object) : nullptr) {}
    CDCSelector(CDC& dc, const CGdiObject* object) : CDCSelector(dc, object ? object->m_hObject : nullptr) {}
    CDCSelector(CDC* dc, HGDIOBJ object) : CDCSelector(*dc, object) {}
    CDCSelector(CDC* dc, const CGdiObject* object) : CDCSelector(*dc, object) {}
    ~CDCSelector()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    CDCSelector(const CDCSelector&) = delete;
    CDCSelector& operator=(const CDCSelector&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A DC compatible with the reference (null: the screen) with a picture
// selected, to draw from. The picture stays the caller's: at scope end it
// is selected out again and the DC deleted.
class CPictureDC : public CDC {
public:
    CPictureDC(CDC* reference, HBITMAP picture);
    ~CPictureDC() override;

    // False when the DC could not be made or there is no picture.
    bool IsReady() const { return m_hDC && m_picture; }
    int Width() const { return m_bm.bmWidth; }
    int Height() const { return m_bm.bmHeight; }

private:
    HBITMAP m_picture;
    BITMAP m_bm{};
    HGDIOBJ m_old = nullptr;
};
