// The header window of report lists.
#include "cheaderctrl.h"
#include "control_hosts.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

// Header --------------------------------------------------------------------

QWidget* HeaderHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new ScrollHostWidget<QHeaderView>(this, Qt::Horizontal, parent);
    w->setSectionsClickable(true);
    w->setStretchLastSection(false);
    w->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list = qobject_cast<QTreeWidget*>(parent);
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
        head->setText(index, ToQ(item->pszText));
    if (item->mask & HDI_FORMAT) {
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

