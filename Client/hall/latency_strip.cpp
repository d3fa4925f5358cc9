/*
 * Takes a round-trip reading from the hall on the ticks the sampler picks, and keeps one tooltip,
 * made at the first hover, that shows the last reading.
 */
#include "latency_strip.h"

#include "latency_indicator.h"

bool CLatencyStrip::Sample(CCarrow& hall)
{
    if (!m_sampler.Tick())
        return false;
    m_lastRoundTrip = hall.GetRoundTrip();
    return true;
}

void CLatencyStrip::Relay(MSG* msg, HWND window)
{
    if (m_tip.m_hWnd && msg->hwnd == window)
        m_tip.RelayEvent(msg);
}

void CLatencyStrip::Hover(CWnd& window, const CRect& strip, CPoint point, int networkArea)
{
    if (!strip.IsRectEmpty() && strip.PtInRect(point)) {
        if (!m_tip.m_hWnd && m_tip.Create(&window, 0))
            m_tip.SetMaxTipWidth(400);
        if (m_tip.m_hWnd) {
            const CString tip = LatencyTip(static_cast<int>(m_lastRoundTrip), networkArea);
            // The tool (id 1) is added on entry and deleted on leaving, so a moved strip's
            // rectangle is taken at the next entry.
            if (m_tip.GetToolCount() == 0)
                m_tip.AddTool(&window, tip, &strip, 1);
            else
                m_tip.UpdateTipText(tip, &window, 1);
            m_tip.Activate(TRUE);
        }
    } else if (m_tip.m_hWnd && m_tip.GetToolCount() > 0) {
        m_tip.DelTool(&window, 1);
        m_tip.Activate(FALSE);
    }
}
