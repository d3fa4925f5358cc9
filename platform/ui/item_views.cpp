// Image lists, report lists with their header, and trees.
#include "cheaderctrl.h"
#include "cimagelist.h"
#include "clistctrl.h"
#include "control_hosts.h"
#include "ctreectrl.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

// Implements image lists, headers, report lists and trees on top of Qt's QTreeWidget and
// QHeaderView. List calls find their host through the window handle and give back a default when
// there is none; tree calls often work straight from the item handle. Image numbers and caller
// data are kept in item roles (kImageRole, kDataRole). Qt signals and mouse messages travel the
// other way and become notifications, with m_quiet holding back tree selection reports during
// inserts and clears. A list creates its header as a child window in WM_CREATE, and
// RegisterItemViews ties the hosts to their window classes.
struct IMAGELISTDATA {
    int cx = 16, cy = 16;
    std::vector<QImage> images; // ARGB, the mask colour made transparent
};

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Treats a null pointer as empty text, so headings and labels may be null.
QString Q(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }

// Null when the window has no host or one of another class, which the dynamic_cast sorts out. The
// control methods below rely on that null to return their defaults.
template <class Host>
Host* HostAs(const CWnd* w)
{
    return w ? dynamic_cast<Host*>(HostOf(w->m_hWnd)) : nullptr;
}

// Turns an image number into an icon. -1, the number for no image, and numbers past the end give
// an empty icon, which also clears a former one when passed to setIcon.
QIcon IconOf(CImageList* list, int image)
{
    if (!list || !list->m_hImageList || image < 0 || image >= static_cast<int>(list->m_hImageList->images.size()))
        return QIcon();
    return QIcon(QPixmap::fromImage(list->m_hImageList->images[static_cast<size_t>(image)]));
}

// QRect::right() is one less than the Win32 right edge, so the edges are built from the width:
// left 10 and width 5 give right 15, not 14.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

// Image lists ---------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    DeleteImageList();
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_hImageList = new IMAGELISTDATA{cx, cy, {}};
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    delete m_hImageList;
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    auto b = bitmap ? gdi::Get<gdi::Bitmap>(bitmap->m_hObject) : nullptr;
    if (!m_hImageList || !b)
        return -1;
    // Add reports the index of the first new cell. With 3 images present, a strip of 2 cells
    // returns 3; a strip narrower than one cell adds nothing and returns -1.
    int first = GetImageCount();
    QRgb key = gdi::ToRgb(mask) & 0xFFFFFF;
    for (int x = 0; x + m_hImageList->cx <= b->image.width(); x += m_hImageList->cx) {
        QImage cell = b->image.copy(x, 0, m_hImageList->cx, m_hImageList->cy).convertToFormat(QImage::Format_ARGB32);
        for (int yy = 0; yy < cell.height(); ++yy) {
            // The conversion to ARGB32 makes this cast valid, one QRgb per pixel, and gives the
            // alpha channel that the masked pixels need.
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(yy));
            for (int xx = 0; xx < cell.width(); ++xx)
                if ((row[xx] & 0xFFFFFF) == key)
                    row[xx] = 0;
        }
        m_hImageList->images.push_back(cell);
    }
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(HICON icon)
{
    auto i = gdi::Get<gdi::Icon>(icon);
    if (!m_hImageList || !i)
        return -1;
    m_hImageList->images.push_back(i->image.scaled(m_hImageList->cx, m_hImageList->cy));
    return GetImageCount() - 1;
}

int CImageList::GetImageCount() const { return m_hImageList ? static_cast<int>(m_hImageList->images.size()) : 0; }

// The rectangle is where the image would lie in one long strip: index 2 with 16 pixel cells spans
// x 32 to 48. No bitmap handles are handed out.
BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const
{
    if (!info || index < 0 || index >= GetImageCount())
        return FALSE;
    *info = IMAGEINFO{nullptr, nullptr, 0, 0, {index * m_hImageList->cx, 0, (index + 1) * m_hImageList->cx, m_hImageList->cy}};
    return TRUE;
}

CSize CImageList::GetIconSize() const { return m_hImageList ? CSize(m_hImageList->cx, m_hImageList->cy) : CSize(); }

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT)
{
    auto d = dc ? gdi::GetDC(dc->m_hDC) : nullptr;
    gdi::Target t;
    if (!d || index < 0 || index >= GetImageCount() || !gdi::Resolve(*d, t))
        return FALSE;
    {
        QPainter p(t.image);
        gdi::SetUpPainter(p, t);
        p.drawImage(at.x, at.y, m_hImageList->images[static_cast<size_t>(index)]);
    }
    gdi::ReportDrawing(*d, QRect(at.x, at.y, m_hImageList->cx, m_hImageList->cy).translated(t.origin));
    return TRUE;
}

// Header --------------------------------------------------------------------

QWidget* HeaderHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QHeaderView>(this, Qt::Horizontal, parent);
    w->setSectionsClickable(true);
    w->setStretchLastSection(false);
    w->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list = qobject_cast<QTreeWidget*>(parent);
    // The tree widget takes the header over here; a different parent leaves m_list null, and
    // GetItem and SetItem then return FALSE.
    if (m_list)
        m_list->setHeader(w);
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QHeaderView::sectionClicked, [hwnd](int section) {
        WindowHost* h = HostOf(hwnd);
        if (!h)
            return;
        NMHEADERW n{{}, section, 0, nullptr};
        h->Notify(n.hdr, HDN_ITEMCLICK);
    });
    Attach(w, w);
    return w;
}

QHeaderView* HeaderHost::Header() const { return static_cast<QHeaderView*>(m_widget.data()); }
QWidget* HeaderHost::Surface() const { return Header() ? Header()->viewport() : nullptr; }

int CHeaderCtrl::GetItemCount() const
{
    auto* h = HostAs<HeaderHost>(this);
    return h && h->Header() ? h->Header()->count() : 0;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEMW* item) const
{
    auto* h = HostAs<HeaderHost>(this);
    if (!h || !h->m_list || !item || index < 0 || index >= GetItemCount())
        return FALSE;
    QTreeWidgetItem* head = h->m_list->headerItem();
    if (item->mask & HDI_WIDTH)
        item->cxy = h->Header()->sectionSize(index);
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0)
        WideCopy(item->pszText, static_cast<size_t>(item->cchTextMax), head->text(index).toStdU16String().c_str());
    if (item->mask & HDI_FORMAT)
        item->fmt = head->data(index, kImageRole + 1).toInt() | HDF_STRING;
    if (item->mask & HDI_LPARAM)
        item->lParam = 0;
    return TRUE;
}

BOOL CHeaderCtrl::SetItem(int index, HDITEMW* item)
{
    auto* h = HostAs<HeaderHost>(this);
    if (!h || !h->m_list || !item || index < 0 || index >= GetItemCount())
        return FALSE;
    QTreeWidgetItem* head = h->m_list->headerItem();
    if (item->mask & HDI_WIDTH)
        h->Header()->resizeSection(index, item->cxy);
    if ((item->mask & HDI_TEXT) && item->pszText)
        head->setText(index, Q(item->pszText));
    if (item->mask & HDI_FORMAT) {
        // Just the alignment bits are stored, in the same role that InsertColumn fills, so GetItem
        // reports either source alike.
        head->setData(index, kImageRole + 1, item->fmt & HDF_JUSTIFYMASK);
        Invalidate();
    }
    return TRUE;
}

BOOL CHeaderCtrl::GetItemRect(int index, RECT* rect) const
{
    auto* h = HostAs<HeaderHost>(this);
    if (!h || !rect || index < 0 || index >= GetItemCount())
        return FALSE;
    QHeaderView* v = h->Header();
    *rect = {v->sectionViewportPosition(index), 0, v->sectionViewportPosition(index) + v->sectionSize(index), v->height()};
    return TRUE;
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

// Report lists --------------------------------------------------------------

QWidget* ListViewHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QTreeWidget>(this, parent);
    // With no decoration and no expansion the tree widget behaves as a flat list, one top-level
    // item per row.
    w->setRootIsDecorated(false);
    w->setItemsExpandable(false);
    w->setUniformRowHeights(true);
    w->setAllColumnsShowFocus(true);
    w->setFrameShape((m_style & WS_BORDER) || (m_exStyle & WS_EX_CLIENTEDGE) ? QFrame::Box : QFrame::NoFrame);
    // Starts without columns; InsertColumn counts up from 0, and InsertItem adds one if a row
    // comes first.
    w->setColumnCount(0);
    auto* d = new OwnerDrawDelegate(this, ODT_LISTVIEW, true, w);
    d->m_ownerDraw = OwnerDraw();
    d->m_height = 0;
    w->setItemDelegate(d);
    HWND hwnd = m_hwnd;
    // Selection covers whole rows, so a row arrives as one index per column; taking column 0 alone
    // sends one LVN_ITEMCHANGED per row. Deselected rows are reported before selected ones.
    QObject::connect(w->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [hwnd](const QItemSelection& on, const QItemSelection& off) {
                         auto* h = dynamic_cast<ListViewHost*>(HostOf(hwnd));
                         if (!h)
                             return;
                         for (const QModelIndex& i : off.indexes())
                             if (i.column() == 0)
                                 h->ItemChanged(i.row(), LVIS_SELECTED, 0);
                         for (const QModelIndex& i : on.indexes())
                             if (i.column() == 0)
                                 h->ItemChanged(i.row(), 0, LVIS_SELECTED);
                     });
    Attach(w, w);
    return w;
}

QWidget* ListViewHost::Surface() const { return Tree() ? Tree()->viewport() : nullptr; }

void ListViewHost::ApplyStyle()
{
    if (!Tree())
        return;
    Tree()->setSelectionMode((m_style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
    Tree()->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree()->setHeaderHidden((m_style & LVS_NOCOLUMNHEADER) != 0);
    // The delegate keeps its own copy of the owner-draw flag, so a style change has to be passed
    // on to it.
    if (auto* d = dynamic_cast<OwnerDrawDelegate*>(Tree()->itemDelegate()))
        d->m_ownerDraw = OwnerDraw();
}

// Gives null for an index outside the list; the row methods use this as their range check.
QTreeWidgetItem* ListViewHost::Row(int index) const
{
    return Tree() && index >= 0 && index < Tree()->topLevelItemCount() ? Tree()->topLevelItem(index) : nullptr;
}

void ListViewHost::ItemChanged(int row, UINT oldState, UINT newState)
{
    NMLISTVIEW n{};
    n.iItem = row;
    n.uOldState = oldState;
    n.uNewState = newState;
    n.uChanged = LVIF_STATE;
    if (QTreeWidgetItem* r = Row(row))
        n.lParam = static_cast<LPARAM>(r->data(0, kDataRole).toLongLong());
    Notify(n.hdr, LVN_ITEMCHANGED);
}

namespace {

// Asks the parent for the row height of an owner-drawn list. The 16 filled in beforehand stays
// when the parent leaves the field alone; the result goes to the delegate, and a new layout makes
// the rows take it. Lists that aren't owner-drawn are left to Qt.
void MeasureRows(ListViewHost* h)
{
    auto* d = h->Tree() ? dynamic_cast<OwnerDrawDelegate*>(h->Tree()->itemDelegate()) : nullptr;
    if (!d || !h->OwnerDraw() || !h->m_parent)
        return;
    MEASUREITEMSTRUCT m{ODT_LISTVIEW, static_cast<UINT>(h->m_id), 0, 0, 16, 0};
    ::SendMessageW(h->m_parent, WM_MEASUREITEM, static_cast<WPARAM>(h->m_id), reinterpret_cast<LPARAM>(&m));
    d->m_height = static_cast<int>(m.itemHeight);
    h->Tree()->doItemsLayout();
}

// Expects viewport coordinates; callers with window points subtract SurfaceOffset first. A point
// below the last row gives -1.
int RowAt(QTreeWidget* t, QPoint viewportPoint)
{
    QTreeWidgetItem* i = t->itemAt(viewportPoint);
    return i ? t->indexOfTopLevelItem(i) : -1;
}

} // namespace


CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(h->m_header)) : nullptr;
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return -1;
    QTreeWidget* t = h->Tree();
    int n = t->columnCount();
    // Positions out of range are moved to the nearest end, and the returned index is the one
    // really used: 9 in a list of 3 columns inserts and returns 3.
    column = std::clamp(column, 0, n);
    QTreeWidgetItem* head = t->headerItem();
    // Shift the header texts and every row's cells one column right.
    t->setColumnCount(n + 1);
    // Goes from right to left so that a cell is read before it is overwritten. Inserting at 1 in a
    // list of 3 columns copies 2 to 3, then 1 to 2.
    for (int c = n; c > column; --c) {
        head->setText(c, head->text(c - 1));
        head->setData(c, kImageRole + 1, head->data(c - 1, kImageRole + 1));
        for (int r = 0; r < t->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = t->topLevelItem(r);
            row->setText(c, row->text(c - 1));
            row->setData(c, kImageRole, row->data(c - 1, kImageRole));
            row->setIcon(c, row->icon(c - 1));
        }
    }
    head->setText(column, Q(heading));
    // The low two bits are the alignment. They are kept as a number for the header's GetItem and
    // also turned into a Qt alignment, which is what the header draws.
    head->setData(column, kImageRole + 1, format & 3);
    Qt::Alignment a = (format & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : (format & 3) == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    head->setTextAlignment(column, a | Qt::AlignVCenter);
    if (width >= 0)
        t->setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || column < 0 || column >= h->Tree()->columnCount())
        return FALSE;
    QTreeWidget* t = h->Tree();
    int n = t->columnCount();
    // Goes from left to right, the reverse of InsertColumn, for the same reason: deleting 1 of 4
    // copies the texts of 2 to 1, then of 3 to 2.
    for (int c = column; c + 1 < n; ++c) {
        t->headerItem()->setText(c, t->headerItem()->text(c + 1));
        for (int r = 0; r < t->topLevelItemCount(); ++r)
            t->topLevelItem(r)->setText(c, t->topLevelItem(r)->text(c + 1));
    }
    t->setColumnCount(n - 1);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->Tree()->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    h->Tree()->setColumnWidth(column, width);
    return TRUE;
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return -1;
    QTreeWidget* t = h->Tree();
    if (t->columnCount() == 0)
        t->setColumnCount(1);
    // An index past the end appends: 100 in a list of 5 rows inserts at 5 and returns 5, so later
    // calls need the returned index.
    index = std::clamp(index, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, Q(text));
    item->setData(0, kImageRole, image);
    if (image >= 0)
        item->setIcon(0, IconOf(h->m_small, image));
    h->m_quiet = true;
    t->insertTopLevelItem(index, item);
    h->m_quiet = false;
    return index;
}

BOOL CListCtrl::DeleteItem(int index)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return FALSE;
    // A QTreeWidgetItem takes itself out of its tree when deleted, so the later rows move up by
    // one index.
    delete r;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    h->Tree()->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->Tree()->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r || subItem < 0 || subItem >= h->Tree()->columnCount())
        return FALSE;
    r->setText(subItem, Q(text));
    return TRUE;
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    return r ? CString(r->text(subItem).toStdU16String()) : CString();
}

// Stored with column 0, so the value belongs to the row and not to a cell. GetItem, SetItem,
// SortItems and ItemChanged use the same slot as lParam.
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return FALSE;
    r->setData(0, kDataRole, static_cast<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    return r ? static_cast<DWORD_PTR>(r->data(0, kDataRole).toULongLong()) : 0;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return 0;
    // Focus is Qt's current item and is separate from selection, so a row can have one without the
    // other.
    UINT s = (r->isSelected() ? LVIS_SELECTED : 0) | (h->Tree()->currentItem() == r ? LVIS_FOCUSED : 0);
    return s & mask;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    // Only states named in mask are touched. Focus can be given here but not taken away, and
    // NoUpdate moves it without changing which rows are selected.
    auto apply = [&](QTreeWidgetItem* r) {
        if (mask & LVIS_SELECTED)
            r->setSelected((state & LVIS_SELECTED) != 0);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            h->Tree()->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
    };
    // -1 stands for the whole list: a state of 0 with mask LVIS_SELECTED deselects each row.
    if (index == -1) {
        for (int i = 0; i < GetItemCount(); ++i)
            apply(h->Row(i));
        return TRUE;
    }
    QTreeWidgetItem* r = h->Row(index);
    if (!r)
        return FALSE;
    apply(r);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEMW* item) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h && item ? h->Row(item->iItem) : nullptr;
    if (!r)
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0)
        WideCopy(item->pszText, static_cast<size_t>(item->cchTextMax), r->text(item->iSubItem).toStdU16String().c_str());
    if (item->mask & LVIF_IMAGE) {
        // A cell whose image was never set has no value, and toInt would turn that into 0, a real
        // image number; -1 is returned instead.
        QVariant v = r->data(item->iSubItem, kImageRole);
        item->iImage = v.isValid() ? v.toInt() : -1;
    }
    if (item->mask & LVIF_STATE)
        item->state = GetItemState(item->iItem, item->stateMask);
    if (item->mask & LVIF_PARAM)
        item->lParam = static_cast<LPARAM>(r->data(0, kDataRole).toLongLong());
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEMW* item)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h && item ? h->Row(item->iItem) : nullptr;
    if (!r)
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        r->setText(item->iSubItem, Q(item->pszText));
    if (item->mask & LVIF_IMAGE) {
        // Number and icon are set together so that GetItem and the drawn cell agree; -1 removes
        // the icon.
        r->setData(item->iSubItem, kImageRole, item->iImage);
        r->setIcon(item->iSubItem, IconOf(h->m_small, item->iImage));
    }
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    if (item->mask & LVIF_PARAM)
        r->setData(0, kDataRole, static_cast<qlonglong>(item->lParam));
    return TRUE;
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                        LPARAM param)
{
    LVITEMW item{mask, index, subItem, state, stateMask, const_cast<LPWSTR>(text), 0, image, param};
    return SetItem(&item);
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    // The search begins after start, so -1 covers the list from row 0. LVNI_ and LVIS_ share their
    // values for focused and selected, which allows the direct test of flags against the state.
    for (int i = start + 1; i < GetItemCount(); ++i) {
        UINT s = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if (flags == LVNI_ALL || (flags & s))
            return i;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int i = GetNextItem(-1, LVNI_SELECTED);
    // Null has to mean no more rows, so the position holds the index plus 1: row 0 becomes 1 and
    // row 4 becomes 5.
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    int current = static_cast<int>(reinterpret_cast<std::intptr_t>(position)) - 1;
    // Finds the following row before returning, so the caller may deselect the returned one.
    // Deleting it would move the later rows up and leave position one row too far.
    int next = GetNextItem(current, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
    return current;
}

UINT CListCtrl::GetSelectedCount() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? static_cast<UINT>(h->Tree()->selectedItems().size()) : 0;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return FALSE;
    h->Tree()->scrollToItem(r);
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r || subItem < 0 || subItem >= h->Tree()->columnCount())
        return FALSE;
    // visualRect is in viewport coordinates; the offset turns it into the window coordinates that
    // HitTest takes as well.
    QRect cell = h->Tree()->visualRect(h->Tree()->indexFromItem(r, subItem)).translated(h->SurfaceOffset());
    bool image = r->data(subItem, kImageRole).toInt() >= 0 && h->m_small;
    int icon = image ? h->m_small->GetIconSize().cx : 0;
    // Splits the cell at the icon's width: a cell from 100 to 180 with a 16 pixel icon gives 100
    // to 116 for LVIR_ICON and 116 to 180 for LVIR_LABEL. Other codes leave it whole.
    if (code == LVIR_ICON)
        cell.setWidth(icon);
    else if (code == LVIR_LABEL)
        cell.setLeft(cell.left() + icon);
    rect = ToRect(cell);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r || !rect)
        return FALSE;
    if (code != LVIR_BOUNDS) {
        CRect c;
        GetSubItemRect(index, 0, static_cast<int>(code), c);
        *rect = c;
        return TRUE;
    }
    QRect row = h->Tree()->visualItemRect(r).translated(h->SurfaceOffset());
    // The bounds span the columns together: widths of 100 and 80 give 180. At least 1 is kept so
    // that the rectangle isn't empty in a list without columns.
    row.setLeft(h->SurfaceOffset().x());
    row.setWidth(std::max(h->Tree()->header()->length(), 1));
    *rect = ToRect(row);
    return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    auto* h = HostAs<ListViewHost>(this);
    int row = h ? RowAt(h->Tree(), QPoint(point.x, point.y) - h->SurfaceOffset()) : -1;
    if (flags)
        *flags = row >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return row;
}

int CListCtrl::GetTopIndex() const
{
    auto* h = HostAs<ListViewHost>(this);
    // The point (1, 1) lies just inside the top row. An empty list gives 0 as well, so
    // GetItemCount has to tell the two apart.
    return h ? std::max(0, RowAt(h->Tree(), QPoint(1, 1))) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || !GetItemCount())
        return 0;
    // Rows are taken as equally high, in line with setUniformRowHeights. A 205 pixel viewport with
    // 20 pixel rows gives 10, as a partly shown row isn't counted; the floor of 1 prevents a
    // division by zero.
    int rowHeight = std::max(1, h->Tree()->visualItemRect(h->Row(0)).height());
    return h->Tree()->viewport()->height() / rowHeight;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->m_exStyle2 : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return 0;
    DWORD old = h->m_exStyle2;
    h->m_exStyle2 = style;
    return old;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return nullptr;
    CImageList* old = h->m_small;
    // Just the pointer is kept, so the list must outlive its use here. Icons already on rows are
    // copies made from the former list and stay until set again.
    h->m_small = list;
    if (list)
        h->Tree()->setIconSize(QSize(list->GetIconSize().cx, list->GetIconSize().cy));
    return old;
}

CImageList* CListCtrl::GetImageList(int) const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->m_small : nullptr;
}

COLORREF CListCtrl::GetBkColor() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->m_back : CLR_NONE;
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    h->m_back = color;
    QPalette p = h->Tree()->palette();
    p.setColor(QPalette::Base, gdi::ToQColor(color));
    h->Tree()->setPalette(p);
    return TRUE;
}

COLORREF CListCtrl::GetTextColor() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->m_text : 0;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    h->m_text = color;
    QPalette p = h->Tree()->palette();
    p.setColor(QPalette::Text, gdi::ToQColor(color));
    h->Tree()->setPalette(p);
    return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || !compare)
        return FALSE;
    QTreeWidget* t = h->Tree();
    QList<QTreeWidgetItem*> rows;
    // Rows are taken out before sorting and put back in order. compare therefore runs while the
    // list is empty and gets the rows' lParam values and data, so it can't look rows up by index.
    while (t->topLevelItemCount())
        rows.append(t->takeTopLevelItem(0));
    // Stable, so rows for which compare returns 0 keep their former order; compare must be a
    // consistent order, as std::stable_sort requires.
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<LPARAM>(a->data(0, kDataRole).toLongLong()),
                       static_cast<LPARAM>(b->data(0, kDataRole).toLongLong()), static_cast<LPARAM>(data)) < 0;
    });
    t->addTopLevelItems(rows);
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int, int)
{
    Invalidate();
    return TRUE;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

// The list's class procedure: its header, row measuring, clicks.
class ListViewClass : public ListViewHost {
public:
    using ListViewHost::ListViewHost;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CREATE: {
            // The header needs this window as its parent, so it is made here and not in
            // MakeWidget. If its creation fails, the object is freed and m_header isn't set.
            auto* header = new CHeaderCtrl;
            SetLayerOwned(header);
            CWnd* list = CWnd::FromHandle(m_hwnd);
            if (!header->CreateEx(0, WC_HEADER, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), list, 0))
                delete header;
            else
                m_header = header->m_hWnd;
            MeasureRows(this);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: MeasureRows(this); return 0;
        case WM_NOTIFY: {
            auto* n = reinterpret_cast<NMHDR*>(lParam);
            // A click on a header section becomes the list's own LVN_COLUMNCLICK: iItem is -1
            // because no row is meant, and iSubItem is the column. Other notifications end here
            // with 0.
            if (n && n->hwndFrom == m_header && n->code == HDN_ITEMCLICK) {
                NMLISTVIEW c{};
                c.iItem = -1;
                c.iSubItem = reinterpret_cast<NMHEADERW*>(lParam)->iItem;
                Notify(c.hdr, LVN_COLUMNCLICK);
            }
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK: {
            // The base procedure runs first, so its handling of the button comes before the parent
            // hears of the click.
            WindowHost::ClassProc(message, wParam, lParam);
            QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            NMITEMACTIVATE n{};
            // A click below the rows is reported too, with iItem -1 and iSubItem 0.
            n.iItem = RowAt(Tree(), p - SurfaceOffset());
            QModelIndex i = Tree()->indexAt(p - SurfaceOffset());
            n.iSubItem = i.isValid() ? i.column() : 0;
            n.ptAction = {p.x(), p.y()};
            Notify(n.hdr, message == WM_LBUTTONUP ? NM_CLICK : message == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK);
            return 0;
        }
        }
        return WindowHost::ClassProc(message, wParam, lParam);
    }
};

// Trees ---------------------------------------------------------------------

namespace {

// The handle is the item's address. It stays valid until the item is deleted, also after sorting.
// TVI_ROOT and its like are no addresses of items and must be filtered out before the result is
// used.
QTreeWidgetItem* ItemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM HandleOf(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }

// Accepts null, which occurs when no item was current before or none is now; handle and lParam are
// then 0.
TVITEMW TvItem(QTreeWidgetItem* i)
{
    TVITEMW t{};
    t.mask = TVIF_PARAM;
    t.hItem = HandleOf(i);
    t.lParam = i ? static_cast<LPARAM>(i->data(0, kDataRole).toLongLong()) : 0;
    return t;
}

} // namespace

QWidget* TreeViewHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QTreeWidget>(this, parent);
    w->setHeaderHidden(true);
    w->setColumnCount(1);
    w->setRootIsDecorated((m_style & TVS_LINESATROOT) != 0);
    w->setFrameShape((m_style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    w->setUniformRowHeights(true);
    // A double click reaches the owner as NM_DBLCLK without opening the item itself.
    w->setExpandsOnDoubleClick(false);
    auto* d = new OwnerDrawDelegate(this, 0, false, w);
    d->m_ownerDraw = false;
    d->m_height = 0;
    w->setItemDelegate(d);
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QTreeWidget::currentItemChanged, [hwnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        auto* h = dynamic_cast<TreeViewHost*>(HostOf(hwnd));
        // Qt may change the current item while items are inserted or cleared; m_quiet keeps those
        // changes from the parent.
        if (!h || h->m_quiet)
            return;
        NMTREEVIEW n{};
        n.itemOld = TvItem(before);
        n.itemNew = TvItem(now);
        h->Notify(n.hdr, TVN_SELCHANGED);
    });
    // Shared by both signals, which differ just in the action. The report comes after the item has
    // opened or closed, so the parent can't stop it.
    auto expanded = [hwnd](QTreeWidgetItem* item, UINT action) {
        auto* h = dynamic_cast<TreeViewHost*>(HostOf(hwnd));
        if (!h)
            return;
        NMTREEVIEW n{};
        n.action = action;
        n.itemNew = TvItem(item);
        h->Notify(n.hdr, TVN_ITEMEXPANDED);
    };
    QObject::connect(w, &QTreeWidget::itemExpanded, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_EXPAND); });
    QObject::connect(w, &QTreeWidget::itemCollapsed, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_COLLAPSE); });
    Attach(w, w);
    return w;
}

QWidget* TreeViewHost::Surface() const { return Tree() ? Tree()->viewport() : nullptr; }

class TreeViewClass : public TreeViewHost {
public:
    using TreeViewHost::TreeViewHost;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_LBUTTONDBLCLK) {
            WindowHost::ClassProc(message, wParam, lParam);
            // The notification carries no position or item; a handler can find the item with
            // HitTest.
            NMHDR n{};
            Notify(n, message == WM_LBUTTONUP ? NM_CLICK : message == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK);
            return 0;
        }
        return WindowHost::ClassProc(message, wParam, lParam);
    }
};

namespace {

TreeViewHost* Tree(const CTreeCtrl* t) { return HostAs<TreeViewHost>(t); }

// Reports the children before the item itself, so a parent that frees lParam data sees the leaves
// first. It must run before the deletion, since TvItem reads the item.
void NotifyDeleted(TreeViewHost* h, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        NotifyDeleted(h, item->child(i));
    NMTREEVIEW n{};
    n.itemOld = TvItem(item);
    h->Notify(n.hdr, TVN_DELETEITEM);
}

} // namespace

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(text, -1, -1, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, Q(text));
    item->setData(0, kImageRole, image);
    // For trees the role after kImageRole holds the selected image; in a list's header the same
    // role holds the format.
    item->setData(0, kImageRole + 1, selectedImage);
    if (image >= 0)
        item->setIcon(0, IconOf(h->m_normal, image));
    // Top-level items hang on the invisible root, which is what null and TVI_ROOT both mean as a
    // parent.
    QTreeWidgetItem* p = parent == TVI_ROOT || !parent ? h->Tree()->invisibleRootItem() : ItemOf(parent);
    // Appending is the default. After the child at index 2 gives 3; an item that isn't a child of
    // this parent gives -1 + 1 = 0 and so lands first.
    int at = p->childCount();
    if (after == TVI_FIRST)
        at = 0;
    else if (after != TVI_LAST && after)
        at = p->indexOfChild(ItemOf(after)) + 1;
    h->m_quiet = true;
    p->insertChild(at, item);
    h->m_quiet = false;
    return HandleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return FALSE;
    if (item == TVI_ROOT)
        return DeleteAllItems();
    // The reports go out while the whole branch still exists; the delete then frees the item along
    // with its children.
    NotifyDeleted(h, ItemOf(item));
    delete ItemOf(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return FALSE;
    QTreeWidgetItem* root = h->Tree()->invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i)
        NotifyDeleted(h, root->child(i));
    // Set just around the clear, so the loss of the current item isn't reported as a selection
    // change after the TVN_DELETEITEM reports above.
    h->m_quiet = true;
    h->Tree()->clear();
    h->m_quiet = false;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeViewHost* h = Tree(this);
    return h && h->Tree()->topLevelItemCount() ? HandleOf(h->Tree()->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    QTreeWidgetItem* p = !h ? nullptr : (item && item != TVI_ROOT) ? ItemOf(item) : h->Tree()->invisibleRootItem();
    return p && p->childCount() ? HandleOf(p->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return nullptr;
    QTreeWidgetItem* i = ItemOf(item);
    // parent() is null for a top-level item, so its siblings are found through the invisible root.
    QTreeWidgetItem* p = i->parent() ? i->parent() : h->Tree()->invisibleRootItem();
    int at = p->indexOfChild(i) + 1;
    return at < p->childCount() ? HandleOf(p->child(at)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return nullptr;
    QTreeWidgetItem* i = ItemOf(item);
    QTreeWidgetItem* p = i->parent() ? i->parent() : h->Tree()->invisibleRootItem();
    int at = p->indexOfChild(i) - 1;
    return at >= 0 ? HandleOf(p->child(at)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return item ? HandleOf(ItemOf(item)->parent()) : nullptr; }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(item);
    case TVGN_CARET: return GetSelectedItem();
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeViewHost* h = Tree(this);
    // The selected item of a tree is Qt's current one, which TVN_SELCHANGED also follows.
    return h ? HandleOf(h->Tree()->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeViewHost* h = Tree(this);
    return h ? HandleOf(h->Tree()->itemAt(QPoint(1, 1))) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    // itemBelow follows the order on screen, so it enters open branches and skips closed ones.
    return h && item ? HandleOf(h->Tree()->itemBelow(ItemOf(item))) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return FALSE;
    // Null clears the current item. A real change comes back through currentItemChanged and is
    // reported as TVN_SELCHANGED before this returns.
    h->Tree()->setCurrentItem(ItemOf(item));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* i = ItemOf(item);
    // TVE_TOGGLE looks at the present state: an open item closes, a closed one opens. The
    // TVN_ITEMEXPANDED report comes from the signals set up in MakeWidget.
    bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !i->isExpanded());
    i->setExpanded(open);
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return item && ItemOf(item)->childCount() > 0; }

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item ? CString(ItemOf(item)->text(0).toStdU16String()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    if (!item)
        return FALSE;
    ItemOf(item)->setText(0, Q(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item ? static_cast<DWORD_PTR>(ItemOf(item)->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!item)
        return FALSE;
    ItemOf(item)->setData(0, kDataRole, static_cast<qulonglong>(data));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!item)
        return 0;
    QTreeWidgetItem* i = ItemOf(item);
    return ((i->isSelected() ? TVIS_SELECTED : 0) | (i->isExpanded() ? TVIS_EXPANDED : 0)) & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* i = ItemOf(item);
    // A flag outside mask keeps its state, whatever the state argument says about it.
    if (mask & TVIS_SELECTED)
        i->setSelected((state & TVIS_SELECTED) != 0);
    if (mask & TVIS_EXPANDED)
        i->setExpanded((state & TVIS_EXPANDED) != 0);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item)
        return FALSE;
    image = ItemOf(item)->data(0, kImageRole).toInt();
    selectedImage = ItemOf(item)->data(0, kImageRole + 1).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return FALSE;
    ItemOf(item)->setData(0, kImageRole, image);
    ItemOf(item)->setData(0, kImageRole + 1, selectedImage);
    ItemOf(item)->setIcon(0, IconOf(h->m_normal, image));
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const
{
    TreeViewHost* h = Tree(this);
    if (!h || !item || !rect)
        return FALSE;
    QRect r = h->Tree()->visualItemRect(ItemOf(item));
    // An item inside a closed branch has no rectangle on screen, and the call fails.
    if (!r.isValid())
        return FALSE;
    // The full row starts at the viewport's left edge and takes its width. For text only, the
    // item's own left edge stays and the width is that of the text plus 4 pixels.
    if (!textOnly) {
        r.setLeft(0);
        r.setWidth(h->Tree()->viewport()->width());
    } else {
        r.setWidth(h->Tree()->fontMetrics().horizontalAdvance(ItemOf(item)->text(0)) + 4);
    }
    *rect = ToRect(r.translated(h->SurfaceOffset()));
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TreeViewHost* h = Tree(this);
    QTreeWidgetItem* i = h ? h->Tree()->itemAt(QPoint(point.x, point.y) - h->SurfaceOffset()) : nullptr;
    if (flags)
        *flags = i ? TVHT_ONITEMLABEL : TVHT_NOWHERE;
    return HandleOf(i);
}

UINT CTreeCtrl::GetCount() const
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return 0;
    UINT n = 0;
    // A std::function captured by reference lets the lambda call itself. Each child adds 1 and
    // then its own children: two top-level items, one of them with three children, give 5. Closed
    // branches count too.
    std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* p) {
        for (int i = 0; i < p->childCount(); ++i, ++n)
            count(p->child(i));
    };
    count(h->Tree()->invisibleRootItem());
    return n;
}

UINT CTreeCtrl::GetVisibleCount() const
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return 0;
    int height = std::max(1, static_cast<int>(GetItemHeight()));
    return static_cast<UINT>(h->Tree()->viewport()->height() / height);
}

SHORT CTreeCtrl::SetItemHeight(SHORT height)
{
    TreeViewHost* h = Tree(this);
    auto* d = h ? dynamic_cast<OwnerDrawDelegate*>(h->Tree()->itemDelegate()) : nullptr;
    if (!d)
        return 0;
    // Read before the new height is stored, since it is the return value. The height is then kept
    // twice, in the delegate for the layout and in the host for GetItemHeight.
    SHORT old = GetItemHeight();
    d->m_height = height;
    h->m_itemHeight = height;
    h->Tree()->doItemsLayout();
    return old;
}

SHORT CTreeCtrl::GetItemHeight() const
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return 0;
    if (h->m_itemHeight > 0)
        return static_cast<SHORT>(h->m_itemHeight);
    // Without a set height it is derived from the font: a font height of 15 gives 17.
    return static_cast<SHORT>(h->Tree()->fontMetrics().height() + 2);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return nullptr;
    CImageList* old = h->m_normal;
    h->m_normal = list;
    if (list)
        h->Tree()->setIconSize(QSize(list->GetIconSize().cx, list->GetIconSize().cy));
    return old;
}

CImageList* CTreeCtrl::GetImageList(int) const
{
    TreeViewHost* h = Tree(this);
    return h ? h->m_normal : nullptr;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return FALSE;
    // Scrolling to an item inside a closed branch also opens its parents.
    h->Tree()->scrollToItem(ItemOf(item));
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    QTreeWidgetItem* p = item && item != TVI_ROOT ? ItemOf(item) : (Tree(this) ? Tree(this)->Tree()->invisibleRootItem() : nullptr);
    if (!p)
        return FALSE;
    // Sorts by text and just the direct children; deeper levels keep their order.
    p->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

namespace {

template <class Host>
WindowHost* Make(CWnd* wnd, HWND hwnd)
{
    return new Host(wnd, hwnd);
}

template <class Object>
CWnd* MakeObject()
{
    return new Object;
}

} // namespace

void RegisterItemViews()
{
    // The two derived Class types are registered for lists and trees, not their bases, because
    // they hold the ClassProc overrides. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which both
    // turn into NM_DBLCLK.
    RegisterHostClass(WC_LISTVIEW, &Make<ListViewClass>, &MakeObject<CListCtrl>, CS_DBLCLKS);
    RegisterHostClass(WC_TREEVIEW, &Make<TreeViewClass>, &MakeObject<CTreeCtrl>, CS_DBLCLKS);
    RegisterHostClass(WC_HEADER, &Make<HeaderHost>, &MakeObject<CHeaderCtrl>, CS_DBLCLKS);
}
