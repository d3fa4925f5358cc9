// Trees ask their parent through NM_CUSTOMDRAW before and after the paint and
// each item; an item's questions carry a DC over the item's picture, so what
// the parent draws after the tree's own look lands on top of it.
#include "tree_custom_draw.h"

#include <QAbstractItemView>

namespace {

// Works only for indexes of a QTreeWidget's own model, which keeps the item in the internal
// pointer.
QTreeWidgetItem* ItemOf(const QModelIndex& index) { return static_cast<QTreeWidgetItem*>(index.internalPointer()); }

// 0 for a top-level item, 1 for its child, 2 for a grandchild; null also gives 0.
int Level(QTreeWidgetItem* item)
{
    int level = 0;
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

LRESULT AskWhole(TreeViewHost* host, DWORD stage)
{
    NMTVCUSTOMDRAW n{};
    n.nmcd.dwDrawStage = stage;
    n.nmcd.hdc = CreateCompatibleDC(nullptr); // measuring only: the tree paints itself
    if (QWidget* s = host->Surface())
        n.nmcd.rc = ToRect(QRect(host->SurfaceOffset(), s->size()));
    // The notification is handled before this returns, so the DC can be deleted right after it.
    LRESULT answer = host->Notify(n.nmcd.hdr, NM_CUSTOMDRAW);
    DeleteDC(n.nmcd.hdc);
    return answer;
}

} // namespace

// Without a parent the default answer also keeps the delegate from asking about items.
LRESULT TreePrePaint(TreeViewHost* host) { return host->m_parent ? AskWhole(host, CDDS_PREPAINT) : CDRF_DODEFAULT; }

void TreePostPaint(TreeViewHost* host, LRESULT prePaintAnswer)
{
    // The second question is put only if the parent asked for it in its first answer.
    if (host->m_parent && (prePaintAnswer & CDRF_NOTIFYPOSTPAINT))
        AskWhole(host, CDDS_POSTPAINT);
}

TreeCustomDrawDelegate::TreeCustomDrawDelegate(TreeViewHost* host, QObject* parent)
    : OwnerDrawDelegate(host, 0, false, parent), m_tree(host)
{
    m_ownerDraw = false;
    // Stays 0 until CTreeCtrl::SetItemHeight writes a height.
    m_height = 0;
}

// Builds the style option a paint of this row would use and asks the style where the text goes.
// The icon size has to be in it, as an icon shifts the text.
QRect TreeCustomDrawDelegate::TextRect(const QAbstractItemView* view, const QModelIndex& index) const
{
    QStyleOptionViewItem o;
    o.initFrom(view);
    o.widget = view;
    o.rect = view->visualRect(index);
    o.decorationSize = view->iconSize();
    o.features = QStyleOptionViewItem::None;
    initStyleOption(&o, index);
    return view->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, view);
}

void TreeCustomDrawDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    // Plain drawing when the parent did not ask for item notifications, when there is no parent,
    // or when the row is empty and would give no image to draw on.
    if (!(m_tree->m_customDraw & CDRF_NOTIFYITEMDRAW) || !m_tree->m_parent || r.isEmpty()) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    auto bitmap = std::make_shared<gdi::Bitmap>();
    bitmap->image = QImage(r.size(), QImage::Format_RGB32);
    bitmap->image.fill(option.palette.color(QPalette::Base));
    HDC dc = gdi::CreateWindowDC(nullptr, bitmap, false);
    const QPoint offset = r.topLeft() + m_tree->SurfaceOffset();
    // Shifts the origin so the parent can draw in the window's coordinates: for a row at (2, 40),
    // that point lands on pixel (0, 0) of the picture.
    SetViewportOrgEx(dc, -offset.x(), -offset.y(), nullptr);

    QTreeWidgetItem* item = ItemOf(index);
    NMTVCUSTOMDRAW n{};
    n.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    n.nmcd.hdc = dc;
    n.nmcd.rc = {offset.x(), offset.y(), offset.x() + r.width(), offset.y() + r.height()};
    n.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    n.nmcd.uItemState = ((option.state & QStyle::State_Selected) ? CDIS_SELECTED : 0) |
                        ((option.state & QStyle::State_HasFocus) ? CDIS_FOCUS : 0) |
                        ((option.state & QStyle::State_MouseOver) ? CDIS_HOT : 0) |
                        ((option.state & QStyle::State_Enabled) ? 0 : CDIS_DISABLED);
    n.nmcd.lItemlParam = item ? static_cast<LPARAM>(item->data(0, kDataRole).toLongLong()) : 0;
    const COLORREF text = gdi::FromRgb(option.palette.color(QPalette::Text).rgb());
    // The colours go out as suggestions; the parent may change them in the struct, and clrText is
    // compared with `text` afterwards.
    n.clrText = text;
    n.clrTextBk = gdi::FromRgb(option.palette.color(QPalette::Base).rgb());
    n.iLevel = Level(item);
    LRESULT answer = m_tree->Notify(n.nmcd.hdr, NM_CUSTOMDRAW);

    if (!(answer & CDRF_SKIPDEFAULT)) {
        QStyleOptionViewItem own(option);
        // The picture holds just this row, so the item is painted at its origin.
        own.rect = QRect(QPoint(0, 0), r.size());
        // An unchanged colour leaves the palette as it was.
        if (n.clrText != text)
            own.palette.setColor(QPalette::Text, gdi::ToQColor(n.clrText));
        // The parent has selected its font into the DC; it is taken over from there.
        if (answer & CDRF_NEWFONT)
            if (auto d = gdi::GetDC(dc); d && d->state.font)
                own.font = d->state.font->font;
        // This painter ends with the block, before the parent draws on the same image again.
        QPainter ip(&bitmap->image);
        QStyledItemDelegate::paint(&ip, own, index);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        // The struct is reused, so the parent gets back its own changes from the first question.
        n.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        m_tree->Notify(n.nmcd.hdr, NM_CUSTOMDRAW);
    }
    DeleteDC(dc);
    // The picture is opaque and covers the whole row, replacing what was there. The shared pointer
    // keeps it alive after its DC is gone.
    p->drawImage(r.topLeft(), bitmap->image);
}
