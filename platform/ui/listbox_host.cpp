// List boxes, owner drawn or not.
#include "control_hosts.h"

// List boxes ----------------------------------------------------------------

// Owner-drawn rows: measured once by the parent, drawn through WM_DRAWITEM.
void ListBoxHost::UseOwnerDraw(QListWidget* w)
{
    // Both MakeWidget and ApplyStyle come here, so a list that already has the delegate is neither
    // measured nor given a second one.
    if (dynamic_cast<OwnerDrawDelegate*>(w->itemDelegate()))
        return;
    auto* d = new OwnerDrawDelegate(this, ODT_LISTBOX, false, w);
    // The 16 is itemHeight's starting value: it stays the row height when there is no parent or
    // the parent leaves the field alone.
    MEASUREITEMSTRUCT m{ODT_LISTBOX, static_cast<UINT>(m_id), 0, 0, 16, 0};
    if (m_parent)
        ::SendMessageW(m_parent, WM_MEASUREITEM, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&m));
    m_itemHeight = d->m_height = static_cast<int>(m.itemHeight);
    w->setItemDelegate(d);
    // Rows inserted before the switch have no size hint of this height yet; later ones get theirs
    // as ClassProc inserts them.
    for (int i = 0; i < w->count(); ++i)
        w->item(i)->setSizeHint(QSize(0, m_itemHeight));
}

// The style turned owner drawn after creation (a subclassed list box).
void ListBoxHost::ApplyStyle()
{
    if (List() && OwnerDraw())
        UseOwnerDraw(List());
}

QWidget* ListBoxHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QListWidget>(this, parent);
    w->setFrameShape((m_style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    w->setUniformItemSizes(true);
    if (OwnerDraw())
        UseOwnerDraw(w);
    // The slots capture the handle and look the host up on each signal, so a signal for a host
    // that HostOf no longer finds is dropped instead of following a stale pointer.
    HWND hwnd = m_hwnd;
    QObject::connect(w, &QListWidget::itemSelectionChanged, [hwnd] {
        auto* h = static_cast<ListBoxHost*>(HostOf(hwnd));
        // m_quiet is set while ClassProc deletes, resets or sets the selection, so those messages
        // don't echo back to the parent as LBN_SELCHANGE.
        if (h && !h->m_quiet && (h->m_style & LBS_NOTIFY))
            h->Command(LBN_SELCHANGE);
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, [hwnd](QListWidgetItem*) {
        auto* h = static_cast<ListBoxHost*>(HostOf(hwnd));
        if (h && (h->m_style & LBS_NOTIFY))
            h->Command(LBN_DBLCLK);
    });
    Attach(w, w);
    return w;
}

QWidget* ListBoxHost::Surface() const { return List() ? List()->viewport() : nullptr; }

LRESULT ListBoxHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QListWidget* l = List();
    if (!l)
        return WindowHost::ClassProc(message, wParam, lParam);
    // The cast through INT_PTR keeps the sign: a wParam of -1 becomes index -1, which fails the
    // valid test instead of turning into a huge row number.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    bool valid = index >= 0 && index < l->count();
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
        // A negative index appends and one past the end is clamped: with 3 rows, both -1 and 10
        // insert at 3.
        int at = message == LB_INSERTSTRING && index >= 0 ? std::min(index, l->count()) : l->count();
        if (message == LB_ADDSTRING && (m_style & LBS_SORT)) {
            // The scan relies on the rows being in order already. Equal text is passed over, so a
            // new "b" in a list of "a", "B" lands at 2, after its equal. LB_INSERTSTRING skips
            // this and keeps the caller's position.
            at = 0;
            while (at < l->count() && l->item(at)->text().compare(text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        auto* item = new QListWidgetItem(text);
        if (OwnerDraw())
            item->setSizeHint(QSize(0, m_itemHeight));
        l->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING:
        if (!valid)
            return kListError;
        m_quiet = true;
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete l->takeItem(index);
        m_quiet = false;
        return l->count();
    case LB_RESETCONTENT:
        m_quiet = true;
        l->clear();
        m_quiet = false;
        return 0;
    case LB_GETCOUNT: return l->count();
    // Qt can keep a current row that isn't selected, so both are checked before a row is reported.
    case LB_GETCURSEL: return l->currentRow() >= 0 && l->currentItem()->isSelected() ? l->currentRow() : kListError;
    case LB_SETCURSEL:
        m_quiet = true;
        // An invalid index, -1 included, clears the selection and still returns kListError.
        if (valid)
            l->setCurrentRow(index);
        else
            l->clearSelection(), l->setCurrentRow(-1);
        m_quiet = false;
        return valid ? index : kListError;
    case LB_GETTEXT: return valid ? CopyText(l->item(index)->text(), lParam) : kListError;
    case LB_GETTEXTLEN: return valid ? l->item(index)->text().size() : kListError;
    case LB_SETITEMDATA:
        if (!valid)
            return kListError;
        l->item(index)->setData(kDataRole, static_cast<qlonglong>(lParam));
        return 0;
    case LB_GETITEMDATA: return valid ? static_cast<LRESULT>(l->item(index)->data(kDataRole).toLongLong()) : kListError;
    case LB_GETTOPINDEX: {
        // The probe sits just inside the viewport's corner, so it hits the first visible row; an
        // empty list has no item there and reports 0.
        QListWidgetItem* top = l->itemAt(2, 2);
        return top ? l->row(top) : 0;
    }
    case LB_GETITEMRECT: {
        if (!valid || !lParam)
            return kListError;
        // The rectangle is moved from viewport to host coordinates. RECT's right and bottom are
        // exclusive while QRect::right() is one less: left 0 and width 100 must give 100, not 99.
        QRect r = l->visualItemRect(l->item(index)).translated(SurfaceOffset());
        *reinterpret_cast<RECT*>(lParam) = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    }
    case LB_SETITEMHEIGHT:
        // One height serves all rows, whatever index wParam holds, so the field, the delegate and
        // each row's hint change together.
        m_itemHeight = static_cast<int>(lParam);
        if (auto* d = dynamic_cast<OwnerDrawDelegate*>(l->itemDelegate()))
            d->m_height = m_itemHeight;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSizeHint(QSize(0, m_itemHeight));
        return 0;
    case LB_GETITEMHEIGHT: return m_itemHeight;
    case LB_ITEMFROMPOINT: {
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The offset is subtracted here, the reverse of LB_GETITEMRECT. A high word of 1 in the
        // result marks a point that is on no row.
        QListWidgetItem* item = l->itemAt(p - SurfaceOffset());
        return item ? l->row(item) : MAKELONG(static_cast<WORD>(l->count()), 1);
    }
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}
