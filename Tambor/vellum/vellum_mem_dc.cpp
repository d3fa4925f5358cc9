/*
 * Sets up the picture with a shifted origin and blits it when the object dies.
 */
#include "vellum_mem_dc.h"

namespace vellum {

CMemDC::CMemDC(CDC* target, const CRect& rect) : m_target(target), m_rect(rect)
{
    if (!target || rect.IsRectEmpty())
        return;
    m_ready = Create(target, rect.Width(), rect.Height(), FALSE) != 0;
    if (m_ready)
        SetViewportOrg(-rect.left, -rect.top);
}

CMemDC::~CMemDC()
{
    if (!m_ready)
        return;
    // The copy reads from 0, 0, so the shift must be undone.
    SetViewportOrg(0, 0);
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
}

} // namespace vellum
