// Rows of owner-drawn lists, painted by their owner through WM_DRAWITEM.
#include "control_hosts.h"

void OwnerDrawDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_ownerDraw) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QRect r = option.rect;
    if (m_wholeRow) {
        // One DrawItem per row, over the whole width, once the last column's turn comes.
        auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        int columns = index.model()->columnCount(index.parent());
        // With three columns, the calls for columns 0 and 1 return here and column 2 paints the
        // row.
        if (index.column() != columns - 1)
            return;
        // QRect::right() is the last pixel inside, hence the + 1 when there is no view to give the
        // width.
        r = QRect(0, r.top(), view ? view->viewport()->width() : r.right() + 1, r.height());
    }
    if (r.isEmpty() || !m_host->m_parent)
        return;
    // The owner draws into an image of the row's size, not through the QPainter. The image is
    // shared with the DC and held here too, so it is still there after DeleteDC.
    auto bitmap = std::make_shared<gdi::Bitmap>();
    bitmap->image = QImage(r.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; the fill gives a background to whatever the owner leaves
    // unpainted.
    bitmap->image.fill(Qt::white);
    HDC dc = gdi::CreateWindowDC(nullptr, bitmap, false);
    QPoint offset = r.topLeft() + m_host->SurfaceOffset();
    // The owner gets rcItem in the control's coordinates, and the shifted origin maps them onto
    // the small image. With the row's corner at offset (2, 42), drawing at (2, 42) lands on pixel
    // (0, 0).
    SetViewportOrgEx(dc, -offset.x(), -offset.y(), nullptr);
    DRAWITEMSTRUCT d{};
    d.CtlType = m_type;
    d.CtlID = static_cast<UINT>(m_host->m_id);
    d.itemID = static_cast<UINT>(index.row());
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                  ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                  ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
    d.hwndItem = m_host->m_hwnd;
    d.hDC = dc;
    d.rcItem = {offset.x(), offset.y(), offset.x() + r.width(), offset.y() + r.height()};
    // The item's value is read from column 0, whichever column is being painted.
    d.itemData = static_cast<DWORD_PTR>(index.siblingAtColumn(0).data(kDataRole).toULongLong());
    ::SendMessageW(m_host->m_parent, WM_DRAWITEM, static_cast<WPARAM>(m_host->m_id), reinterpret_cast<LPARAM>(&d));
    // SendMessageW returns only after the owner has handled the message, so d and the DC are no
    // longer needed by it.
    DeleteDC(dc);
    p->drawImage(r.topLeft(), bitmap->image);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (m_height > 0)
        s.setHeight(m_height);
    return s;
}

// Returns the length in UTF-16 units without the terminator, also when buffer is null. The buffer
// must hold one unit more: three letters write four units and return 3.
LRESULT CopyText(const QString& text, LPARAM buffer)
{
    if (buffer) {
        std::u16string u = FromQ(text);
        std::copy(u.begin(), u.end(), reinterpret_cast<char16_t*>(buffer));
        reinterpret_cast<char16_t*>(buffer)[u.size()] = 0;
    }
    return text.size();
}
