// The marquee of CZWStatic: each tick moves the text, pauses it in the
// middle of the box or replaces it.
#include "zw_static.h"

// Counts one tick down. With m_nPause = 3 three calls return false and the fourth returns true;
// the flag set then makes ScrollTick skip the pause from there on.
bool CZWStatic::PauseOver()
{
    if (--m_nPause >= 0)
        return false;
    m_bScrollStarted = 1;
    m_nPause = 0;
    return true;
}

void CZWStatic::ScrollTick()
{
    const CRect& box = m_rcScroll;
    if (m_nScrollMode == 1) {
        // Compares middles: in a box from 0 to 200, text whose middle starts at 230 moves 44 ticks
        // and stops at 98 for the pause.
        if ((m_rcText.left + m_rcText.right) / 2 > (box.left + box.right) / 2 || m_bScrollStarted) {
            m_rcText.OffsetRect(-3, 0);
            // The text is wholly out at the left. The hook runs before the redraw, so whatever it
            // changes shows in the same tick.
            if (m_rcText.right <= box.left)
                OnScrollCycle();
            Redraw();
        } else if (PauseOver()) {
            m_rcText.OffsetRect(-3, 0);
        }
    } else if (m_nScrollMode == 3) {
        if ((m_rcText.top + m_rcText.bottom) / 2 > (box.top + box.bottom) / 2 || m_bScrollStarted) {
            m_rcText.OffsetRect(0, -1);
            if (m_rcText.bottom <= box.top)
                OnScrollCycle();
            Redraw();
        } else if (PauseOver()) {
            m_rcText.OffsetRect(0, -1);
        }
    } else if (!m_bScrollStarted) {
        if (PauseOver())
            m_rcText.OffsetRect(0, -1);
    } else if (--m_nStillCountdown <= box.top) {
        OnScrollCycle();
        Redraw();
    }
}

void CZWStatic::OnTimer(UINT_PTR id)
{
    // The test for a zero id keeps a stopped marquee from moving.
    if (m_nScrollTimer && id == m_nScrollTimer && (IsWindowVisible() || IsWindowEnabled()))
        ScrollTick();
    Default();
}

void CZWStatic::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (!m_bLinkMode || !m_nScrollTimer)
        return;
    CRect old = m_rcScroll;
    GetClientRect(&m_rcScroll);
    m_rcScroll.DeflateRect(1, 1);
    // A size message without a change of size (a first show) moves nothing.
    if (m_rcScroll == old)
        return;
    int w = m_rcText.Width(), h = m_rcText.Height();
    if (m_nScrollMode == 3) {
        m_rcText.right += m_rcScroll.Width() - old.Width();
        m_rcText.bottom += m_rcScroll.Height() - old.Height();
        m_rcText.left = w < m_rcScroll.Width() - 2 ? m_rcText.right - w : 1;
    } else {
        // A horizontal text starts again just outside the right edge of the new box, centred in
        // its height.
        m_rcText.left = m_rcScroll.right;
        m_rcText.right = m_rcText.left + w;
        m_rcText.top = m_rcScroll.top + (m_rcScroll.Height() - h) / 2;
        m_rcText.bottom = m_rcText.top + h;
    }
}
