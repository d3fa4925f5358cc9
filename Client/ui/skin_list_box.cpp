/*
 * Draws the rows of a page list, each with centred text and an icon, and tracks the row under the
 * mouse. DrawItem serves the system's paint requests, while OnMouseMove goes through Redraw to
 * repaint just the two rows whose look has changed. Both lead to DrawRow, which turns a look
 * number into background, text colour and font. Hover tracking runs only while m_hRowPicture is
 * set, and m_nHot is its memory between moves.
 */
#include "skin_list_box.h"

#include "dc_scopes.h"
#include "skin_draw.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CSkinListBox, CListBox)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kSelectedFill = 0x59E8E6;
constexpr int kIcons = 6, kIconLeft = 18;
} // namespace

// The picture is deleted here, so a handle that CSkinManager keeps and frees itself must not be
// put in m_hRowPicture.
CSkinListBox::~CSkinListBox()
{
    if (m_hRowPicture)
        ::DeleteObject(m_hRowPicture);
}

void CSkinListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    ModifyStyle(0, LBS_OWNERDRAWFIXED);
    // A control attached after its creation has already been measured, so MeasureItem does not set
    // its height and it is set here.
    SetItemHeight(0, 25);
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect r;
    GetWindowRect(&r);
    // MoveWindow takes a child's place in its parent's client coordinates, not on the screen.
    parent->ScreenToClient(&r);
    r.DeflateRect(1, 1);
    MoveWindow(&r);
}

int CSkinListBox::OnCreate(LPCREATESTRUCT cs)
{
    ModifyStyle(0, LBS_OWNERDRAWFIXED);
    return CListBox::OnCreate(cs);
}

BOOL CSkinListBox::OnEraseBkgnd(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    r.InflateRect(1, 1);
    dc->FillSolidRect(&r, g_SkinManager.PanelColor);
    CBrush frame;
    frame.CreateSolidBrush(g_SkinManager.PanelColor);
    dc->FrameRect(&r, &frame);
    return TRUE;
}

int CSkinListBox::ItemFromPoint(int x, int y) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(CPoint(x, y)))
        return -1;
    // The list box names the nearest row even for a point below the last one; the flag tells that
    // case apart.
    BOOL outside = FALSE;
    UINT i = CListBox::ItemFromPoint(CPoint(x, y), outside);
    return outside ? -1 : static_cast<int>(i);
}

void CSkinListBox::DrawRow(CDC* dc, int i, const CRect& row, int look)
{
    // The look doubles as the picture's row index, 0 hot and 1 selected; -1 has no picture row and
    // falls to the plain fill.
    if (m_hRowPicture && look >= 0) {
        DrawThreePartH(dc, row.left, row.top, row.right, row.bottom, m_hRowPicture, 2, look, nullptr);
    } else if (look == 1) {
        dc->FillSolidRect(&row, kSelectedFill);
        dc->Draw3dRect(&row, g_SkinManager.PanelColor, g_SkinManager.ThemeColor);
    } else {
        dc->FillSolidRect(&row, g_SkinManager.PanelColor);
    }
    CString text;
    GetText(i, text);
    CRect box = row;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(look == 1 ? g_SkinManager.DarkGreenTextColor : g_SkinManager.ItemTextColor);
    CDCSelector font(dc, look == 1 ? &g_SkinManager.BoldFont : &g_SkinManager.NormalFont);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawIcon(dc, i, row);
}

// Icon i of the strip; rows past the sixth take places beyond it and show none.
void CSkinListBox::DrawIcon(CDC* dc, int i, const CRect& row)
{
    CPictureDC strip(dc, g_SkinManager.Bitmap(SkinImage::HeadListBox));
    if (!strip.IsReady())
        return;
    int w = strip.Width() / kIcons, h = strip.Height();
    if (i >= kIcons || w <= 0)
        return;
    // A strip 144 wide gives icons of 24, so row 2 copies from 48. The icon is centred in the
    // row's height.
    dc->TransparentBlt(row.left + kIconLeft, row.top + (row.Height() - h) / 2, w, h, &strip, i * w, 0, w, h, kSkinKey);
}

void CSkinListBox::DrawItem(LPDRAWITEMSTRUCT d)
{
    int i = static_cast<int>(d->itemID);
    // An empty list can ask for a focus drawing with an item number of -1.
    if (i < 0 || i >= GetCount())
        return;
    CDC* dc = CDC::FromHandle(d->hDC);
    CRect row(d->rcItem);
    bool selected = (d->itemState & ODS_SELECTED) != 0;
    // Selection wins over hover, as it also does in OnMouseMove.
    DrawRow(dc, i, row, selected ? 1 : (i == m_nHot && m_hRowPicture ? 0 : -1));
}

void CSkinListBox::Redraw(int i, int look)
{
    CRect row;
    if (i < 0 || GetItemRect(i, &row) == LB_ERR)
        return;
    CClientDC dc(this);
    DrawRow(&dc, i, row, look);
}

void CSkinListBox::OnMouseMove(UINT flags, CPoint point)
{
    if (m_hRowPicture) {
        int item = ItemFromPoint(point.x, point.y);
        // The mouse is captured while a row is hot, so the move that leaves the list still arrives
        // here and can clear the highlight. Capture changes only on the step between no row and
        // some row, not from row to row.
        if (item == -1 && m_nHot != -1)
            ::ReleaseCapture();
        else if (item != -1 && m_nHot == -1)
            SetCapture();
        if (item != m_nHot) {
            int old = m_nHot;
            m_nHot = item;
            int selection = GetCurSel();
            // The row left behind keeps the selected look if it is the selection; otherwise it
            // goes back to normal.
            if (old >= 0)
                Redraw(old, old == selection ? 1 : -1);
            if (item >= 0)
                Redraw(item, item == selection ? 1 : 0);
        }
    }
    CListBox::OnMouseMove(flags, point);
}
