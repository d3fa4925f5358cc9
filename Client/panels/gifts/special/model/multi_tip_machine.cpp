/*
 * Decides when a hover tip appears and goes, from relayed mouse messages and timer reports. A real
 * move over a tool stores it in m_tool and starts the show delay; OnShowTimer then shows the tip
 * if the cursor is still inside the rectangle Place took from the owner. While the tip is up, the
 * hide check and the over-tip check take turns, and Hide brings the machine back to idle.
 */
#include "multi_tip_machine.h"

#include <algorithm>

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

} // namespace

void CMultiTipMachine::Place(const RECT& owner)
{
    // With a 60x60 item and an owner whose right is 500 and top 100, the anchor is (373, 42).
    m_show = {owner.right - 2 * metrics.item.cx - 7, owner.top - metrics.item.cy + 2};
    m_hot = owner;
}

void CMultiTipMachine::Relay(const TipMessage& m)
{
    // The first message seeds m_last, so it counts as unchanged and cannot start a tip by itself.
    if (!m_started) {
        m_started = true;
        m_last = m.cursor;
    }
    const bool unchanged = m.cursor.x == m_last.x && m.cursor.y == m_last.y;
    m_last = m.cursor;
    if (m.event == TipEvent::Button) {
        Hide();
        return;
    }
    if (m.event != TipEvent::Move || unchanged)
        return;
    if (!m_tool) {
        if (!m.isTool)
            return;
        m_tool = m.window;
        Place(m.ownerRect);
        m_timers.Start(kTipShowTimer, metrics.initialMs);
        m_pending = true;
        return;
    }
    if (m.inCurrentTool) {
        m_timers.Start(kTipHideCheckTimer, metrics.hideCheckMs);
        // Still in the delay: the start request is repeated on each move, and the anchor follows
        // the owner if it moved.
        if (m_pending) {
            Place(m.ownerRect);
            m_timers.Start(kTipShowTimer, metrics.initialMs);
        }
    } else if (m_view.TipVisible()) {
        m_timers.Start(kTipHideCheckTimer, metrics.hideCheckMs);
    }
}

void CMultiTipMachine::OnShowTimer(POINT cursor)
{
    m_timers.Stop(kTipShowTimer);
    if (!Inside(m_hot, cursor))
        return; // still pending until the next move over the tool
    const LONG width = metrics.item.cx + 5, height = metrics.item.cy + 5;
    LONG x = m_show.x + metrics.cursor.cx / 2, y = m_show.y + metrics.cursor.cy / 2;
    // Keeps the right and bottom edges on the screen: 65 wide on a 1920 screen gives x at most
    // 1855.
    x = std::min(x, metrics.screen.cx - width);
    y = std::min(y, metrics.screen.cy - height);
    m_view.ShowTip(RECT{x, y, x + width, y + height});
    m_pending = false;
}

void CMultiTipMachine::OnHideCheck(POINT cursor, const RECT& toolRect)
{
    if (!Inside(toolRect, cursor))
        Hide();
}

void CMultiTipMachine::OnOverTipCheck(POINT cursor, const RECT& tipClient)
{
    if (Inside(tipClient, cursor))
        return;
    m_timers.Stop(kTipOverTipTimer);
    if (m_view.TipVisible())
        Hide();
}

void CMultiTipMachine::OnTipMove(POINT p, const RECT& client)
{
    // The outer two pixels count as leaving the tip, so a move there goes back to the hide check.
    const RECT inner{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    if (Inside(inner, p)) {
        m_timers.Stop(kTipHideCheckTimer);
        m_timers.Start(kTipOverTipTimer, metrics.hideCheckMs);
    } else {
        m_timers.Stop(kTipOverTipTimer);
        m_timers.Start(kTipHideCheckTimer, metrics.hideCheckMs);
    }
}

void CMultiTipMachine::Hide()
{
    m_timers.Stop(kTipShowTimer);
    m_pending = false;
    m_view.HideTip();
    m_timers.Stop(kTipHideCheckTimer);
    m_timers.Stop(kTipSixthTimer);
    m_timers.Stop(kTipOverTipTimer);
    // With no current tool, the next real move over a tool starts a new delay.
    m_tool = nullptr;
}
