// Trees over a Qt tree widget; item handles are the widget's items.
#include "ctreectrl.h"
#include "tree_custom_draw.h"

#include <functional>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

// Trees ---------------------------------------------------------------------

namespace {

// A handle is the item's address, so it is valid only as long as the item lives.
QTreeWidgetItem* ItemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM HandleOf(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }

// A null item gives a null handle and lParam 0, as when the selection moves from or to nothing.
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
    // A double click reaches the parent as NM_DBLCLK from ClassProc; the tree does not expand on
    // it by itself.
    w->setExpandsOnDoubleClick(false);
    w->setItemDelegate(new TreeCustomDrawDelegate(this, w));
    // The connections capture the handle, not the host, and look the host up on each signal; if it
    // is gone or is no tree view, the signal is dropped.
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QTreeWidget::currentItemChanged, [hwnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        auto* h = dynamic_cast<TreeViewHost*>(HostOf(hwnd));
        // InsertItem and DeleteAllItems set m_quiet, so current-item changes they cause are not
        // reported as the user's.
        if (!h || h->m_quiet)
            return;
        NMTREEVIEW n{};
        n.itemOld = TvItem(before);
        n.itemNew = TvItem(now);
        h->Notify(n.hdr, TVN_SELCHANGED);
    });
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

LRESULT TreeViewHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
        // Without a DC in wParam, the message counts as the tree's own paint only within a
        // WM_PAINT scope whose `called` is still unset. A nonzero m_customDraw marks a paint
        // already framed, which then goes straight to the base.
        bool ownPaint = !wParam && m_scope && m_scope->message == WM_PAINT && !m_scope->called;
        if (message == WM_PAINT && (ownPaint || wParam) && !m_customDraw) {
            // The tree's own paint (or its look drawn into a DC), framed by
            // the parent's custom draw.
            m_customDraw = TreePrePaint(this);
            if (wParam && !m_inPaint)
                m_paintedNatively = false; // left from the last paint: this is a new drawing
            // TreeCustomDrawDelegate::paint reads m_customDraw while the items are drawn here, to
            // learn whether the parent wants to be asked about each one. It must therefore be set
            // before this call and cleared only after it.
            LRESULT r = WindowHost::ClassProc(message, wParam, lParam);
            TreePostPaint(this, m_customDraw);
            m_customDraw = 0;
            return r;
        }
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_LBUTTONDBLCLK) {
            // The base handles the message first, so the parent's notification comes after the
            // tree has dealt with the mouse. The result is 0 whatever either of them answers.
            WindowHost::ClassProc(message, wParam, lParam);
            NMHDR n{};
            Notify(n, message == WM_LBUTTONUP ? NM_CLICK : message == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK);
            return 0;
        }
        return WindowHost::ClassProc(message, wParam, lParam);
}

namespace {

// Callers test the result for null before using it.
TreeViewHost* Tree(const CTreeCtrl* t) { return HostAs<TreeViewHost>(t); }

// Reports children before their parent: for A with children B and C the order is B, C, A. Must run
// while the items still exist, since TvItem reads their data.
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
    // Image -1 stands for none: the item gets no icon.
    return InsertItem(text, -1, -1, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQ(text));
    // Both indices are stored for GetItemImage, though only the normal image becomes the icon.
    item->setData(0, kImageRole, image);
    item->setData(0, kImageRole + 1, selectedImage);
    if (image >= 0)
        item->setIcon(0, IconOf(h->m_normal, image));
    // Null and TVI_ROOT both mean the top level, whose items hang under Qt's invisible root.
    QTreeWidgetItem* p = parent == TVI_ROOT || !parent ? h->Tree()->invisibleRootItem() : ItemOf(parent);
    // Appends by default, also for a null `after`. After a sibling at index 2 the new item goes to
    // 3; an `after` that is no child of this parent gives -1 + 1 = 0, the front.
    int at = p->childCount();
    if (after == TVI_FIRST)
        at = 0;
    else if (after != TVI_LAST && after)
        at = p->indexOfChild(ItemOf(after)) + 1;
    // Keeps a current-item change during the insertion from going out as TVN_SELCHANGED.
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
    // Notified first, as the delete frees the item together with its whole subtree.
    NotifyDeleted(h, ItemOf(item));
    // The destructor takes the item out of the tree. m_quiet is not set, so deleting the current
    // item can send TVN_SELCHANGED.
    delete ItemOf(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return FALSE;
    QTreeWidgetItem* root = h->Tree()->invisibleRootItem();
    // All items are reported before any is removed; the clear itself is then silent.
    for (int i = 0; i < root->childCount(); ++i)
        NotifyDeleted(h, root->child(i));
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
    // Null and TVI_ROOT ask for the first top-level item.
    QTreeWidgetItem* p = !h ? nullptr : (item && item != TVI_ROOT) ? ItemOf(item) : h->Tree()->invisibleRootItem();
    return p && p->childCount() ? HandleOf(p->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return nullptr;
    QTreeWidgetItem* i = ItemOf(item);
    // A top-level item has a null parent(), so its siblings are found under the invisible root.
    QTreeWidgetItem* p = i->parent() ? i->parent() : h->Tree()->invisibleRootItem();
    int at = p->indexOfChild(i) + 1;
    // After the last sibling the index equals childCount, and the walk ends with null.
    return at < p->childCount() ? HandleOf(p->child(at)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    if (!h || !item)
        return nullptr;
    QTreeWidgetItem* i = ItemOf(item);
    QTreeWidgetItem* p = i->parent() ? i->parent() : h->Tree()->invisibleRootItem();
    // For the first sibling this is -1, which gives null.
    int at = p->indexOfChild(i) - 1;
    return at >= 0 ? HandleOf(p->child(at)) : nullptr;
}

// A top-level item yields null; the invisible root is never handed out.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return item ? HandleOf(ItemOf(item)->parent()) : nullptr; }

// Dispatches to the single getters. TVGN_ROOT, TVGN_FIRSTVISIBLE and TVGN_CARET ignore the item,
// and codes not listed give null.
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
    // Reads the current item, the same thing SelectItem sets and TVN_SELCHANGED reports, not Qt's
    // set of selected items.
    return h ? HandleOf(h->Tree()->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeViewHost* h = Tree(this);
    // Probes one pixel inside the viewport's corner; null when no item lies there.
    return h ? HandleOf(h->Tree()->itemAt(QPoint(1, 1))) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    TreeViewHost* h = Tree(this);
    // Follows the rows as displayed: children of a collapsed item are skipped, but the walk does
    // not stop at the viewport's lower edge.
    return h && item ? HandleOf(h->Tree()->itemBelow(ItemOf(item))) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return FALSE;
    // Null clears the current item. m_quiet is not set here, so a real change is sent to the
    // parent as TVN_SELCHANGED, just like a user's.
    h->Tree()->setCurrentItem(ItemOf(item));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* i = ItemOf(item);
    bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !i->isExpanded());
    // A change of state emits Qt's signal, which the connections in MakeWidget turn into
    // TVN_ITEMEXPANDED.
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
    ItemOf(item)->setText(0, ToQ(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    // An item that was never given data reads as 0.
    return item ? static_cast<DWORD_PTR>(ItemOf(item)->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!item)
        return FALSE;
    // Stored unsigned, while TvItem reads it back signed for lParam; the bits are the same, so all
    // ones arrives there as -1.
    ItemOf(item)->setData(0, kDataRole, static_cast<qulonglong>(data));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!item)
        return 0;
    QTreeWidgetItem* i = ItemOf(item);
    // Only selection and expansion are known; other bits asked for in the mask come back as 0.
    return ((i->isSelected() ? TVIS_SELECTED : 0) | (i->isExpanded() ? TVIS_EXPANDED : 0)) & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!item)
        return FALSE;
    QTreeWidgetItem* i = ItemOf(item);
    // Only bits in the mask are touched: state 0 with mask TVIS_EXPANDED collapses the item and
    // leaves its selection alone. Selecting here does not move the current item, so
    // GetSelectedItem keeps its answer.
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
    // Invalid for an item under a collapsed parent; the caller's rect then stays untouched.
    QRect r = h->Tree()->visualItemRect(ItemOf(item));
    if (!r.isValid())
        return FALSE;
    // The whole row: from the viewport's left edge across its full width, whatever the item's
    // indent.
    if (!textOnly) {
        r.setLeft(0);
        r.setWidth(h->Tree()->viewport()->width());
    } else if (auto* d = dynamic_cast<TreeCustomDrawDelegate*>(h->Tree()->itemDelegate())) {
        // Where the tree draws the text, as wide as the text and its margins.
        QTreeWidget* t = h->Tree();
        QRect text = d->TextRect(t, t->indexFromItem(ItemOf(item)));
        int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        // The margin counts on both sides: a style margin of 2 makes 3, so a text 40 wide gives a
        // rect 46 wide. Top and height stay those of the row.
        r = QRect(text.left(), r.top(), t->fontMetrics().horizontalAdvance(ItemOf(item)->text(0)) + 2 * margin, r.height());
    } else {
        r.setWidth(h->Tree()->fontMetrics().horizontalAdvance(ItemOf(item)->text(0)) + 4);
    }
    *rect = ToRect(r.translated(h->SurfaceOffset()));
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TreeViewHost* h = Tree(this);
    // The point is in the window's coordinates and the tree wants the viewport's, the reverse of
    // GetItemRect: with an offset of (2, 2), (12, 30) becomes (10, 28).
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
    // Counts at every depth, collapsed branches included: two top-level items, one with three
    // children, give 5.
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
    // At least 1, to keep the division defined. A viewport 205 high with rows of 20 gives 10; the
    // partial row is dropped.
    int height = std::max(1, static_cast<int>(GetItemHeight()));
    return static_cast<UINT>(h->Tree()->viewport()->height() / height);
}

SHORT CTreeCtrl::SetItemHeight(SHORT height)
{
    TreeViewHost* h = Tree(this);
    // TreeCustomDrawDelegate derives from OwnerDrawDelegate, so the delegate set in MakeWidget
    // passes this cast.
    auto* d = h ? dynamic_cast<OwnerDrawDelegate*>(h->Tree()->itemDelegate()) : nullptr;
    if (!d)
        return 0;
    // Read before m_itemHeight changes, since GetItemHeight returns that field.
    SHORT old = GetItemHeight();
    d->m_height = height;
    h->m_itemHeight = height;
    // Row heights are uniform and remembered by the view, so the rows must be laid out anew.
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
    // No height was set: the font's height plus 2, so 16 gives 18.
    return static_cast<SHORT>(h->Tree()->fontMetrics().height() + 2);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int)
{
    TreeViewHost* h = Tree(this);
    if (!h)
        return nullptr;
    CImageList* old = h->m_normal;
    // Only the pointer is kept, so the list must outlive its use here. Item icons are taken from
    // it in InsertItem and SetItemImage.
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
    // Qt opens collapsed parents on the way, so this can send TVN_ITEMEXPANDED.
    h->Tree()->scrollToItem(ItemOf(item));
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    // Null and TVI_ROOT sort the top level.
    QTreeWidgetItem* p = item && item != TVI_ROOT ? ItemOf(item) : (Tree(this) ? Tree(this)->Tree()->invisibleRootItem() : nullptr);
    if (!p)
        return FALSE;
    p->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

