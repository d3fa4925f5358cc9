// The room window's pictures: the caption's pin, upright while the window
// keeps its place in the stack, pushed in while it stays on top.
#include "picture_kit.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

namespace {

void DrawPin(QPainter& p, QRect r, bool pushedIn, QColor ink)
{
    // No smoothing: blended edges would mix with the transparent key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    const QPointF c(r.center().x() + 0.5, r.center().y() + 0.5);
    if (pushedIn) {
        // Seen from above: the head pressed flat against the board.
        p.setBrush(ink);
        p.drawEllipse(c, 4.0, 4.0);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 6.5, 6.5);
        return;
    }
    // From the side: head, collar and needle, leaning.
    QPainterPath head;
    head.addRoundedRect(QRectF(c.x() - 4, c.y() - 8, 8, 5), 1.5, 1.5);
    p.fillPath(head, ink);
    p.drawLine(QPointF(c.x() - 6, c.y() - 2), QPointF(c.x() + 6, c.y() - 2));
    p.drawLine(QPointF(c.x(), c.y() - 2), QPointF(c.x(), c.y() + 8));
}

// The private-mic request: a microphone in a soft circle, 54 pixels, with
// a transparent surround.
QImage NeedAgreePicture()
{
    QImage image(54, 54, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient glow(QPointF(27, 24), 30);
    glow.setColorAt(0, QColor(0xFF, 0xE2, 0x8A));
    glow.setColorAt(1, QColor(0xF0, 0xA8, 0x30));
    p.setPen(QPen(QColor(0xC9, 0x85, 0x1C), 1.5));
    p.setBrush(glow);
    p.drawEllipse(QRectF(2, 2, 50, 50));
    const QColor ink(0x6A, 0x3C, 0x08);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(21, 11, 12, 21), 6, 6);
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16, 18, 22, 20), 200 * 16, 140 * 16);
    p.drawLine(QPointF(27, 38), QPointF(27, 43));
    p.drawLine(QPointF(21, 43.5), QPointF(33, 43.5));
    return image;
}

} // namespace

void RoomPictures(const QString& dir)
{
    const QColor hot(0x6C, 0xB2, 0xF0);
    // Rows: normal, hover, pressed, then the same pushed in (top-most), and
    // a last pressed-in row for a press while on top.
    QImage pin = States(27, 27, 7, [&](QPainter& p, QRect r, int row) {
        const bool pushedIn = row >= 3;
        const int state = pushedIn ? row - 3 : row;
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 1 ? hot : hot.darker(125));
            p.drawRect(r);
        }
        DrawPin(p, r, pushedIn, Qt::white);
    });
    const QString path = dir + "/player_menu_btn.bmp";
    if (!pin.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    const QString agree = dir + "/NeedAgree.png";
    if (!NeedAgreePicture().save(agree, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(agree));
}
