// Bitmap pixels as DIB rows, pictures and icons from files.
#include "gdi_internal.h"

#include "paths.h"
#include "program_resources.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

using namespace gdi;

namespace {

// Row stride of a DIB: padded to 4 bytes.
int DibStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

bool DibFormatOk(const BITMAPINFOHEADER& h)
{
    return (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB && h.biWidth > 0;
}

// An uncompressed 24- or 32-bit BMP file with the plain header (what every
// skin picture is), read in one go: Qt's reader takes it through a data
// stream a few bytes at a time. Null for any other file.
QImage ReadPlainBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    constexpr qsizetype kFileHeader = 14;
    if (bytes.size() < kFileHeader + qsizetype(sizeof(BITMAPINFOHEADER)) || !bytes.startsWith("BM"))
        return {};
    DWORD offset = 0;
    BITMAPINFOHEADER h{};
    std::memcpy(&offset, bytes.constData() + 10, 4);
    std::memcpy(&h, bytes.constData() + kFileHeader, sizeof h);
    constexpr LONG kLargest = 1 << 15;
    if (h.biSize != sizeof h || h.biPlanes != 1 || !DibFormatOk(h) || h.biWidth > kLargest || h.biHeight == 0 ||
        std::abs(h.biHeight) > kLargest)
        return {};
    const int width = h.biWidth, height = std::abs(h.biHeight), bytesPerPixel = h.biBitCount / 8;
    const qsizetype stride = DibStride(width, h.biBitCount);
    if (offset < kFileHeader + sizeof h || offset + stride * height > bytes.size())
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* rows = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    uchar* pixels = image.bits();
    const qsizetype line = image.bytesPerLine();
    // Blue, green, red in a row's bytes are the low three bytes of a QRgb
    // read little-endian: a four-byte load and the opaque alpha make the
    // pixel. The row's last pixel is read byte by byte (its fourth byte may
    // be past the file's end).
    for (int y = 0; y < height; ++y) {
        const uchar* src = rows + stride * (h.biHeight < 0 ? y : height - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(pixels + line * y);
        for (int x = 0; x + 1 < width; ++x, src += bytesPerPixel) {
            quint32 bgr;
            std::memcpy(&bgr, src, 4);
            dst[x] = 0xFF000000u | (qFromLittleEndian(bgr) & 0x00FFFFFFu);
        }
        dst[width - 1] = qRgb(src[2], src[1], src[0]);
    }
    return image;
}

// A picture file, read by the built-in handler its name says (asking the
// format plugins first loads every one of them, a start-up's worth of
// time); by its content when the name says nothing Qt has built in or lies.
QImage ReadPictureFile(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "bmp")
        if (QImage image = ReadPlainBmp(path); !image.isNull())
            return image;
    if (suffix == "bmp" || suffix == "png") {
        QImageReader reader(path, suffix);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(path);
}

} // namespace

int GetDIBits(HDC, HBITMAP bitmap, UINT startLine, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    auto b = Get<Bitmap>(bitmap);
    if (!b || !info)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const QImage& img = b->image;
    if (!bits) {
        h.biWidth = img.width();
        h.biHeight = img.height();
        h.biPlanes = 1;
        if (h.biBitCount != 32)
            h.biBitCount = 24;
        h.biCompression = BI_RGB;
        h.biSizeImage = DibStride(img.width(), h.biBitCount) * img.height();
        return img.height();
    }
    if (!DibFormatOk(h) || h.biWidth != img.width())
        return 0;
    bool topDown = h.biHeight < 0;
    int height = std::min<int>(std::abs(h.biHeight), img.height());
    int bytes = h.biBitCount / 8;
    int stride = DibStride(h.biWidth, h.biBitCount);
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        int dibRow = static_cast<int>(startLine + i);
        if (dibRow >= height)
            break;
        int y = topDown ? dibRow : height - 1 - dibRow;
        const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        BYTE* dst = static_cast<BYTE*>(bits) + static_cast<size_t>(i) * stride;
        for (int x = 0; x < h.biWidth; ++x) {
            dst[x * bytes + 0] = static_cast<BYTE>(qBlue(src[x]));
            dst[x * bytes + 1] = static_cast<BYTE>(qGreen(src[x]));
            dst[x * bytes + 2] = static_cast<BYTE>(qRed(src[x]));
            if (bytes == 4)
                dst[x * bytes + 3] = 0;
        }
        ++copied;
    }
    return copied;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT startLine, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    auto b = Get<Bitmap>(bitmap);
    if (!b || !info || !bits || !DibFormatOk(info->bmiHeader))
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    QImage& img = b->image;
    bool topDown = h.biHeight < 0;
    int height = std::abs(h.biHeight);
    int bytes = h.biBitCount / 8;
    int stride = DibStride(h.biWidth, h.biBitCount);
    int width = std::min<int>(h.biWidth, img.width());
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        int dibRow = static_cast<int>(startLine + i);
        if (dibRow >= height)
            break;
        int y = topDown ? dibRow : height - 1 - dibRow;
        if (y >= img.height())
            continue;
        const BYTE* src = static_cast<const BYTE*>(bits) + static_cast<size_t>(i) * stride;
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] = qRgb(src[x * bytes + 2], src[x * bytes + 1], src[x * bytes + 0]);
        ++copied;
    }
    return copied;
}

HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int width, int height, UINT flags)
{
    if (!name || reinterpret_cast<std::uintptr_t>(name) < 0x10000 || !(flags & LR_LOADFROMFILE))
        return type == IMAGE_ICON ? LoadIconW(nullptr, name) : nullptr;
    const QImage image = ReadPictureFile(QString::fromStdString(NativePath(CString(name))));
    if (image.isNull())
        return nullptr;
    if (type == IMAGE_BITMAP) {
        auto b = NewBitmap(0, 0);
        b->image = image.convertToFormat(QImage::Format_RGB32);
        return Add(b);
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        auto i = std::make_shared<Icon>();
        i->image = image.convertToFormat(QImage::Format_ARGB32);
        if (width > 0 && height > 0 && i->image.size() != QSize(width, height))
            i->image = i->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Add(i);
    }
    return nullptr;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
    if (name == IDI_APPLICATION)
        id = 128;
    CString file = id < 0x10000 ? ResourceFile(ResourceKind::Icon, static_cast<UINT>(id)) : CString();
    if (!file.IsEmpty()) {
        HICON icon = static_cast<HICON>(LoadImageW(nullptr, GetAppPath() + file, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        // A program without its own icon file keeps the built-in one.
        if (icon || id != 128)
            return icon;
    }
    if (id != 128)
        return nullptr;
    auto i = std::make_shared<Icon>(*ProgramIcon());
    return Add(i);
}

BOOL DestroyIcon(HICON icon) { return Get<Icon>(icon) && Remove(icon) ? TRUE : FALSE; }

HICON CopyIcon(HICON icon)
{
    auto i = Get<Icon>(icon);
    return i ? Add(std::make_shared<Icon>(*i)) : nullptr;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    auto i = Get<Icon>(icon);
    if (!i || !info)
        return FALSE;
    auto color = NewBitmap(0, 0);
    color->image = i->image.convertToFormat(QImage::Format_RGB32);
    auto mask = NewBitmap(i->image.width(), i->image.height());
    for (int y = 0; y < i->image.height(); ++y)
        for (int x = 0; x < i->image.width(); ++x)
            mask->image.setPixel(x, y, qAlpha(i->image.pixel(x, y)) ? 0xFF000000u : 0xFFFFFFFFu);
    *info = {TRUE, static_cast<DWORD>(i->image.width() / 2), static_cast<DWORD>(i->image.height() / 2), Add(mask),
             Add(color)};
    return TRUE;
}
