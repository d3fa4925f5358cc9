/*
 * Feeds notices to a scrolling line. SetItems and the bulletin message copy their records in
 * through Replace, and Start prepares the first notice and sets the timer. Each OnScrollCycle call
 * then takes one notice, fits its text to the box, places it for the scroll mode and moves the
 * index on, wrapping at the end. m_bNarrowItems must match the texts in m_items, because it
 * decides how the record's union is read.
 */
#include "adv_static.h"

#include "dc_scopes.h"
#include "skin_manager.h"
#include "textconv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNAMIC(CAdvStatic, CZWStatic)

BEGIN_MESSAGE_MAP(CAdvStatic, CZWStatic)
    ON_MESSAGE(WM_HALL_BULLETIN, OnHallBulletin)
END_MESSAGE_MAP()

CAdvStatic::CAdvStatic()
{
    m_bLinkMode = 1;
    m_bNarrowItems = 1;
    m_nAlign = DT_RIGHT;
    m_pHoverFont = &g_SkinManager.LinkFont;
}

void CAdvStatic::Replace(const AdvNoticeRecord* records, int count)
{
    m_items.clear();
    if (count > 0 && records)
        m_items.assign(records, records + count);
    m_nCount = static_cast<int>(m_items.size());
}

void CAdvStatic::Start(UINT period)
{
    // A line already running keeps its timer, its period and the notice on show; new items appear
    // from the next cycle.
    if (!m_nScrollTimer) {
        OnScrollCycle();
        m_nScrollTimer = SetTimer(kScrollTimer, period);
    }
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

void CAdvStatic::SetItems(const AdvNoticeRecord* records, int count)
{
    Replace(records, count);
    if (m_nCount == 0)
        return;
    // Set before Start, which may convert the first text at once.
    m_bNarrowItems = 0;
    Start(200);
}

LRESULT CAdvStatic::OnHallBulletin(WPARAM wParam, LPARAM lParam)
{
    // Going through LONG keeps a negative 32-bit count negative, so it stops the line.
    auto count = static_cast<int>(static_cast<LONG>(wParam));
    Replace(reinterpret_cast<const AdvNoticeRecord*>(lParam), count);
    if (m_nCount > 0) {
        m_bNarrowItems = 1;
        Start(50);
    } else if (m_nScrollTimer) {
        ShowWindow(SW_HIDE);
        KillTimer(m_nScrollTimer);
        m_nScrollTimer = 0;
        m_strText.Empty();
        Invalidate();
    }
    return 0;
}

CString CAdvStatic::TextOf(const AdvNoticeRecord& record) const
{
    if (m_bNarrowItems) {
        const char* text = record.text.narrow;
        std::u16string wide = Utf8ToWide(std::string_view(text, strnlen(text, sizeof record.text.narrow)));
        if (wide.size() > 259)
            wide.resize(259);
        return CString(wide);
    }
    const char16_t* text = record.text.wide;
    size_t n = 0;
    while (n < 130 && text[n])
        ++n;
    return CString(std::u16string(text, n));
}

void CAdvStatic::OnScrollCycle()
{
    if (m_items.empty())
        return;
    // Replace does not reset the index, which may lie past the end of a shorter new list.
    if (m_nCurrent >= m_nCount || m_nCurrent < 0)
        m_nCurrent = 0;
    const AdvNoticeRecord& record = m_items[static_cast<size_t>(m_nCurrent)];
    m_nCurrentId = record.id;
    m_strText = TextOf(record);
    // Ticks of 50 ms; the seconds come from the server, so no overflow.
    long long pause = (static_cast<long long>(record.seconds) + 1) * 1000 / 50;
    // A notice of 5 seconds gets (5 + 1) * 1000 / 50 = 120 ticks.
    m_nPause = static_cast<int>(std::clamp<long long>(pause, INT32_MIN, INT32_MAX));
    GetClientRect(&m_rcScroll);
    m_rcScroll.DeflateRect(1, 1);

    CDC dc;
    CSize size;
    if (dc.CreateCompatibleDC(nullptr)) {
        CDCSelector font(dc, &g_SkinManager.LinkFont);
        size = dc.GetTextExtent(m_strText);
        // Each pass swaps the last four characters for three dots, one character shorter: 8
        // becomes 7, then 6, then 5, where the loop stops even if the text is still too wide.
        while (size.cx > m_rcScroll.Width() && m_strText.GetLength() >= 6) {
            m_strText = m_strText.Left(m_strText.GetLength() - 4) + u"...";
            size = dc.GetTextExtent(m_strText);
        }
    }

    m_bScrollStarted = 0;
    const CRect& box = m_rcScroll;
    // Mode 1 starts just right of the box and mode 3 just below it; otherwise the text starts in
    // place, right-aligned and centred vertically.
    if (m_nScrollMode == 1) {
        m_rcText.SetRect(box.right, box.top + (box.Height() - size.cy) / 2, 0, 0);
    } else if (m_nScrollMode == 3) {
        m_rcText.SetRect(box.right - size.cx, box.bottom, 0, 0);
    } else {
        m_rcText.SetRect(box.right - size.cx, box.top + (box.Height() - size.cy) / 2, 0, 0);
        m_nStillCountdown = box.bottom + size.cy;
    }
    m_rcText.right = m_rcText.left + size.cx;
    m_rcText.bottom = m_rcText.top + size.cy;
    Invalidate();
    m_nCurrent = (m_nCurrent + 1) % m_nCount;
}
