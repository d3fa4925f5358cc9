/*
 * Draws a row of picture buttons, tracks the hot and the pressed one, and posts the chosen command
 * to the parent. The setters fill per-button lists sized by SetButtonCount, and Layout feeds one
 * set of measurements to both drawing and hit testing. OnPaint draws the whole bar in the plain
 * state, while the mouse handlers redraw single buttons through DrawItemState, which also keeps
 * the hot index and the mouse capture in step. The button picture works in one of two ways: with a
 * mask it is laid over the background, without one its rows hold the button states.
 */
#include "skin_tab_bar.h"

#include "memory_dc.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CSkinTabBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinTabBar::~CSkinTabBar()
{
    if (m_hBackground)
        DeleteObject(m_hBackground);
}

BOOL CSkinTabBar::Create(DWORD style, int left, int top, int right, int bottom, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, u"", style, CRect(left, top, right, bottom), parent, id))
        return FALSE;
    // Kept as the receiver of the WM_COMMAND posted on release.
    m_pOwner = parent;
    m_tooltip.Create(this);
    m_tooltip.SetMaxTipWidth(200);
    return TRUE;
}

TabBarLayout CSkinTabBar::Layout() const
{
    TabBarLayout t;
    t.border = m_nBorder, t.gap = m_nGap, t.buttonWidth = m_nButtonWidth, t.barHeight = m_nBarHeight;
    t.cellWidth = m_nCellWidth, t.cellHeight = m_nCellHeight, t.count = m_nCount;
    return t;
}

void CSkinTabBar::SetButtonSize(int buttonWidth, int barHeight)
{
    m_nButtonWidth = buttonWidth;
    m_nBarHeight = barHeight;
}

void CSkinTabBar::SetTextColors(COLORREF hotFrame, COLORREF pressedFrame)
{
    m_crHotFrame = hotFrame;
    m_crPressedFrame = pressedFrame;
}

void CSkinTabBar::SetBkColor(COLORREF color)
{
    m_crBk = color;
    if (m_hWnd)
        Invalidate();
}

void CSkinTabBar::SetBackground(HBITMAP picture, int columns)
{
    if (m_hBackground)
        DeleteObject(m_hBackground);
    m_nBackgroundColumns = columns;
    // The bar holds its own share, so the caller still owns the picture it passed and may delete
    // it.
    m_hBackground = picture ? ShareBitmap(picture) : nullptr;
    if (m_hWnd)
        Invalidate();
}

void CSkinTabBar::LoadButtonBitmap(const CString* path, COLORREF key, int columns, int rows, BOOL makeMask, BOOL tint)
{
    if (!path)
        return;
    // Old picture and mask go before the load, so if it fails DrawCell draws nothing and
    // DrawBackground falls back to the plain colour.
    m_bitmap.DeleteObject();
    m_mask.DeleteObject();
    HBITMAP b = g_SkinManager.LoadBitmap(*path, tint ? key : kNoTint);
    if (!b)
        return;
    m_bitmap.Attach(b);
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    // A picture 240 wide with 4 columns gives cells of 60; a count of zero or less takes the whole
    // width as one cell.
    m_nCellWidth = columns > 0 ? bm.bmWidth / columns : bm.bmWidth;
    m_nCellHeight = rows > 0 ? bm.bmHeight / rows : bm.bmHeight;
    // The mask's presence later selects the drawing mode in DrawBackground, DrawCell and
    // DrawItemState.
    if (makeMask) {
        MakeMask(key, columns);
        m_nBorder = 2;
    } else {
        m_nBorder = 0;
    }
}

void CSkinTabBar::MakeMask(COLORREF key, int columns)
{
    // Mask pixels are white (kept background) where the picture has the key;
    // those picture pixels turn black, so AND then OR shows the background.
    int w = columns * m_nCellWidth, h = m_nCellHeight;
    // Created without initial bits, so the loop has to write each pixel, keyed or not.
    m_mask.CreateBitmap(w, h, 1, 32, nullptr);
    CDC pic, mask;
    pic.CreateCompatibleDC(nullptr);
    mask.CreateCompatibleDC(nullptr);
    CBitmap* oldPic = pic.SelectObject(&m_bitmap);
    CBitmap* oldMask = mask.SelectObject(&m_mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool keyed = pic.GetPixel(x, y) == key;
            mask.SetPixel(x, y, keyed ? RGB(255, 255, 255) : 0);
            if (keyed)
                pic.SetPixel(x, y, 0);
        }
    // Both bitmaps must leave these DCs, because DrawCell selects them into another and GDI allows
    // a bitmap in only one DC at a time.
    pic.SelectObject(oldPic);
    mask.SelectObject(oldMask);
}

void CSkinTabBar::SetButtonCount(int count)
{
    m_nCount = count < 0 ? 0 : count;
    // Resizing keeps the entries of the buttons that remain, so growing the bar does not lose
    // earlier ids, icons or tips.
    m_captions.resize(static_cast<size_t>(m_nCount));
    m_ids.resize(static_cast<size_t>(m_nCount));
    m_icons.resize(static_cast<size_t>(m_nCount));
    m_tips.resize(static_cast<size_t>(m_nCount));
    if (m_hWnd) {
        // The window is fitted to its buttons: 5 buttons of width 70 with gap 4 make it 370 wide,
        // at the same place.
        SetWindowPos(nullptr, 0, 0, m_nCount * (m_nGap + m_nButtonWidth), m_nBarHeight, SWP_NOMOVE | SWP_NOZORDER);
        Invalidate();
    }
}

void CSkinTabBar::SetButtonId(int i, UINT id)
{
    // Call SetButtonCount first: this setter and the next two ignore an index outside the current
    // lists.
    if (i >= 0 && i < static_cast<int>(m_ids.size()))
        m_ids[static_cast<size_t>(i)] = id;
}

void CSkinTabBar::SetButtonFlag(int i, WORD iconIndex)
{
    if (i >= 0 && i < static_cast<int>(m_icons.size()))
        m_icons[static_cast<size_t>(i)] = iconIndex;
}

void CSkinTabBar::SetButtonTip(int i, const CString& text)
{
    if (i >= 0 && i < static_cast<int>(m_tips.size()))
        m_tips[static_cast<size_t>(i)] = text;
}

int CSkinTabBar::ItemFromPoint(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    return Layout().ItemFromPoint(client, point);
}

void CSkinTabBar::DrawBackground(CDC* dc, const RECT& area)
{
    BITMAP bm{};
    // The picture is used only in mask mode; cells without a mask are copied opaque, so a plain
    // fill is enough there.
    if (!m_mask.m_hObject || !m_hBackground || !GetObjectW(m_hBackground, sizeof bm, &bm) || bm.bmWidth <= 0) {
        dc->FillSolidRect(&area, m_crBk);
        return;
    }
    // The parent's picture, as it lies under the bar.
    CRect mine;
    GetWindowRect(&mine);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&mine);
    int tile = m_nBackgroundColumns > 1 ? bm.bmWidth / m_nBackgroundColumns : bm.bmWidth;
    // With several columns the second one is used: 300 wide in 3 columns gives tiles of 100 read
    // from x = 100.
    int sx = m_nBackgroundColumns >= 2 ? tile : 0;
    CDC src;
    src.CreateCompatibleDC(dc);
    HGDIOBJ old = src.SelectObject(m_hBackground);
    // Repeats the tile across the area and cuts the last one at the right edge. Rows are offset by
    // the bar's place in the parent, so a bar at y = 40 starts from picture row 40.
    for (int x = area.left; x < area.right; x += tile)
        dc->BitBlt(x, area.top, std::min(tile, static_cast<int>(area.right - x)), area.bottom - area.top, &src, sx,
                   mine.top + area.top, SRCCOPY);
    src.SelectObject(old);
}

void CSkinTabBar::DrawCell(CDC* dc, int i, const RECT& cell, int row)
{
    if (!m_bitmap.m_hObject)
        return;
    // The button's icon index picks the column of the picture.
    int sx = m_icons[static_cast<size_t>(i)] * m_nCellWidth;
    CDC src;
    src.CreateCompatibleDC(dc);
    // The row is ignored here: a masked picture has one row, and DrawItemState shows the state by
    // a shift and a frame.
    if (m_mask.m_hObject) {
        CBitmap* old = src.SelectObject(&m_mask);
        dc->BitBlt(cell.left, cell.top, m_nCellWidth, m_nCellHeight, &src, sx, 0, SRCAND);
        src.SelectObject(&m_bitmap);
        dc->BitBlt(cell.left, cell.top, m_nCellWidth, m_nCellHeight, &src, sx, 0, SRCPAINT);
        src.SelectObject(old);
    } else {
        CBitmap* old = src.SelectObject(&m_bitmap);
        dc->BitBlt(cell.left, cell.top, m_nCellWidth, m_nCellHeight, &src, sx, row * m_nCellHeight, SRCCOPY);
        src.SelectObject(old);
    }
}

void CSkinTabBar::DrawCaption(CDC* dc, int i, RECT box)
{
    if (i >= static_cast<int>(m_captions.size()) || m_captions[static_cast<size_t>(i)].IsEmpty())
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crCaption);
    // Without a font of its own the caption uses whatever the DC has selected.
    CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
    dc->DrawText(m_captions[static_cast<size_t>(i)], &box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    if (old)
        dc->SelectObject(old);
}

void CSkinTabBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Everything is composed in memory and copied once, so the background never flashes through
    // the buttons.
    CMemoryDC mem;
    mem.Create(&dc, client.Width(), client.Height(), FALSE);
    DrawBackground(&mem, client);
    TabBarLayout t = Layout();
    for (int i = 0; i < m_nCount; ++i) {
        DrawCell(&mem, i, t.CellRect(client, i), 0);
        RECT box = t.ButtonBox(client, i);
        DrawCaption(&mem, i, {box.left, box.top, box.right - 1, box.bottom - 1});
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

BOOL CSkinTabBar::OnEraseBkgnd(CDC*) { return TRUE; }

// State 0 is plain, 1 hot and 2 pressed; any other value is drawn plain and leaves the hot index
// and capture alone. The state changes come before the index check, so a button that has since
// been removed still gives up the capture.
void CSkinTabBar::DrawItemState(int i, int state)
{
    if (i < 0)
        return;
    if (state == 0) {
        m_nHot = -1;
        if (GetCapture() == this)
            ReleaseCapture();
    } else if (state == 1) {
        m_nHot = i;
        // Capture keeps mouse moves coming after the pointer leaves the bar; OnMouseMove then
        // finds no button and returns this one to plain, which releases it.
        SetCapture();
    } else if (state == 2) {
        m_nHot = i;
    } else {
        state = 0;
    }
    // A button the bar no longer has (the count shrank while it was hot) draws nothing.
    if (i >= m_nCount || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    TabBarLayout t = Layout();
    CRect box = t.ButtonBox(client, i);
    CClientDC dc(this);
    CMemoryDC mem;
    mem.Create(&dc, box.Width(), box.Height(), FALSE);
    // Shifts the origin so that client coordinates fit the box-sized bitmap: with box.left at 140,
    // x = 140 lands in column 0.
    mem.SetViewportOrg(-box.left, -box.top);
    RECT cell = t.CellRect(client, i);
    if (m_mask.m_hObject) {
        DrawBackground(&mem, box);
        if (state == 2)
            OffsetRect(&cell, 1, 1);
        DrawCell(&mem, i, cell, 0);
        if (state == 1)
            mem.Draw3dRect(&box, m_crHotFrame, m_crHotFrame);
        else if (state == 2)
            mem.Draw3dRect(&box, m_crPressedFrame, m_crHotFrame);
    } else {
        mem.FillSolidRect(&box, m_crBk);
        // Without a mask the state is the picture row, so the picture needs rows for plain, hot
        // and pressed in that order.
        DrawCell(&mem, i, cell, state);
    }
    // The pressed caption gets the full box, whose bottom is one pixel lower, so the text moves
    // down with the button.
    DrawCaption(&mem, i, state == 2 ? RECT(box) : RECT{box.left, box.top, box.right - 1, box.bottom - 1});
    // The copy below reads from 0, 0 in logical coordinates, so the shift has to be undone first.
    mem.SetViewportOrg(0, 0);
    dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, 0, 0, SRCCOPY);
}

void CSkinTabBar::OnMouseMove(UINT flags, CPoint point)
{
    CWnd::OnMouseMove(flags, point);
    // While a button is held its pressed look stays, wherever the pointer goes.
    if (m_nPressed >= 0)
        return;
    int under = ItemFromPoint(point);
    if (under < 0) {
        if (m_nHot >= 0)
            DrawItemState(m_nHot, 0);
        m_tooltip.DelTool(this);
        m_tooltip.Activate(FALSE);
    } else if (under != m_nHot) {
        if (m_nHot >= 0)
            DrawItemState(m_nHot, 0);
        // Must follow the plain redraw of the old button, which clears the hot index and releases
        // the capture that this call sets.
        DrawItemState(under, 1);
        const CString& tip = m_tips[static_cast<size_t>(under)];
        if (!tip.IsEmpty()) {
            // The bar as a whole is the tooltip's one tool, so it is registered again with each
            // button's text.
            m_tooltip.DelTool(this);
            m_tooltip.AddTool(this, tip);
            m_tooltip.Activate(TRUE);
        }
    }
}

void CSkinTabBar::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    int under = ItemFromPoint(point);
    if (under < 0)
        return;
    // Stops hover tracking until OnLButtonUp, which passes this index on with the button under the
    // pointer.
    m_nPressed = under;
    DrawItemState(m_nHot >= 0 ? m_nHot : under, 2);
    m_nHot = under;
}

void CSkinTabBar::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    int under = ItemFromPoint(point);
    WORD command = 0;
    if (m_nPressed >= 0) {
        command = TabBarReleaseCommand(m_ids, m_nPressed, under);
        m_nPressed = -1;
    }
    if (under >= 0) {
        // The old hot button is reset before the new one is lit, for the same capture order as in
        // OnMouseMove.
        if (m_nHot >= 0 && m_nHot != under)
            DrawItemState(m_nHot, 0);
        DrawItemState(under, 1);
    } else if (m_nHot >= 0) {
        DrawItemState(m_nHot, 0);
    }
    // Posted rather than sent, so the parent acts after this handler has returned. A command of 0
    // posts nothing.
    if (command && m_pOwner)
        m_pOwner->PostMessage(WM_COMMAND, command, 0);
}

void CSkinTabBar::OnDestroy()
{
    CWnd::OnDestroy();
    if (m_hBackground)
        DeleteObject(m_hBackground);
    // The destructor deletes a background it still finds, so the null prevents a second delete.
    m_hBackground = nullptr;
}

BOOL CSkinTabBar::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages only when they are relayed, and it has no window until
    // Create has run.
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}
