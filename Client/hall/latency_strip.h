// The latency strip of the main window's bottom band: the hall's round
// trip, sampled every ninth tick, with its tooltip while the mouse is on it.
#pragma once

#include "carrow.h"
#include "ctooltipctrl.h"
#include "main_frame_rules.h"

class CLatencyStrip {
public:
    // True when this tick took a new round trip.
    bool Sample(CCarrow& hall);
    LONG LastRoundTrip() const { return m_lastRoundTrip; }
    const CToolTipCtrl& Tip() const { return m_tip; }
    // The window's mouse messages reach the tooltip.
    void Relay(MSG* msg, HWND window);
    // The tooltip shows over the strip (empty: none) while the point is on it.
    void Hover(CWnd& window, const CRect& strip, CPoint point, int networkArea);

private:
    CLatencySampler m_sampler;
    LONG m_lastRoundTrip = 0;
    CToolTipCtrl m_tip;
};
