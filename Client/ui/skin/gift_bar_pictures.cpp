// The gift bars' pictures: the bars' top and bottom strips, link icons, the
// count lock, the tab strips, the prop cells' plate and the default prop
// picture.
#include "picture_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Paints the gift bars' pictures in code and writes them to one directory, first in a blue set and
// then in a pink and purple set whose file names end in 2. GiftBarPictures chooses sizes and
// colours, the helpers above it each return a finished QImage, and SaveAs turns that into a file.
// Bars, tabs and icons go out as BMP, while the cell plate, the choice mark and the default prop
// are PNG because they need alpha. The pictures share no state, so their order is free, and a
// failed write is reported without stopping the rest.
void SaveAs(const QString& dir, const char* name, const QImage& image, const char* format)
{
    const QString path = dir + "/" + name;
    // The format name must be spelt exactly "BMP" for the flattening to 24-bit RGB to happen.
    // Other formats keep the image as it is, which is what preserves the alpha from Transparent.
    const QImage out = QString(format) == "BMP" ? image.convertToFormat(QImage::Format_RGB888) : image;
    // Missing directories are not created by save, so dir has to exist. The caller gets no result
    // back, only the message on stderr.
    if (!out.save(path, format))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QImage Gradient(int w, int h, QColor top, QColor bottom, QColor line)
{
    QImage img = Make(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setPen(line);
    // The line overwrites the last gradient row: at height 27 the gradient shows in rows 0 to 25
    // and the line is row 26. Passing the bottom colour as the line, as the 66-pixel pictures do,
    // makes it vanish into the band.
    p.drawLine(0, h - 1, w - 1, h - 1);
    return img;
}

// Tabs: four rows (normal, hover, pressed, disabled) with rounded tops over
// the bar's top strip (the tab buttons are copied whole, without a key).
QImage TabStrip(int w, int h, QColor face, QColor pressed, QColor border, QColor stripTop, QColor stripBottom)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        // The gradient is tied to this row's corners, so each state repeats the full strip instead
        // of a quarter of one long blend.
        QLinearGradient back(r.topLeft(), r.bottomLeft());
        back.setColorAt(0, stripTop);
        back.setColorAt(1, stripBottom);
        p.fillRect(r, back);
        QColor fill = state == 2 ? pressed : state == 1 ? face.lighter(106) : face;
        if (state == 3)
            fill = QColor(0xE6, 0xE6, 0xE6);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(border);
        p.setBrush(fill);
        QPainterPath path;
        QRect b = r.adjusted(0, 2, -1, 0);
        path.moveTo(b.left(), b.bottom());
        path.lineTo(b.left(), b.top() + 3);
        path.quadTo(b.left(), b.top(), b.left() + 3, b.top());
        path.lineTo(b.right() - 3, b.top());
        path.quadTo(b.right(), b.top(), b.right(), b.top() + 3);
        path.lineTo(b.right(), b.bottom());
        // The path is left open at the bottom. The fill still closes it, but no border is drawn
        // there, so the tab runs into what lies below.
        p.drawPath(path);
    });
}

// A 16-pixel icon on the key colour.
QImage Icon(const std::function<void(QPainter&)>& draw)
{
    QImage img = Make(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    return img;
}

QImage CoinIcon(QColor gold)
{
    return Icon([&](QPainter& p) {
        p.setPen(QPen(gold.darker(150), 1));
        p.setBrush(gold);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
        p.drawLine(QPointF(5.5, 6.5), QPointF(10.5, 6.5));
    });
}

QImage BillIcon(QColor ink)
{
    return Icon([&](QPainter& p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        // With a one-pixel pen, the half-pixel offsets put the outline exactly on columns 3 and
        // 12, which keeps it sharp under antialiasing.
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        for (int y : {5, 8, 11})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    });
}

QImage ExchangeIcon(QColor ink)
{
    return Icon([&](QPainter& p) {
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arcs
        // cover 30 to 180 and 210 to 360 degrees, and the two short lines below sit in the gaps.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
        p.drawLine(QPointF(12.5, 4), QPointF(12.5, 7.5));
        p.drawLine(QPointF(3.5, 12), QPointF(3.5, 8.5));
    });
}

// The count lock: seven rows of 16 pixels, open in the first rows, shut in
// the toggled ones.
QImage LockStrip(QColor ink)
{
    return States(16, 16, 7, [&](QPainter& p, QRect r, int state) {
        // Rows 2 to 5 are shut. Row 6 is open again and grey, and among the others the odd rows
        // take the lighter ink.
        const bool shut = state >= 2 && state <= 5;
        QColor c = state == 6 ? QColor(0xB0, 0xB0, 0xB0) : (state % 2 ? ink.lighter(130) : ink);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        const QRectF shackle(r.left() + 4.5, r.top() + 1.5, 7, 8);
        if (shut)
            p.drawArc(shackle, 0, 180 * 16);
        else
            p.drawArc(shackle.translated(3, -1), 20 * 16, 160 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(r.left() + 3, r.top() + 7, 10, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(r.left() + 7, r.top() + 9.5, 2, 2));
    });
}

QImage Transparent(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn over it.
    img.fill(Qt::transparent);
    return img;
}

// A gift tile: a soft round plate and a shape drawn over it.
QImage GiftPicture(QColor colour, const std::function<void(QPainter&, QColor)>& shape)
{
    QImage img = Transparent(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The centre lies four pixels above the plate's own, so the light falls from above. The radius
    // of 26 reaches the darker colour just at the plate's bottom edge, 46.
    QRadialGradient plate(24, 20, 26);
    plate.setColorAt(0, colour.lighter(175));
    plate.setColorAt(1, colour.lighter(135));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawEllipse(QRectF(2, 2, 44, 44));
    // The shape draws in the tile's 48 x 48 coordinates and inherits no pen and the plate's brush,
    // so it must set both itself.
    shape(p, colour);
    return img;
}

} // namespace

void GiftBarPictures(const QString& dir)
{
    const QColor blueTop(0xF4, 0xF9, 0xFF), blueBottom(0xDD, 0xEC, 0xFA), blueLine(0x9C, 0xC3, 0xEA);
    SaveAs(dir, "StageBarBk.bmp", Gradient(90, 27, blueTop, QColor(0xE2, 0xEF, 0xFB), blueLine), "BMP");
    SaveAs(dir, "mini_topmid.bmp", Gradient(12, 66, QColor(0xF7, 0xFB, 0xFF), blueBottom, blueBottom), "BMP");
    // The last two colours repeat those of StageBarBk.bmp, so the tab corners blend into the bar.
    // Change them together; the pink pair below follows the same rule.
    SaveAs(dir, "StageBarBtn.bmp",
           TabStrip(50, 25, QColor(0xE4, 0xF0, 0xFB), Qt::white, QColor(0x8D, 0xB6, 0xE0), blueTop, QColor(0xE2, 0xEF, 0xFB)),
           "BMP");
    SaveAs(dir, "buydotmoney.bmp", CoinIcon(QColor(0xE8, 0xA8, 0x1C)), "BMP");
    SaveAs(dir, "bill_info.bmp", BillIcon(QColor(0x2B, 0x77, 0xCC)), "BMP");
    SaveAs(dir, "scoreToMoney.bmp", ExchangeIcon(QColor(0x2B, 0x9A, 0x4A)), "BMP");
    SaveAs(dir, "stageBar_lock.bmp", LockStrip(QColor(0x2B, 0x77, 0xCC)), "BMP");

    const QColor pinkTop(0xFD, 0xF2, 0xFB), pinkBottom(0xF5, 0xE1, 0xF4), purple(0xC3, 0x14, 0xD2);
    SaveAs(dir, "StageBarBk2.bmp", Gradient(90, 26, pinkTop, QColor(0xF6, 0xE4, 0xF6), QColor(0xDD, 0xCA, 0xEC)), "BMP");
    SaveAs(dir, "mini_topmid2.bmp", Gradient(12, 66, QColor(0xFE, 0xF8, 0xFD), pinkBottom, pinkBottom), "BMP");
    SaveAs(dir, "StageBarBtn2.bmp",
           TabStrip(50, 24, QColor(0xB0, 0x5C, 0xD6), QColor(0xFF, 0xF4, 0xFF), QColor(0x7E, 0x00, 0x89), pinkTop,
                    QColor(0xF6, 0xE4, 0xF6)),
           "BMP");
    SaveAs(dir, "buydotmoney2.bmp", CoinIcon(QColor(0xFD, 0x5B, 0x2F)), "BMP");
    SaveAs(dir, "bill_info2.bmp", BillIcon(purple), "BMP");
    SaveAs(dir, "scoreToMoney2.bmp", ExchangeIcon(purple), "BMP");
    SaveAs(dir, "stageBar_lock2.bmp", LockStrip(purple), "BMP");

    // The new look's cell plate and the star-grab choice mark.
    QImage plate = Transparent(62, 63);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0xE8, 0xD6, 0xF0), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.5, 0.5, 61, 62), 5, 5);
    }
    SaveAs(dir, "StageItemBk.png", plate, "PNG");
    QImage focus = Transparent(18, 18);
    {
        QPainter p(&focus);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0xB3, 0x1A));
        p.drawEllipse(QRectF(0, 0, 18, 18));
        p.setPen(QPen(Qt::white, 2.2));
        p.drawPolyline(QPolygonF({{4.5, 9}, {8, 12.5}, {13.5, 5.5}}));
    }
    SaveAs(dir, "SetStage_Focus.png", focus, "PNG");
    SaveAs(dir, "DefaultProp_6.png", GiftPicture(QColor(0x9A, 0xA8, 0xB8), [](QPainter& p, QColor c) {
               p.setPen(QPen(c.darker(150), 2));
               p.setBrush(Qt::white);
               p.drawRect(QRectF(13, 20, 22, 17));
               p.setBrush(c.lighter(120));
               p.drawRect(QRectF(11, 15, 26, 6));
               p.drawLine(QPointF(24, 15), QPointF(24, 37));
           }),
           "PNG");
}
