// Picture objects over Qt's image readers.
#include "ole_picture.h"

#include "gdi_internal.h"
#include "paths.h"

#include <QBuffer>
#include <QImageReader>

struct IPicture::Data {
    QImage image; // ARGB32 premultiplied
};

// The new object starts with m_refs at 1, so the caller owns that reference and ends it with
// Release. Callers check out for null first.
HRESULT MakePicture(std::unique_ptr<IPicture::Data> data, IPicture** out)
{
    *out = new IPicture(std::move(data));
    return S_OK;
}

// An inch is 2540 HIMETRIC or 96 pixels; adding half the divisor rounds a non-negative length to
// the nearest unit. 1000 HIMETRIC gives 97270 / 2540 = 38 pixels. The product is formed in long
// long because it could overflow a 32-bit LONG.
LONG HimetricToPixels(LONG himetric) { return static_cast<LONG>((static_cast<long long>(himetric) * 96 + 1270) / 2540); }
// HIMETRIC is the finer unit, so a pixel size survives the round trip: 38 pixels become 1005
// HIMETRIC, which come back as 38.
LONG PixelsToHimetric(LONG pixels) { return static_cast<LONG>((static_cast<long long>(pixels) * 2540 + 48) / 96); }

IPicture::IPicture(std::unique_ptr<Data> data) : m_data(std::move(data)) {}
// Defined here and not in the header because unique_ptr needs the complete Data to delete it.
IPicture::~IPicture() = default;

ULONG IPicture::AddRef() { return ++m_refs; }

ULONG IPicture::Release()
{
    // The count is copied first: after delete this, m_refs may no longer be read.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IPicture::get_Width(OLE_XSIZE_HIMETRIC* width) const
{
    if (!width)
        return E_POINTER;
    *width = PixelsToHimetric(m_data->image.width());
    return S_OK;
}

HRESULT IPicture::get_Height(OLE_YSIZE_HIMETRIC* height) const
{
    if (!height)
        return E_POINTER;
    *height = PixelsToHimetric(m_data->image.height());
    return S_OK;
}

SIZE IPicture::PixelSize() const { return {m_data->image.width(), m_data->image.height()}; }

DWORD IPicture::PixelArgb(int x, int y) const
{
    const QImage& img = m_data->image;
    // Outside the picture the answer is 0, the same value as a fully transparent pixel.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return 0;
    // The stored colours are multiplied by alpha; this undoes it, so a stored 0x80800000 comes
    // back as 0x80FF0000.
    return qUnpremultiply(img.pixel(x, y));
}

HRESULT IPicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                         OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT*)
{
    auto d = gdi::GetDC(dc);
    gdi::Target t;
    if (!d || !gdi::Resolve(*d, t))
        return E_FAIL;
    const QImage& img = m_data->image;
    bool upright = cySrc < 0;
    // The source counts y up from the bottom while QImage counts rows down, so the upper edge is
    // subtracted from the height. For a picture 100 pixels (2646 HIMETRIC) high, ySrc = 2646 with
    // cySrc = -2646 gives top 0 and height 100. ySrc = 0 with cySrc = 2646 selects the same rows,
    // but they are then flipped.
    LONG top = img.height() - HimetricToPixels(upright ? ySrc : ySrc + cySrc);
    QRect source(HimetricToPixels(xSrc), top, HimetricToPixels(cxSrc), HimetricToPixels(upright ? -cySrc : cySrc));
    // QImage::copy fills what lies outside the image with transparent pixels, so a source reaching
    // past the edge keeps its scale.
    QImage part = img.copy(source);
    if (!upright)
        part = part.mirrored(false, true);
    QPainter p(t.image);
    gdi::SetUpPainter(p, t);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(x, y, cx, cy), part);
    p.end();
    // The destination is moved by the target's origin before it is cut to the clip, so that both
    // are in the same coordinates.
    gdi::ReportDrawing(*d, t.clip.boundingRect().intersected(QRect(x, y, cx, cy).translated(t.origin)));
    return S_OK;
}

HRESULT IPicture::DrawPart(HDC dc, int x, int y, int srcX, int srcY, int width, int height) const
{
    auto d = gdi::GetDC(dc);
    gdi::Target t;
    if (!d || !gdi::Resolve(*d, t))
        return E_FAIL;
    const QRect source = QRect(srcX, srcY, width, height) & m_data->image.rect();
    if (source.isEmpty())
        return S_OK;
    // Whatever was cut off the left or top moves the destination by as much: with x = 10 and srcX
    // = -5 the source starts at 0 and lands at 15.
    const QPoint at(x + source.left() - srcX, y + source.top() - srcY);
    // A paint of another part: no painter for what the clip leaves out.
    if (!t.clip.boundingRect().intersects(QRect(at, source.size()).translated(t.origin)))
        return S_OK;
    QPainter p(t.image);
    gdi::SetUpPainter(p, t);
    p.drawImage(at, m_data->image, source);
    p.end();
    gdi::ReportDrawing(*d, t.clip.boundingRect().intersected(QRect(at, source.size()).translated(t.origin)));
    return S_OK;
}

HRESULT OleLoadPictureBytes(const void* data, size_t size, const RECT* crop, IPicture** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!data || size == 0)
        return CTL_E_INVALIDPICTURE;
    // fromRawData wraps the caller's memory without copying it, so bytes must not outlive this
    // call.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.read(&image);
    }
    if (image.isNull() && bytes.startsWith("GIF")) {
        // Qt's reader knows only two versions by name; its decoder reads any.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        reader.read(&image);
    }
    if (image.isNull())
        return CTL_E_INVALIDPICTURE;
    auto picture = std::make_unique<IPicture::Data>();
    // One fixed pixel format, whatever the file held, is what PixelArgb relies on when it undoes
    // the premultiplication.
    picture->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (crop) {
        QRect r = gdi::LogicalRect(crop->left, crop->top, crop->right, crop->bottom) & picture->image.rect();
        // A crop that misses the image is an error here, and *out stays null.
        if (r.isEmpty())
            return CTL_E_INVALIDPICTURE;
        picture->image = picture->image.copy(r);
    }
    return MakePicture(std::move(picture), out);
}

HRESULT OleLoadPicturePath(LPCWSTR path, IPicture** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::string bytes;
    // A null path or a failed read gives E_FAIL; a file that is read but is empty or cannot be
    // decoded gives CTL_E_INVALIDPICTURE.
    if (!path || !ReadFileBytes(NativePath(CString(path)), bytes))
        return E_FAIL;
    return OleLoadPictureBytes(bytes.data(), bytes.size(), nullptr, out);
}
