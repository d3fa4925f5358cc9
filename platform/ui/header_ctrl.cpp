// The header window of report lists.
#include "cheaderctrl.h"
#include "control_hosts.h"

#include <QMouseEvent>
#include <QStyle>

#include <cstdlib>

// Wraps a QHeaderView as a Win32-style header control and answers the CHeaderCtrl calls from it.
// HeaderHost::MakeWidget builds the view and, when the parent is a tree, installs it as that
// tree's header; section texts and formats then live in the tree's header item, so GetItem and
// SetItem fail without a QTreeWidget parent. User input goes out as HDN_ notifications, and a
// nonzero answer to a divider press stops it before Qt sees it. For owner-drawn sections and for
// its height the view sends a message and uses what comes back.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

// Header --------------------------------------------------------------------

namespace {

// Reads the HDF_ bits that SetItem stores under kImageRole + 1 of the header item. A section with
// none stored, or a header without a tree widget, yields 0: left-aligned and not owner-drawn.
int FormatOf(const HeaderHost* h, int section)
{
    return h && h->m_list ? h->m_list->headerItem()->data(section, kImageRole + 1).toInt() : 0;
}

// Owner-drawn sections go to the window; the height comes from HDM_LAYOUT.
class HeaderView : public ScrollHostWidget<QHeaderView> {
public:
    HeaderView(HeaderHost* host, QWidget* parent) : ScrollHostWidget<QHeaderView>(host, Qt::Horizontal, parent) {}
    // Non-virtual way to Qt's own height for ClassProc. Calling sizeHint there instead would send
    // HDM_LAYOUT again and recurse without end.
    QSize BaseSizeHint() const { return QHeaderView::sizeHint(); }
    QSize sizeHint() const override
    {
        QSize base = QHeaderView::sizeHint();
        auto* h = static_cast<HeaderHost*>(m_host);
        if (!h || !h->m_wnd)
            return base;
        // The tall area leaves the handler room to choose a height; only pos.cy is read back. If
        // ClassProc answers with a base height of 24, the hint is 24 high.
        RECT area{0, 0, width(), 0x7FFF};
        WINDOWPOS pos{};
        HDLAYOUT layout{&area, &pos};
        if (!::SendMessageW(h->m_hwnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)))
            return base;
        return QSize(base.width(), std::max(0, pos.cy));
    }

protected:
    // A press or double click on a divider asks the parent first (HDN_BEGINTRACKW,
    // HDN_DIVIDERDBLCLICKW); an answer other than 0 keeps the widths.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && Refused(HDN_BEGINTRACKW, e->position().toPoint()))
            return;
        QHeaderView::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && Refused(HDN_DIVIDERDBLCLICKW, e->position().toPoint()))
            return;
        QHeaderView::mouseDoubleClickEvent(e);
    }
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        auto* h = static_cast<HeaderHost*>(m_host);
        if (!h || !(FormatOf(h, section) & HDF_OWNERDRAW) || !h->m_parent || rect.isEmpty()) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        // The parent paints through an HDC, not through the QPainter, so it draws into a bitmap of
        // the section's size first. The button colour stays wherever the parent draws nothing.
        auto bitmap = std::make_shared<gdi::Bitmap>();
        bitmap->image = QImage(rect.size(), QImage::Format_RGB32);
        bitmap->image.fill(palette().color(QPalette::Button));
        HDC dc = gdi::CreateWindowDC(nullptr, bitmap, false);
        // Shifts the origin so the parent can use the header coordinates in rcItem: with
        // rect.left() at 120, drawing at x 120 lands on bitmap column 0.
        SetViewportOrgEx(dc, -rect.left(), -rect.top(), nullptr);
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_HEADER;
        d.CtlID = static_cast<UINT>(h->m_id);
        d.itemID = static_cast<UINT>(section);
        d.itemAction = ODA_DRAWENTIRE;
        d.hwndItem = h->m_hwnd;
        d.hDC = dc;
        d.rcItem = ToRect(rect);
        ::SendMessageW(h->m_parent, WM_DRAWITEM, static_cast<WPARAM>(h->m_id), reinterpret_cast<LPARAM>(&d));
        DeleteDC(dc);
        painter->drawImage(rect.topLeft(), bitmap->image);
    }

private:
    // The section whose right edge is under the point, as the header's own
    // grip finds it; -1 off the dividers.
    int DividerAt(QPoint p) const
    {
        // The grip reaches to both sides of an edge: with a margin of 4 and an edge at 200, x from
        // 196 to 204 counts. Of two close edges, the one earlier in visual order wins.
        const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        for (int visual = 0; visual < count(); ++visual) {
            const int section = logicalIndex(visual);
            const int edge = sectionViewportPosition(section) + sectionSize(section);
            if (std::abs(p.x() - edge) <= grip)
                return section;
        }
        return -1;
    }
    bool Refused(UINT code, QPoint p)
    {
        const int section = DividerAt(p);
        auto* h = static_cast<HeaderHost*>(m_host);
        if (section < 0 || !h || !h->m_wnd)
            return false;
        NMHEADERW n{{}, section, 0, nullptr};
        return h->Notify(n.hdr, code) != 0;
    }
};

} // namespace

LRESULT HeaderHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == HDM_LAYOUT) {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        auto* view = static_cast<HeaderView*>(Header());
        if (!layout || !layout->prc || !layout->pwpos || !view)
            return FALSE;
        // Takes the header's strip off the top of the area: from {0, 0, 300, 200} and a height of
        // 24, pwpos gets 300 by 24 at the origin and the area's top moves to 24, which leaves the
        // rest to the sender.
        RECT& area = *layout->prc;
        int height = view->BaseSizeHint().height();
        *layout->pwpos = {m_hwnd, nullptr, area.left, area.top, area.right - area.left, height, 0};
        area.top += height;
        return TRUE;
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

QWidget* HeaderHost::MakeWidget(QWidget* parent, Qt::WindowFlags)
{
    auto* w = new HeaderView(this, parent);
    w->setSectionsClickable(true);
    w->setStretchLastSection(false);
    w->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list = qobject_cast<QTreeWidget*>(parent);
    if (auto* view = qobject_cast<QTreeView*>(parent)) {
        view->setHeader(w);
        w->setSectionsClickable(true); // the tree turns it off for an unsorted view
    }
    // The handler keeps the handle, not this, and looks the host up on each click, so a click
    // after the host is gone does nothing.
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
        item->fmt = FormatOf(h, index) | HDF_STRING;
    if (item->mask & HDI_BITMAP)
        item->hbm = nullptr; // items carry no bitmaps here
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
        // Keeps just the bits that are read back later: alignment for GetItem and HDF_OWNERDRAW
        // for paintSection, which is why a repaint follows.
        head->setData(index, kImageRole + 1, item->fmt & (HDF_JUSTIFYMASK | HDF_OWNERDRAW));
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

