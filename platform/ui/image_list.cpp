// Image lists: equal cells cut from a strip, the mask colour transparent.
#include "cimagelist.h"
#include "control_hosts.h"

// Cuts bitmap strips into equal cells and keeps them as ARGB images behind CImageList's handle.
// Create allocates this data and sets the cell size, both Add calls append to it, and Draw and
// IconOf read from it; without Create, adding gives -1 and the other calls fail or come back
// empty. An image's index is its position in the vector and stays the same until the list is
// deleted, since nothing here removes single images.
struct IMAGELISTDATA {
    int cx = 16, cy = 16;
    std::vector<QImage> images; // ARGB, the mask colour made transparent
};

// Image lists ---------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    // Frees the former list first, even when the new size is then refused.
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
    int first = GetImageCount();
    QRgb key = gdi::ToRgb(mask) & 0xFFFFFF;
    // Only full cells are taken: a 50 pixel strip with 16 pixel cells gives images at 0, 16 and
    // 32, and the last 2 pixels are dropped.
    for (int x = 0; x + m_hImageList->cx <= b->image.width(); x += m_hImageList->cx) {
        QImage cell = b->image.copy(x, 0, m_hImageList->cx, m_hImageList->cy).convertToFormat(QImage::Format_ARGB32);
        for (int yy = 0; yy < cell.height(); ++yy) {
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(yy));
            // The alpha byte is left out of the comparison, and 0 makes the pixel fully
            // transparent.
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
        // The painter's block ends before ReportDrawing, so the drawing is finished by then.
        QPainter p(t.image);
        gdi::SetUpPainter(p, t);
        p.drawImage(at.x, at.y, m_hImageList->images[static_cast<size_t>(index)]);
    }
    gdi::ReportDrawing(*d, QRect(at.x, at.y, m_hImageList->cx, m_hImageList->cy).translated(t.origin));
    return TRUE;
}


QIcon IconOf(CImageList* list, int image)
{
    if (!list || !list->m_hImageList || image < 0 || image >= static_cast<int>(list->m_hImageList->images.size()))
        return QIcon();
    return QIcon(QPixmap::fromImage(list->m_hImageList->images[static_cast<size_t>(image)]));
}
