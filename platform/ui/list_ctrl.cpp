// Report lists over a Qt tree widget with one row per item.
#include "clistctrl.h"
#include "control_hosts.h"

#include <algorithm>

// CListCtrl calls are carried out on a Qt tree view that belongs to a ListViewHost, looked up by
// each call that needs it and answered with a neutral value when there is none. Storage takes one
// of two forms, told apart by m_data: a QTreeWidget whose items hold text, picture number and row
// value, or an OwnerDataModel that knows just the row count and column heads. MakeWidget settles
// the form, so it has to run before the view is used. In the other direction, selection changes,
// column clicks and mouse clicks become notifications, and owner-drawn rows are measured and
// painted through messages to the parent window.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// The rows of an owner-data list: only their number and the column heads;
// the owner paints, and answers for, row i.
class OwnerDataModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // A valid parent is a row, and rows have no children. QTreeView asks this for rows too, so
    // answering m_rows there would nest the whole list under each row.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(m_heads.size()); }
    // Empty for every role, so code that reads kDataRole from an index, as PaintRowsInto does,
    // gets 0 for an owner-data row.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_heads.size()))
            return {};
        if (role == Qt::DisplayRole)
            return m_heads[static_cast<size_t>(section)];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    // A reset makes attached views drop selection, current row and scroll position, and the
    // selection model sends no selectionChanged for it. Resize is the one to use when the view has
    // to keep its place.
    void SetCount(int rows)
    {
        beginResetModel();
        m_rows = std::max(0, rows);
        endResetModel();
    }
    // A new count that keeps the view where it was: rows come or go at the
    // end, and every row is painted again.
    void Resize(int rows)
    {
        rows = std::max(0, rows);
        if (rows > m_rows) {
            // Qt's row ranges include both ends: growing from 3 to 5 announces rows 3 to 4. The
            // count may change only between the begin and end calls, because views read the old
            // count before and the new one after.
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            // Shrinking from 5 to 3 announces rows 3 to 4 while they still count as present, which
            // lets the selection model let go of them. An unchanged count takes neither branch and
            // sends no signal.
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }
    // Does not check its argument: the caller must pass 0 to m_rows, where m_rows appends.
    // InsertItem clamps to that range first.
    void InsertRowAt(int row)
    {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    }
    // The row must exist, since nothing here stops m_rows from going below zero. DeleteItem checks
    // the range before it calls.
    void RemoveRowAt(int row)
    {
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
    }
    void InsertColumnAt(int column, const QString& head)
    {
        beginInsertColumns({}, column, column);
        // The position is used as an iterator offset unchecked, so it must lie between 0 and the
        // number of heads; InsertColumn clamps it.
        m_heads.insert(m_heads.begin() + column, head);
        endInsertColumns();
    }
    void RemoveColumnAt(int column)
    {
        beginRemoveColumns({}, column, column);
        m_heads.erase(m_heads.begin() + column);
        endRemoveColumns();
    }
    int Rows() const { return m_rows; }

private:
    int m_rows = 0;
    std::vector<QString> m_heads;
};

// Report lists --------------------------------------------------------------

QWidget* ListViewHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    QTreeView* w;
    // The second pointer is taken while the concrete widget type is still known, because a plain
    // QTreeView pointer does not convert to NativeAccess.
    NativeAccess* native;
    if (OwnerData()) {
        auto* view = new ScrollHostWidget<QTreeView>(this, parent);
        // The view is the model's QObject parent and deletes it, so m_data is valid no longer than
        // the view.
        m_data = new OwnerDataModel(view);
        view->setModel(m_data);
        w = view;
        native = view;
    } else {
        auto* tree = new ScrollHostWidget<QTreeWidget>(this, parent);
        // A new QTreeWidget starts with one column. Starting from none lets the first InsertColumn
        // call create column 0.
        tree->setColumnCount(0);
        w = tree;
        native = tree;
    }
    w->setRootIsDecorated(false);
    w->setItemsExpandable(false);
    // With uniform heights Qt can take one row's height for all of them, which keeps long lists
    // cheap to lay out. GetCountPerPage relies on this as well.
    w->setUniformRowHeights(true);
    w->setAllColumnsShowFocus(true);
    w->setFrameShape((m_style & WS_BORDER) || (m_exStyle & WS_EX_CLIENTEDGE) ? QFrame::Box : QFrame::NoFrame);
    auto* d = new OwnerDrawDelegate(this, ODT_LISTVIEW, true, w);
    d->m_ownerDraw = OwnerDraw();
    d->m_height = 0;
    w->setItemDelegate(d);
    // The handler keeps the window handle instead of the host pointer and looks the host up at
    // each signal, so it returns when no list host is found.
    HWND hwnd = m_hwnd;
    // setModel gives a view a new selection model, so this connection has to come after the model
    // is in place, as it does here.
    QObject::connect(w->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [hwnd](const QItemSelection& on, const QItemSelection& off) {
                         auto* h = dynamic_cast<ListViewHost*>(HostOf(hwnd));
                         if (!h)
                             return;
                         // A selection lists each cell, so a row in a three-column list appears
                         // three times; counting column 0 alone gives one notification per row.
                         // Rows that lose the selection are reported first: moving from row 2 to
                         // row 5 sends row 2 with old state LVIS_SELECTED and new state 0, then
                         // row 5 with the reverse.
                         for (const QModelIndex& i : off.indexes())
                             if (i.column() == 0)
                                 h->ItemChanged(i.row(), LVIS_SELECTED, 0);
                         for (const QModelIndex& i : on.indexes())
                             if (i.column() == 0)
                                 h->ItemChanged(i.row(), 0, LVIS_SELECTED);
                     });
    Attach(w, native);
    return w;
}

QWidget* ListViewHost::Surface() const { return View() ? View()->viewport() : nullptr; }

void ListViewHost::ApplyStyle()
{
    if (!View())
        return;
    // SetItemState reads this mode back to decide whether selecting a row must clear the others,
    // so the style reaches selection by code as well as by mouse.
    View()->setSelectionMode((m_style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
    View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    View()->setHeaderHidden((m_style & LVS_NOCOLUMNHEADER) != 0);
    if (auto* d = dynamic_cast<OwnerDrawDelegate*>(View()->itemDelegate()))
        d->m_ownerDraw = OwnerDraw();
}

int ListViewHost::RowCount() const
{
    if (m_data)
        return m_data->Rows();
    return Tree() ? Tree()->topLevelItemCount() : 0;
}

QTreeWidgetItem* ListViewHost::Row(int index) const
{
    // Null stands for an index out of range or a list without a tree widget. The text and data
    // methods take it as their failure case and need no range check of their own for the row.
    return Tree() && index >= 0 && index < Tree()->topLevelItemCount() ? Tree()->topLevelItem(index) : nullptr;
}

void ListViewHost::ItemChanged(int row, UINT oldState, UINT newState)
{
    NMLISTVIEW n{};
    n.iItem = row;
    n.uOldState = oldState;
    n.uNewState = newState;
    n.uChanged = LVIF_STATE;
    // The row's own value travels with the notification. Where there is no item, lParam stays 0
    // and the receiver has to go by iItem.
    if (QTreeWidgetItem* r = Row(row))
        n.lParam = static_cast<LPARAM>(r->data(0, kDataRole).toLongLong());
    Notify(n.hdr, LVN_ITEMCHANGED);
}

namespace {

void MeasureRows(ListViewHost* h)
{
    auto* d = h->View() ? dynamic_cast<OwnerDrawDelegate*>(h->View()->itemDelegate()) : nullptr;
    if (!d || !h->OwnerDraw() || !h->m_parent)
        return;
    // The height is preset to 16, so a parent that does not answer WM_MEASUREITEM gets rows 16
    // pixels high. One answer serves for all rows, and the parent is asked again at each
    // WM_WINDOWPOSCHANGED.
    MEASUREITEMSTRUCT m{ODT_LISTVIEW, static_cast<UINT>(h->m_id), 0, 0, 16, 0};
    ::SendMessageW(h->m_parent, WM_MEASUREITEM, static_cast<WPARAM>(h->m_id), reinterpret_cast<LPARAM>(&m));
    d->m_height = static_cast<int>(m.itemHeight);
    // The view has already laid out its rows with the old height, so the new one takes effect only
    // after a fresh layout.
    h->View()->doItemsLayout();
}

// An owner-drawn list's own painting into a DC: each visible row through
// WM_DRAWITEM, within the rows' area; rows the DC's clip leaves out are not
// asked to draw.
void PaintRowsInto(ListViewHost* h, HDC dc)
{
    // Needs a view and a parent window; the WM_PAINT case tests for the parent before it calls.
    QTreeView* t = h->View();
    QWidget* area = t->viewport();
    // Qt gives row positions relative to the viewport, while the DC covers the whole list window.
    // This offset is added for painting and rectangles and subtracted for hit tests.
    const QPoint offset = h->SurfaceOffset();
    // The clip is narrowed on the caller's DC, so both ways out below must restore it.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, offset.x(), offset.y(), offset.x() + area->width(), offset.y() + area->height());
    RECT shown{};
    if (GetClipBox(dc, &shown) == NULLREGION) {
        RestoreDC(dc, saved);
        return;
    }
    // Only the rows the viewport shows: from the one at its top on.
    const QModelIndex top = t->indexAt(QPoint(1, 0));
    for (int i = top.isValid() ? top.row() : 0; i < h->RowCount(); ++i) {
        const QModelIndex index = t->model()->index(i, 0);
        QRect r = t->visualRect(index);
        if (!r.isValid() || r.bottom() < 0)
            continue;
        // Rows run downward, so the first one below the viewport ends the loop. The cost follows
        // the height of the view and not the length of the list.
        if (r.top() >= area->height())
            break;
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_LISTVIEW;
        d.CtlID = static_cast<UINT>(h->m_id);
        d.itemID = static_cast<UINT>(i);
        d.itemAction = ODA_DRAWENTIRE;
        // ODS_FOCUS needs the view to have the keyboard focus too, unlike LVIS_FOCUSED in
        // GetItemState, which goes by the current row alone.
        d.itemState = (t->selectionModel()->isRowSelected(i, {}) ? ODS_SELECTED : 0) |
                      (t->currentIndex().row() == i && t->hasFocus() ? ODS_FOCUS : 0);
        d.hwndItem = h->m_hwnd;
        d.hDC = dc;
        // The row spans the viewport's width, not just its columns. The bottom is top plus height
        // because QRect::bottom() is one less: with offset 20, top 32 and height 16 the row runs
        // from 52 to 68, and 68 is already outside.
        d.rcItem = {offset.x(), offset.y() + r.top(), offset.x() + area->width(), offset.y() + r.top() + r.height()};
        // Bottom edges are exclusive, so touching is not overlapping: a row from 52 to 68 is
        // skipped when the clip box starts at 68.
        if (d.rcItem.bottom <= shown.top || d.rcItem.top >= shown.bottom)
            continue;
        d.itemData = static_cast<DWORD_PTR>(index.data(kDataRole).toULongLong());
        ::SendMessageW(h->m_parent, WM_DRAWITEM, static_cast<WPARAM>(h->m_id), reinterpret_cast<LPARAM>(&d));
    }
    RestoreDC(dc, saved);
}

int RowAt(QTreeView* t, QPoint viewportPoint)
{
    QModelIndex i = t->indexAt(viewportPoint);
    return i.isValid() ? i.row() : -1;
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
    if (h->m_data) {
        // A position past the end appends: 9 in a three-column list becomes 3. The clamped value
        // is returned, and callers should use that one.
        column = std::clamp(column, 0, h->m_data->columnCount({}));
        h->m_data->InsertColumnAt(column, ToQ(heading));
        if (width >= 0)
            h->View()->setColumnWidth(column, width);
        return column;
    }
    QTreeWidget* t = h->Tree();
    int n = t->columnCount();
    column = std::clamp(column, 0, n);
    QTreeWidgetItem* head = t->headerItem();
    // Shift the header texts and every row's cells one column right.
    t->setColumnCount(n + 1);
    // Runs from right to left so that each cell is read before it is overwritten. With three
    // columns and an insert at 1, column 3 takes from 2, then 2 takes from 1.
    for (int c = n; c > column; --c) {
        head->setText(c, head->text(c - 1));
        // On the header item, kImageRole + 1 holds the low two bits of the column's format, stored
        // further down.
        head->setData(c, kImageRole + 1, head->data(c - 1, kImageRole + 1));
        for (int r = 0; r < t->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = t->topLevelItem(r);
            row->setText(c, row->text(c - 1));
            row->setData(c, kImageRole, row->data(c - 1, kImageRole));
            row->setIcon(c, row->icon(c - 1));
        }
    }
    head->setText(column, ToQ(heading));
    head->setData(column, kImageRole + 1, format & 3);
    Qt::Alignment a = (format & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : (format & 3) == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    head->setTextAlignment(column, a | Qt::AlignVCenter);
    // A negative width leaves the column at the width Qt gives it.
    if (width >= 0)
        t->setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || column < 0 || column >= h->View()->model()->columnCount())
        return FALSE;
    if (h->m_data) {
        h->m_data->RemoveColumnAt(column);
        return TRUE;
    }
    QTreeWidget* t = h->Tree();
    int n = t->columnCount();
    // Texts move left in ascending order, each read before it is overwritten, and the surplus last
    // column is then cut off.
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
    return h ? h->View()->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    h->View()->setColumnWidth(column, width);
    return TRUE;
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return -1;
    if (h->m_data) {
        // Owner data: a row appears at the index; the owner knows what it holds.
        index = std::clamp(index, 0, h->m_data->Rows());
        h->m_quiet = true;
        h->m_data->InsertRowAt(index);
        h->m_quiet = false;
        return index;
    }
    QTreeWidget* t = h->Tree();
    // A row may be added before any column exists. Without a column there would be no cell to show
    // its text.
    if (t->columnCount() == 0)
        t->setColumnCount(1);
    // An index past the end appends: 99 in a list of four rows becomes 4. The index returned is
    // the row's real place, which later SetItemText calls need.
    index = std::clamp(index, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQ(text));
    // Stored even when negative, since GetSubItemRect takes a negative number to mean no picture
    // and GetItem hands it back as it is.
    item->setData(0, kImageRole, image);
    // The icon is made now, from the image list of the moment. SetImageList does not go back over
    // existing rows, so the list should be set before items are added.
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
    if (h && h->m_data) {
        if (index < 0 || index >= h->m_data->Rows())
            return FALSE;
        h->m_data->RemoveRowAt(index);
        return TRUE;
    }
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return FALSE;
    // Deleting a QTreeWidgetItem also takes it out of its tree, and the rows below move up by one.
    // Pointers obtained from Row for this item are dead afterwards.
    delete r;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    if (h->m_data)
        h->m_data->SetCount(0);
    else
        h->Tree()->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? h->RowCount() : 0;
}

BOOL CListCtrl::SetItemCountEx(int count, DWORD)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || !h->m_data)
        return FALSE;
    // As the platform's without LVSICF_NOSCROLL cleared: the view keeps its place.
    h->m_data->Resize(count);
    // Resize signals only the rows added or removed at the end. The owner may have changed the
    // contents behind any row, even with the count going from 100 to 100, so the whole viewport is
    // repainted.
    h->View()->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    // A row that was found proves that both the host and its tree exist, hence the unguarded
    // Tree() call.
    if (!r || subItem < 0 || subItem >= h->Tree()->columnCount())
        return FALSE;
    r->setText(subItem, ToQ(text));
    return TRUE;
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    return r ? CString(r->text(subItem).toStdU16String()) : CString();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    if (!r)
        return FALSE;
    // Column 0's kDataRole is the row's single value slot. LVIF_PARAM in GetItem and SetItem, the
    // selection notifications and the sort callback all use the same one.
    r->setData(0, kDataRole, static_cast<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h ? h->Row(index) : nullptr;
    // 0 means either that the row does not exist or that its value is 0 or was never set; callers
    // cannot tell these apart.
    return r ? static_cast<DWORD_PTR>(r->data(0, kDataRole).toULongLong()) : 0;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || index < 0 || index >= h->RowCount())
        return 0;
    QTreeView* v = h->View();
    // Only the selected and focused bits are ever reported; other bits in the mask come back as 0.
    UINT s = (v->selectionModel()->isRowSelected(index, {}) ? LVIS_SELECTED : 0) |
             (v->currentIndex().isValid() && v->currentIndex().row() == index ? LVIS_FOCUSED : 0);
    return s & mask;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h)
        return FALSE;
    QTreeView* v = h->View();
    auto apply = [&](int row) {
        const QModelIndex i = v->model()->index(row, 0);
        // A single-selection list keeps one selected row, as the platform's does.
        const bool single = v->selectionMode() == QAbstractItemView::SingleSelection;
        // QItemSelectionModel does not enforce the view's selection mode, so single selection has
        // to be kept here through ClearAndSelect. The Rows flag widens the selection from column 0
        // to the whole row, without which isRowSelected and selectedRows would miss it in a list
        // of several columns.
        if (mask & LVIS_SELECTED)
            v->selectionModel()->select(i, ((state & LVIS_SELECTED) ? (single ? QItemSelectionModel::ClearAndSelect
                                                                              : QItemSelectionModel::Select)
                                                                     : QItemSelectionModel::Deselect) |
                                               QItemSelectionModel::Rows);
        // NoUpdate moves the current row and leaves the selection alone, so focus and selection
        // can be set separately.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    };
    // Index -1 addresses every row, which is why it is handled before the range check.
    if (index == -1) {
        // An owner-data list can be very long, so clearing its selection is done in one call
        // instead of one per row.
        if (h->m_data && (mask & LVIS_SELECTED) && !(state & LVIS_SELECTED)) {
            v->selectionModel()->clearSelection();
            return TRUE;
        }
        for (int i = 0; i < GetItemCount(); ++i)
            apply(i);
        return TRUE;
    }
    if (index < 0 || index >= h->RowCount())
        return FALSE;
    apply(index);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEMW* item) const
{
    auto* h = HostAs<ListViewHost>(this);
    QTreeWidgetItem* r = h && item ? h->Row(item->iItem) : nullptr;
    if (!r)
        return FALSE;
    // A null buffer or a size of 0 skips the text, and the call still succeeds with the other
    // fields asked for.
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0)
        WideCopy(item->pszText, static_cast<size_t>(item->cchTextMax), r->text(item->iSubItem).toStdU16String().c_str());
    if (item->mask & LVIF_IMAGE) {
        QVariant v = r->data(item->iSubItem, kImageRole);
        // A cell that was never given a picture number reports -1, not the 0 an empty QVariant
        // would convert to, since 0 is a valid picture.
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
        r->setText(item->iSubItem, ToQ(item->pszText));
    if (item->mask & LVIF_IMAGE) {
        // The role keeps the number for GetItem, and the icon is what Qt paints, so the two have
        // to change together.
        r->setData(item->iSubItem, kImageRole, item->iImage);
        r->setIcon(item->iSubItem, IconOf(h->m_small, item->iImage));
    }
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    // The value belongs to the row and goes to column 0 whatever iSubItem says.
    if (item->mask & LVIF_PARAM)
        r->setData(0, kDataRole, static_cast<qlonglong>(item->lParam));
    return TRUE;
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                        LPARAM param)
{
    // The structure's text pointer is not const because it also serves as an output buffer. The
    // cast holds as long as SetItem only reads the text.
    LVITEMW item{mask, index, subItem, state, stateMask, const_cast<LPWSTR>(text), 0, image, param};
    return SetItem(&item);
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    // The search begins after start, so -1 covers the list from row 0.
    for (int i = start + 1; i < GetItemCount(); ++i) {
        UINT s = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        // LVNI_ALL is 0 and could never match a bit test, so it is compared on its own. The
        // selected and focused search flags have the same bit values as the item states, which
        // lets them be tested directly against s.
        if (flags == LVNI_ALL || (flags & s))
            return i;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int i = GetNextItem(-1, LVNI_SELECTED);
    // A position is the row number plus one, so that row 0 does not look like the null that ends
    // the walk.
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    int current = static_cast<int>(reinterpret_cast<std::intptr_t>(position)) - 1;
    // The following row is found before the caller gets the current one. With rows 0 and 4
    // selected, the position starts as 1; the first call returns 0 and leaves 5, the second
    // returns 4 and leaves null. A caller that deletes row 0 in between moves row 4 to 3 while the
    // position still names 4.
    int next = GetNextItem(current, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
    return current;
}

UINT CListCtrl::GetSelectedCount() const
{
    auto* h = HostAs<ListViewHost>(this);
    // selectedRows gives one index per row that is selected across all its columns, so rows are
    // counted and not cells.
    return h ? static_cast<UINT>(h->View()->selectionModel()->selectedRows().size()) : 0;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || index < 0 || index >= h->RowCount())
        return FALSE;
    h->View()->scrollTo(h->View()->model()->index(index, 0));
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || index < 0 || index >= h->RowCount() || subItem < 0 || subItem >= h->View()->model()->columnCount())
        return FALSE;
    QTreeWidgetItem* r = h->Row(index);
    QRect cell = h->View()->visualRect(h->View()->model()->index(index, subItem)).translated(h->SurfaceOffset());
    // An owner-data cell always has room for its picture.
    bool image = (r ? r->data(subItem, kImageRole).toInt() >= 0 : true) && h->m_small;
    // Without a picture the width is 0, which makes the icon part empty and the label the whole
    // cell. For a cell at x 100, 80 wide, with 16-pixel pictures, the icon part starts at 100 and
    // is 16 wide, and the label starts at 116 and is 64 wide.
    int icon = image ? h->m_small->GetIconSize().cx : 0;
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
    if (!h || !rect || index < 0 || index >= h->RowCount())
        return FALSE;
    // Parts other than the full bounds are answered from the cell in column 0.
    if (code != LVIR_BOUNDS) {
        CRect c;
        GetSubItemRect(index, 0, static_cast<int>(code), c);
        *rect = c;
        return TRUE;
    }
    QRect row = h->View()->visualRect(h->View()->model()->index(index, 0)).translated(h->SurfaceOffset());
    row.setLeft(h->SurfaceOffset().x());
    // setLeft keeps the right edge and so alters the width; the width therefore has to be set
    // last. The header's length is the sum of its column widths, and the minimum of 1 keeps the
    // rectangle from being empty when there are no columns.
    row.setWidth(std::max(h->View()->header()->length(), 1));
    *rect = ToRect(row);
    return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    auto* h = HostAs<ListViewHost>(this);
    // The point comes in the list window's coordinates and is moved into the viewport's. Any hit
    // on a row is reported as LVHT_ONITEMLABEL, even over its picture.
    int row = h ? RowAt(h->View(), QPoint(point.x, point.y) - h->SurfaceOffset()) : -1;
    if (flags)
        *flags = row >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return row;
}

int CListCtrl::SubItemHitTest(CPoint point, int* column) const
{
    auto* h = HostAs<ListViewHost>(this);
    // A missing host yields an invalid index, so it is answered like a point that hits nothing: -1
    // for row and column.
    QModelIndex i = h ? h->View()->indexAt(QPoint(point.x, point.y) - h->SurfaceOffset()) : QModelIndex();
    if (column)
        *column = i.isValid() ? i.column() : -1;
    return i.isValid() ? i.row() : -1;
}

int CListCtrl::GetTopIndex() const
{
    auto* h = HostAs<ListViewHost>(this);
    return h ? std::max(0, RowAt(h->View(), QPoint(1, 1))) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || !GetItemCount())
        return 0;
    // Row 0 stands for all rows because heights are uniform, and the minimum of 1 prevents a
    // division by zero. The division counts whole rows only: 100 pixels at 16 each give 6.
    int rowHeight = std::max(1, h->View()->visualRect(h->View()->model()->index(0, 0)).height());
    return h->View()->viewport()->height() / rowHeight;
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
    // Only the pointer is kept, and GetSubItemRect reads through it later, so the caller must keep
    // the image list alive until it is replaced here.
    h->m_small = list;
    if (list)
        h->View()->setIconSize(QSize(list->GetIconSize().cx, list->GetIconSize().cy));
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
    // Starting from the view's present palette keeps the text colour that SetTextColor may have
    // set; that method does the same for the background.
    QPalette p = h->View()->palette();
    p.setColor(QPalette::Base, gdi::ToQColor(color));
    h->View()->setPalette(p);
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
    QPalette p = h->View()->palette();
    p.setColor(QPalette::Text, gdi::ToQColor(color));
    h->View()->setPalette(p);
    return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    auto* h = HostAs<ListViewHost>(this);
    // An owner-data list holds no contents to put in order; its owner has to sort its own records.
    if (!h || !compare || h->m_data)
        return FALSE;
    QTreeWidget* t = h->Tree();
    QList<QTreeWidgetItem*> rows;
    // Taking an item out passes ownership to this function but leaves its texts, icons and value
    // intact. A selected row loses its selection as it leaves.
    while (t->topLevelItemCount())
        rows.append(t->takeTopLevelItem(0));
    // The callback receives the row values, never row numbers. The tree is empty while it runs, so
    // it cannot read texts back from the list. Rows that compare equal keep their order, so
    // sorting by name and then by type leaves the names in order within each type.
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<LPARAM>(a->data(0, kDataRole).toLongLong()),
                       static_cast<LPARAM>(b->data(0, kDataRole).toLongLong()), static_cast<LPARAM>(data)) < 0;
    });
    t->addTopLevelItems(rows);
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last)
{
    auto* h = HostAs<ListViewHost>(this);
    if (!h || !h->m_data) {
        Invalidate();
        return TRUE;
    }
    // Owner data: only the rows named, as the viewport shows them.
    QTreeView* v = h->View();
    QRect area;
    // The last row is included, and a range reaching past either end is cut to the rows that
    // exist.
    for (int i = std::max(first, 0); i <= last && i < h->m_data->Rows(); ++i) {
        QRect r = v->visualRect(h->m_data->index(i, 0));
        if (!r.isValid())
            continue;
        // The rectangle covers only the cell in column 0, so it is widened to repaint the row
        // across the viewport.
        r.setLeft(0);
        r.setRight(v->viewport()->width());
        area = area.united(r);
    }
    if (!area.isEmpty())
        v->viewport()->update(area);
    return TRUE;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    // PaintRowsInto sends WM_DRAWITEM to the parent window; when it is passed back to the control,
    // it ends in DrawItem, which a derived list overrides to paint its rows.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

// The list's class procedure: its header, row measuring, clicks.
LRESULT ListViewHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
        switch (message) {
        case WM_CREATE: {
            // The header is a child window with its own handle, recorded in m_header.
            // GetHeaderCtrl finds it by that handle, and the WM_NOTIFY case uses it to recognise
            // the header's clicks.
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
        case WM_PAINT:
            // A DC in wParam asks for the rows to be painted into that DC. Without one, or when
            // the list is not owner-drawn, the base class handles the message.
            if (wParam && OwnerDraw() && m_parent) {
                PaintRowsInto(this, reinterpret_cast<HDC>(wParam));
                return 0;
            }
            break;
        case WM_NOTIFY: {
            auto* n = reinterpret_cast<NMHDR*>(lParam);
            if (n && n->hwndFrom == m_header && n->code == HDN_ITEMCLICK) {
                NMLISTVIEW c{};
                // A column click concerns no row, hence -1; the column travels in iSubItem.
                c.iItem = -1;
                c.iSubItem = reinterpret_cast<NMHEADERW*>(lParam)->iItem;
                Notify(c.hdr, LVN_COLUMNCLICK);
            }
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_LBUTTONDBLCLK: {
            // The base class handles the button before the click is announced, so a parent that
            // reads the selection in its handler sees the state after the click.
            WindowHost::ClassProc(message, wParam, lParam);
            QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            NMITEMACTIVATE n{};
            // A click beside the rows is still announced, with iItem -1 and iSubItem 0, so
            // receivers must check the row before using it. ptAction stays in the list window's
            // coordinates.
            n.iItem = RowAt(View(), p - SurfaceOffset());
            QModelIndex i = View()->indexAt(p - SurfaceOffset());
            n.iSubItem = i.isValid() ? i.column() : 0;
            n.ptAction = {p.x(), p.y()};
            Notify(n.hdr, message == WM_LBUTTONUP ? NM_CLICK : message == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK);
            return 0;
        }
        }
        return WindowHost::ClassProc(message, wParam, lParam);
    }
