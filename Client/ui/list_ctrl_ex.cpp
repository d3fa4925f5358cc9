/*
 * Lays skinned painting and sorting over the platform's list control, which remains the store of
 * the rows. A header click updates the sort state, and the sort then swaps whole rows inside the
 * control through a small adapter. For painting, the control's own WM_PAINT is run into a memory
 * DC, DrawItem draws each row there, and the part below the header is copied to the window. The
 * header must be subclassed first, which happens in OnCreate or PreSubclassWindow depending on how
 * the list came to be.
 */
#include "list_ctrl_ex.h"

#include "cwinapp.h"
#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(HDN_ITEMCLICK, 0, OnHeaderClick)
END_MESSAGE_MAP()

namespace {

// The list's rows as the sort sees them: whole rows move, with every
// column's text and image, the row's states and its data.
class ListRows : public SortableRows {
public:
    explicit ListRows(CListCtrlEx& list) : m_list(list) {}
    int RowCount() const override { return m_list.GetItemCount(); }
    int ColumnCount() const override
    {
        CHeaderCtrl* header = m_list.GetHeaderCtrl();
        return header ? header->GetItemCount() : 0;
    }
    CString Text(int row, int column) const override { return m_list.GetItemText(row, column); }
    void SwapRows(int a, int b) override
    {
        // The low byte holds flags such as focus and selection, so a selected row is still
        // selected at its new place.
        constexpr UINT kStates = LVIS_STATEIMAGEMASK | LVIS_OVERLAYMASK | 0xFF;
        for (int c = 0; c < ColumnCount(); ++c) {
            CString ta = m_list.GetItemText(a, c), tb = m_list.GetItemText(b, c);
            m_list.SetItemText(a, c, tb);
            m_list.SetItemText(b, c, ta);
            LVITEMW ia{LVIF_IMAGE, a, c}, ib{LVIF_IMAGE, b, c};
            m_list.GetItem(&ia);
            m_list.GetItem(&ib);
            if (ia.iImage >= 0 || ib.iImage >= 0) {
                // Just the image indices change places; each item keeps its own row and column, so
                // SetItem writes the other row's image. One negative index is enough to need this,
                // or the image would stay behind.
                std::swap(ia.iImage, ib.iImage);
                m_list.SetItem(&ia);
                m_list.SetItem(&ib);
            }
        }
        UINT sa = m_list.GetItemState(a, kStates), sb = m_list.GetItemState(b, kStates);
        m_list.SetItemState(a, sb, kStates);
        m_list.SetItemState(b, sa, kStates);
        DWORD_PTR da = m_list.GetItemData(a), db = m_list.GetItemData(b);
        m_list.SetItemData(a, db);
        m_list.SetItemData(b, da);
    }

private:
    CListCtrlEx& m_list;
};

} // namespace

CListCtrlEx::CListCtrlEx() = default;
CListCtrlEx::~CListCtrlEx() = default;

int CListCtrlEx::OnCreate(LPCREATESTRUCT cs)
{
    // Creation replaces a height set earlier with 20, so another height has to be set after the
    // window exists. A list attached by subclassing does not pass here: it keeps its stored height
    // and must bring the owner-draw style itself.
    m_nRowHeight = 20;
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPCHILDREN | LVS_OWNERDRAWFIXED);
    if (!SubclassHeader())
        return -1;
    SetItemHeight(m_nRowHeight);
    return 0;
}

void CListCtrlEx::PreSubclassWindow()
{
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_LABELTIP);
    CListCtrl::PreSubclassWindow();
    SubclassHeader(); // a list made by Create has no header yet: WM_CREATE does it
}

// May be called repeatedly: once m_header has a window it returns TRUE at once. FALSE means the
// control has no header yet or it could not be subclassed.
BOOL CListCtrlEx::SubclassHeader()
{
    if (m_header.m_hWnd)
        return TRUE;
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || !m_header.SubclassWindow(header->m_hWnd))
        return FALSE;
    m_header.SetBold(FALSE);
    return TRUE;
}

BOOL CListCtrlEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MEASUREITEM)
        return CListCtrl::OnChildNotify(message, wParam, lParam, result);
    // The base goes first so that the stored height overrides its answer; with 0 or less, the
    // height already in the structure stands.
    CListCtrl::OnChildNotify(message, wParam, lParam, result);
    if (m_nRowHeight > 0)
        reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->itemHeight = static_cast<UINT>(m_nRowHeight);
    return TRUE;
}

// Without a window the height is just stored and 0 returned. Otherwise the control is told its
// position changed, which makes it send WM_MEASUREITEM again, and OnChildNotify answers with the
// new height.
LRESULT CListCtrlEx::SetItemHeight(int height)
{
    m_nRowHeight = height;
    if (!m_hWnd)
        return 0;
    CRect r;
    GetWindowRect(&r);
    // SWP_NOSIZE is left out so that the control takes this as a resize; the size given is
    // therefore the window's present one.
    WINDOWPOS pos{m_hWnd, nullptr, 0, 0, r.Width(), r.Height(),
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    return SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

BOOL CListCtrlEx::SetBkColor(COLORREF color)
{
    if (m_header.m_hWnd)
        m_header.Invalidate();
    BOOL done = CListCtrl::SetBkColor(color);
    // Both OnPaint and DrawItem fill with this colour, so the whole list has to be drawn again.
    Invalidate();
    return done;
}

// Gives -1 when no row is selected, and the first one when several are.
int CListCtrlEx::GetSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }

int CListCtrlEx::GetItemImage(int row) const
{
    LVITEMW item{LVIF_IMAGE, row, 0};
    // Preset so that a failed GetItem reads as no image.
    item.iImage = -1;
    GetItem(&item);
    return item.iImage;
}

BOOL CListCtrlEx::SetItemImage(int row, int image)
{
    LVITEMW item{LVIF_IMAGE, row, 0};
    item.iImage = image;
    return SetItem(&item);
}

void CListCtrlEx::SetNumericColumn(int column)
{
    if (!IsNumeric(column))
        m_numericColumns.push_back(column);
}

bool CListCtrlEx::IsNumeric(int column) const
{
    return std::find(m_numericColumns.begin(), m_numericColumns.end(), column) != m_numericColumns.end();
}

// A file that cannot be loaded leaves the present images in use. The picture is a strip of 16 x 16
// images: one 64 pixels wide gives four, with the mask colour transparent.
void CListCtrlEx::SetImageListFromFile(const CString& path, COLORREF mask)
{
    auto picture = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!picture)
        return;
    m_smallImages.DeleteImageList();
    // On failure the bitmap is deleted by hand, because no CBitmap owns it yet.
    if (!m_smallImages.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 2)) {
        ::DeleteObject(picture);
        return;
    }
    // Takes over the handle and deletes it on return, which is fine because the image list copies
    // the pixels.
    CBitmap strip;
    strip.Attach(picture);
    m_smallImages.Add(&strip, mask);
    SetImageList(&m_smallImages, LVSIL_SMALL);
}

int CListCtrlEx::SortByText(int column, BOOL ascending, int low, int high)
{
    ListRows rows(*this);
    return SortRowsByText(rows, column, ascending != FALSE, low, high);
}

int CListCtrlEx::SortByNumber(int column, BOOL ascending, int low, int high)
{
    ListRows rows(*this);
    return SortRowsByNumber(rows, column, ascending != FALSE, low, high);
}

// A header click (left button) sorts: the same column again turns the
// direction, another column starts ascending.
void CListCtrlEx::OnHeaderClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* n = reinterpret_cast<NMHEADERW*>(header);
    if (n->iButton != 0)
        return;
    // On a fresh list, clicking column 2 gives column 2 ascending, and clicking it again gives
    // descending. The state turns even if there are too few rows to sort.
    m_sort.Click(n->iItem);
    // As text "10" comes before "9", so numeric columns compare values instead.
    if (IsNumeric(m_sort.column))
        SortByNumber(m_sort.column, m_sort.ascending, 0, -1);
    else
        SortByText(m_sort.column, m_sort.ascending, 0, -1);
    m_header.SetSortArrow(m_sort.column, m_sort.ascending);
}

void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT d)
{
    CDC* dc = CDC::FromHandle(d->hDC);
    const int row = static_cast<int>(d->itemID);
    // Puts back the DC's settings on return, so one row's colours and modes do not reach the next.
    CDCSaver saved(dc);
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
        // Picks the part of the three-state picture: 1 for a selected row with focus, 0 for one
        // without.
        int state = (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) ? 1 : 0;
        DrawThreePartH(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, g_SkinManager.Bitmap(SkinImage::ListItem), 3, state,
                       nullptr);
    } else {
        dc->FillSolidRect(&bounds, GetBkColor());
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.ItemTextColor);
    CDCSelector font(dc, GetFont());

    CHeaderCtrl* header = GetHeaderCtrl();
    // Without a header the row is drawn as a single left-aligned column.
    const int columns = header ? header->GetItemCount() : 1;
    CImageList* images = GetImageList(LVSIL_SMALL);
    for (int c = 0; c < columns; ++c) {
        UINT format = DT_LEFT;
        if (header) {
            HDITEMW h{};
            h.mask = HDI_FORMAT;
            header->GetItem(c, &h);
            format = (h.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                     : (h.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                                                              : DT_LEFT;
        }
        CRect cell;
        GetSubItemRect(row, c, LVIR_LABEL, cell);
        LVITEMW item{LVIF_IMAGE, row, c};
        item.iImage = -1;
        GetItem(&item);
        // An index outside the image list draws no icon, and the text then keeps the full label
        // area.
        if (images && item.iImage >= 0 && item.iImage < images->GetImageCount()) {
            CRect icon;
            GetSubItemRect(row, c, LVIR_ICON, icon);
            IMAGEINFO info{};
            // Images in a list share one size, so the first one's height serves for all. A
            // 16-pixel image in a 20-pixel cell is drawn 2 pixels down.
            images->GetImageInfo(0, &info);
            int height = info.rcImage.bottom - info.rcImage.top;
            images->Draw(dc, item.iImage, CPoint(icon.left, icon.top + (icon.Height() - height) / 2), ILD_TRANSPARENT);
            cell.left = icon.right;
        }
        CString text = GetItemText(row, c);
        if (text.IsEmpty())
            continue;
        cell.DeflateRect(5, 0);
        dc->DrawText(text, &cell, format | DT_VCENTER | DT_SINGLELINE);
    }
}

// The rows are painted off screen over the background, then shown below the header.
void CListCtrlEx::OnPaint()
{
    // Constructed before the early return, because it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC mem;
    // A row that changed repaints that row.
    if (client.IsRectEmpty() || !mem.CreateForPaint(&dc, client.Width(), client.Height(), FALSE))
        return;
    // Covers the area under the last row, which DrawItem does not reach.
    mem.FillSolidRect(&client, GetBkColor());
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.m_hDC), 0);
    int top = 0;
    // The header is a window of its own and paints itself. With a header 24 pixels high the copy
    // starts at y = 24, so it is not painted over.
    if (m_header.m_hWnd && (m_header.GetStyle() & WS_VISIBLE)) {
        CRect h;
        m_header.GetWindowRect(&h);
        top = h.Height();
    }
    dc.BitBlt(0, top, client.Width(), client.Height() - top, &mem, 0, top, SRCCOPY);
}

// Claims the erase without doing it, since OnPaint fills the background off screen; erasing here
// would flicker.
BOOL CListCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CListCtrlEx::OnDestroy()
{
    // Has to come before the base handler, while the header and its columns can still be read.
    // Widths 80 and 120 are stored as "80,120,".
    if (m_bSaveColumnWidths && m_header.m_hWnd) {
        std::vector<int> widths;
        for (int c = 0; c < m_header.GetItemCount(); ++c)
            widths.push_back(GetColumnWidth(c));
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(m_strProfileSection, m_strProfileEntry, FormatColumnWidths(widths));
    }
    CListCtrl::OnDestroy();
}
