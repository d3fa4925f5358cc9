/*
 * Draws a network delay as one row of a strip picture and gives the same rectangle of the owner
 * window a tooltip with the number. SetDelay turns milliseconds into a level and refreshes both,
 * while Show resets them and switches the tip on or off. SetTipText creates the tooltip control on
 * first use, so the owner must be set and have a window before a tip can appear.
 */
#include "tooltip_holder.h"

#include "cdc.h"
#include "format_text.h"
#include "skin_draw.h"
#include "video_bar_rules.h"

CToolTipHolder::~CToolTipHolder()
{
    if (m_hStrip)
        DeleteObject(m_hStrip);
}

void CToolTipHolder::SetStrip(HBITMAP strip, COLORREF key, int levels)
{
    // Setting the same strip again must not delete it; a different one frees its predecessor.
    if (m_hStrip && m_hStrip != strip)
        DeleteObject(m_hStrip);
    m_hStrip = strip;
    m_crKey = key;
    m_nLevels = levels;
}

void CToolTipHolder::SetDelay(int ms)
{
    m_nDelay = ms;
    m_nLevel = DelayLevel(ms, m_nLevels);
    SetTipText(FormatText(u"网络延迟：%d 毫秒", ms));
    Redraw();
}

void CToolTipHolder::Show(int shown)
{
    m_nDelay = 0;
    m_nLevel = 0;
    m_bShown = shown;
    Redraw();
    if (m_bHasTool && m_tip.GetSafeHwnd())
        m_tip.Activate(shown);
}

void CToolTipHolder::SetTipText(const CString& text)
{
    m_strTip = text;
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    if (!m_tip.GetSafeHwnd()) {
        m_tip.Create(m_pOwner);
        m_tip.SetMaxTipWidth(m_nMaxTipWidth);
    }
    if (text.IsEmpty())
        return;
    if (!m_bHasTool) {
        m_tip.AddTool(m_pOwner, text, &m_rect, 1);
        m_bHasTool = true;
    } else {
        m_tip.UpdateTipText(text, m_pOwner, 1);
    }
    m_tip.Activate(m_bShown);
}

void CToolTipHolder::SetRect(const CRect& rect)
{
    m_rect = rect;
    if (m_bHasTool && m_tip.GetSafeHwnd()) {
        // The tool is removed and added again under id 1 to move its area, with the stored text.
        m_tip.DelTool(m_pOwner, 1);
        m_tip.AddTool(m_pOwner, m_strTip, &m_rect, 1);
    }
}

void CToolTipHolder::Draw(CDC* dc)
{
    if (!dc || !m_bShown || m_nLevel < 0 || m_nLevels <= 0 || !m_hStrip)
        return;
    BITMAP bm{};
    if (!GetObjectW(m_hStrip, sizeof bm, &bm))
        return;
    // A strip 80 high with 5 levels has rows of 16; in a rectangle 20 high the row starts 2 pixels
    // down.
    const int rowHeight = bm.bmHeight / m_nLevels;
    const int top = m_rect.top + (m_rect.Height() - rowHeight) / 2;
    DrawStripRow(dc, m_rect.left, top, m_hStrip, m_nLevels, m_nLevel, m_crKey);
}

void CToolTipHolder::Redraw()
{
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    m_pOwner->InvalidateRect(&m_rect, FALSE);
}

void CToolTipHolder::RelayEvent(MSG* msg)
{
    if (m_tip.GetSafeHwnd())
        m_tip.RelayEvent(msg);
}
