// The horn bars' and the marquee's pictures: the tab buttons (four state
// rows), the horn and clock icons of the header, the new bar's send button
// and the marquee's background in three parts.
#include "picture_kit.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

// Save reads this folder for each picture, so HornBarPictures sets it before it paints anything.
QString g_dir;

// A failed write is only reported on stderr, and the pictures after it are still made.
void Save(const QString& name, const QImage& image)
{
    if (!image.save(g_dir + "/" + name, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

// The size is in pixels, so it does not follow the screen's resolution, and with smoothing off the
// glyphs hold no shades between pen and face.
QFont HeaderFont(bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(12);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// A tab of the header: rounded at the top, open at the bottom.
QImage Tab(QColor face, QColor edge, int w, int h)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        // Row 1 starts from a lighter face and row 3 is grey from top to bottom; rows 0 and 2
        // share the same gradient from white to the face colour.
        const QColor top = state == 1 ? face.lighter(104) : state == 3 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, state == 3 ? QColor(0xE0, 0xE0, 0xE0) : face);
        QPainterPath path;
        path.addRoundedRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() + 4), 4, 4);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(path, g);
        p.setPen(edge);
        p.drawPath(path);
    });
}

} // namespace

void HornBarPictures(const QString& dir)
{
    g_dir = dir;
    Save("HornMsgBarBtn.bmp", Tab(QColor(0xDC, 0xEC, 0xFA), QColor(0x8C, 0xB8, 0xE4), 60, 19));
    Save("HornMsgBarBtn2.bmp", Tab(QColor(0xF2, 0xE2, 0xF6), QColor(0xD4, 0xA8, 0xE0), 53, 22));

    QImage horn = Make(16, 16);
    {
        // The block ends the painter before Save, so painting is finished when the image is
        // written.
        QPainter p(&horn);
        p.setPen(QColor(0xC0, 0x50, 0x10));
        p.setBrush(QColor(0xFF, 0x8A, 0x2A));
        p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(5, 6), QPoint(12, 2), QPoint(12, 13), QPoint(5, 9), QPoint(1, 9)}));
        p.setPen(QColor(0xFF, 0x8A, 0x2A));
        p.drawLine(14, 5, 14, 10);
    }
    Save("hornIcon.bmp", horn);

    QImage clock = Make(16, 16);
    {
        QPainter p(&clock);
        p.setPen(QColor(0x23, 0x43, 0x74));
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(1, 1, 13, 13));
        p.drawLine(8, 4, 8, 8);
        p.drawLine(8, 8, 11, 8);
    }
    Save("clockIcon.bmp", clock);

    Save("hornBk2.bmp", States(74, 17, 4, [](QPainter& p, QRect r, int state) {
             const QColor face = state == 2 ? QColor(0xA8, 0x10, 0xB8) : state == 1 ? QColor(0xD0, 0x40, 0xE0)
                                 : state == 3 ? QColor(0xB8, 0xB8, 0xB8) : QColor(0xC3, 0x14, 0xD2);
             QPainterPath path;
             // The outline needs one pixel more to the right and below than the path measures, so
             // in the 17-pixel row the path is 16 high and its border stays inside the row.
             path.addRoundedRect(QRectF(r.adjusted(0, 0, -1, -1)), 3, 3);
             p.fillPath(path, face);
             p.setPen(face.darker(120));
             p.drawPath(path);
             p.setPen(Qt::white);
             p.setFont(HeaderFont(true));
             p.drawText(r, Qt::AlignCenter, QString::fromUtf8("发送喇叭"));
         }));

    // The marquee's band, cut in three: left cap, middle, right cap.
    QImage band(90, 56, QImage::Format_RGB32);
    {
        QPainter p(&band);
        // The image starts uninitialised, and the fill below covers it all. The gradient runs only
        // downwards, so the columns between the two edge lines are identical and the middle part
        // can repeat without a seam.
        QLinearGradient g(0, 0, 0, 56);
        g.setColorAt(0, QColor(0xFF, 0xFD, 0xF4));
        g.setColorAt(1, QColor(0xFB, 0xEB, 0xC8));
        p.fillRect(band.rect(), g);
        p.setPen(QColor(0xF0, 0xC8, 0x80));
        p.drawLine(0, 0, 0, 55);
        p.drawLine(89, 0, 89, 55);
    }
    Save("msg_bar_bk_1.bmp", band);
}
