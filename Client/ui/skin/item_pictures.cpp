// The pictures of the gifts the program folder's catalogue lists, beside it
// in Item: the list picture (_6.png), the animation (_1.gif, two frames of a
// slight pulse), the small picture (_4.png), and the default gift picture
// the marquee shows for a gift without one.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "gif_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The shapes below use fixed coordinates on a 48 by 48 field centred on 24, so another size here
// would not resize them.
constexpr int kSize = 48;
// Becomes palette entry 0 of the GIFs, the transparent one; a shape painted in this colour would
// vanish there.
const QColor kKey(0xFF, 0x00, 0xFF);
using Draw = std::function<void(QPainter&, double scale)>;

void Rose(QPainter& p, double)
{
    p.setPen(QPen(QColor(0x2E, 0x8B, 0x3A), 3));
    // The stem starts at 24, inside the bloom that ends at 28, and the bloom painted later hides
    // its top.
    p.drawLine(24, 24, 24, 45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3F, 0xA8, 0x4C));
    p.drawEllipse(QRectF(25, 32, 11, 6));
    p.setBrush(QColor(0xD8, 0x1B, 0x3C));
    p.drawEllipse(QRectF(11, 4, 26, 24));
    p.setBrush(QColor(0xF0, 0x4A, 0x64));
    p.drawEllipse(QRectF(17, 9, 14, 13));
    p.setBrush(QColor(0xA8, 0x10, 0x2C));
    p.drawEllipse(QRectF(21, 13, 6, 5));
}

// Both lips run between (6, 24) and (42, 24), and the dark line drawn last covers the joint.
void Kiss(QPainter& p, double)
{
    QPainterPath upper;
    upper.moveTo(6, 24);
    upper.cubicTo(12, 10, 20, 12, 24, 18);
    upper.cubicTo(28, 12, 36, 10, 42, 24);
    upper.closeSubpath();
    QPainterPath lower;
    lower.moveTo(6, 24);
    lower.cubicTo(14, 40, 34, 40, 42, 24);
    lower.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x2A, 0x5A));
    p.drawPath(upper);
    p.setBrush(QColor(0xC2, 0x12, 0x44));
    p.drawPath(lower);
    p.setPen(QPen(QColor(0x80, 0x08, 0x2A), 2));
    p.drawLine(8, 24, 40, 24);
}

void Ring(QPainter& p, double)
{
    p.setPen(QPen(QColor(0xE0, 0xA8, 0x20), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 18, 28, 26));
    p.setPen(QPen(QColor(0x2A, 0x6F, 0xC8), 1));
    p.setBrush(QColor(0x8F, 0xD4, 0xFF));
    p.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(32, 10), QPointF(36, 15), QPointF(24, 24), QPointF(12, 15)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xF8, 0xFF));
    p.drawPolygon(QPolygonF({QPointF(18, 12), QPointF(24, 12), QPointF(22, 16)}));
}

void Star(QPainter& p, double)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up because y grows downwards; even ones
        // lie on the outer radius, odd ones on the inner. Corner 0 is at (24, 4), corner 1 at
        // about (29.6, 17.3).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? 9.5 : 21;
        star << QPointF(24 + radius * std::cos(angle), 25 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0xD0, 0x8A, 0x00), 2));
    p.setBrush(QColor(0xFF, 0xD2, 0x2E));
    p.drawPolygon(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF2, 0xA8));
    p.drawEllipse(QRectF(19, 17, 6, 6));
}

void Car(QPainter& p, double)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD2, 0x20, 0x20));
    p.drawRoundedRect(QRectF(3, 22, 42, 13), 4, 4);
    p.drawPolygon(QPolygonF({QPointF(12, 23), QPointF(18, 13), QPointF(32, 13), QPointF(39, 23)}));
    p.setBrush(QColor(0xB8, 0xE2, 0xF8));
    p.drawPolygon(QPolygonF({QPointF(16, 22), QPointF(20, 16), QPointF(24, 16), QPointF(24, 22)}));
    p.drawPolygon(QPolygonF({QPointF(27, 22), QPointF(27, 16), QPointF(31, 16), QPointF(35, 22)}));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QRectF(8, 30, 11, 11));
    p.drawEllipse(QRectF(30, 30, 11, 11));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawEllipse(QRectF(11, 33, 5, 5));
    p.drawEllipse(QRectF(33, 33, 5, 5));
}

void Clover(QPainter& p, double)
{
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 3));
    p.drawLine(24, 26, 30, 45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    // The centres lie 7 either side of (24, 20) and the radius is 8, so neighbouring leaves
    // overlap by 2.
    for (QPointF c : {QPointF(17, 13), QPointF(31, 13), QPointF(17, 27), QPointF(31, 27)})
        p.drawEllipse(c, 8, 8);
    p.setBrush(QColor(0x81, 0xC7, 0x84));
    p.drawEllipse(QPointF(24, 20), 4, 4);
}

void GiftBox(QPainter& p, double)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x40, 0x6A));
    p.drawRect(8, 20, 32, 24);
    p.setBrush(QColor(0xF2, 0x5C, 0x84));
    p.drawRect(5, 13, 38, 9);
    p.setBrush(QColor(0xFF, 0xD4, 0x40));
    // One strip from 13 to 44 crosses both the lid and the box, so it is drawn after them.
    p.drawRect(21, 13, 6, 31);
    p.drawEllipse(QRectF(13, 5, 11, 9));
    p.drawEllipse(QRectF(24, 5, 11, 9));
}

// One picture of the gift, scaled about its centre.
QImage Picture(const Draw& draw, double scale, const QColor& fill)
{
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(fill);
    QPainter p(&img);
    // Smoothing is kept for the transparent fill. Over the key colour it would mix the edges with
    // magenta, giving shades that are neither transparent nor the shape's own.
    p.setRenderHint(QPainter::Antialiasing, fill.alpha() == 0);
    // Moves the centre to the origin, scales, and moves it back: at 0.9 the centre 24 stays put
    // while 0 lands on 2.4 and 48 on 45.6.
    p.translate(kSize / 2.0, kSize / 2.0);
    p.scale(scale, scale);
    p.translate(-kSize / 2.0, -kSize / 2.0);
    draw(p, scale);
    return img;
}

bool SavePng(const QString& path, const Draw& draw)
{
    return Picture(draw, 1.0, Qt::transparent).save(path, "PNG");
}

// Two frames on the key colour, without smoothing, so that the colours the
// shapes use are the whole palette.
bool SaveGif(const QString& path, const Draw& draw)
{
    gifwriter::Image gif;
    gif.width = kSize;
    gif.height = kSize;
    gif.loop = true;
    gif.palette = {kKey.rgb() & 0xFFFFFF};
    // Maps a colour to its palette position, across both frames, since they share the one palette.
    std::map<uint32_t, uint8_t> index{{gif.palette[0], 0}};
    for (double scale : {1.0, 0.9}) {
        const QImage img = Picture(draw, scale, kKey);
        gifwriter::Frame frame;
        frame.width = kSize;
        frame.height = kSize;
        frame.delay = 40;
        // In GIF, method 2 clears the frame's area before the next one; otherwise the full-size
        // frame would show through the transparent rim of the smaller one.
        frame.disposal = 2;
        frame.transparent = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The alpha byte is dropped so that the background compares equal to palette entry
                // 0, which was masked the same way.
                const uint32_t c = img.pixel(x, y) & 0xFFFFFF;
                auto it = index.find(c);
                // A new colour takes the current palette size as its index before it is appended,
                // so the first one found gets 1. The limit of 256 keeps the index within a byte; a
                // colour beyond it falls back to 0.
                if (it == index.end() && gif.palette.size() < 256)
                    it = index.emplace(c, static_cast<uint8_t>(gif.palette.size())).first, gif.palette.push_back(c);
                frame.pixels.push_back(it == index.end() ? 0 : it->second);
            }
        gif.frames.push_back(std::move(frame));
    }
    const std::string bytes = gifwriter::Write(gif);
    QFile out(path);
    // Success means the file opened and took every byte; a short write counts as failure.
    return out.open(QIODevice::WriteOnly) && out.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                                 static_cast<qint64>(bytes.size());
}

} // namespace

// Into the program folder's Item (the skin folder's great-grandparent).
void CatalogueGiftPictures(const QString& skinDir)
{
    const QString item = QDir(skinDir + "/../../../Item").absolutePath();
    QDir().mkpath(item);
    const std::pair<int, Draw> gifts[] = {{2001, Rose}, {2002, Kiss}, {2003, Ring},
                                          {2004, Star}, {2005, Car},  {2006, Clover}};
    bool ok = true;
    for (const auto& [id, draw] : gifts) {
        const QString base = item + "/" + QString::number(id);
        // The old value of ok stands last so that a gift is still written after an earlier one
        // failed; within a gift, the first failed file skips the rest.
        ok = SavePng(base + "_6.png", draw) && SavePng(base + "_4.png", draw) && SaveGif(base + "_1.gif", draw) && ok;
    }
    ok = SaveGif(item + "/DefaultProp.gif", GiftBox) && ok;
    if (!ok)
        std::fprintf(stderr, "cannot write the gift pictures into %s\n", qPrintable(item));
}
