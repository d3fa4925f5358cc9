// The chat view's pictures: the send button and its mode arrow, the mic
// button and its band and the emoticon strip.
#include "picture_kit.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

QFont ChatFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias); // no fringe against the key colour
    return f;
}

void Save(const QImage& image, const QString& path)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A rounded button face: base colour by state, a darker edge.
void Face(QPainter& p, QRect r, QColor base, int state)
{
    const QColor fill = state == 1 ? base.lighter(112) : state == 2 ? base.darker(115) : base;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(base.darker(135));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
}

const QColor kBlue(0x3D, 0x8B, 0xD9), kOrange(0xE8, 0x7A, 0x1E), kGrey(0xB4, 0xB4, 0xB4);

} // namespace

void ChatViewPictures(const QString& dir)
{
    // Send: off normal/hover/pressed, on (temporary notice) normal/hover/pressed, disabled.
    Save(States(50, 35, 7, [](QPainter& p, QRect r, int row) {
        const bool on = row >= 3 && row <= 5;
        const int state = row == 6 ? 0 : on ? row - 3 : row;
        Face(p, r, row == 6 ? kGrey : on ? kOrange : kBlue, state);
        p.setPen(Qt::white);
        p.setFont(ChatFont(13, true));
        p.drawText(r, Qt::AlignCenter, on ? QStringLiteral("公告") : QStringLiteral("发送"));
    }), dir + "/send_btn.bmp");
    // The send-mode arrow: normal, hover, pressed, disabled.
    Save(States(18, 35, 4, [](QPainter& p, QRect r, int row) {
        Face(p, r, row == 3 ? kGrey : kBlue, row == 3 ? 0 : row);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPointF c(r.center().x() + 0.5, r.center().y() + 1.0);
        const QPointF tri[3] = {c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 3)};
        p.drawPolygon(tri, 3);
    }), dir + "/send_btn_change.bmp");
    // The mic button, a toggle with extended rows: off, then on (queued or seated).
    Save(States(64, 26, 7, [](QPainter& p, QRect r, int row) {
        const bool on = row >= 3 && row <= 5;
        const int state = row == 6 ? 0 : on ? row - 3 : row;
        Face(p, r, row == 6 ? kGrey : on ? kOrange : QColor(0x4C, 0xAF, 0x50), state);
        p.setPen(Qt::white);
        p.setFont(ChatFont(12, true));
        p.drawText(r, Qt::AlignCenter, on ? QStringLiteral("下麦") : QStringLiteral("排麦"));
    }), dir + "/mgr_bar_001.bmp");
    QImage band = Make(8, 57, QColor(0xEE, 0xF3, 0xF9));
    Save(band, dir + "/mgr_bar_bk.bmp");
    // Nineteen little faces on white, the emoticon strip of the input.
    QImage faces = Make(19 * 19, 19, Qt::white);
    {
        QPainter p(&faces);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < 19; ++i) {
            const QRectF r(i * 19 + 1.5, 1.5, 16, 16);
            p.setPen(QColor(0xC8, 0x8A, 0x10));
            p.setBrush(QColor(0xFF, 0xD4, 0x3B));
            p.drawEllipse(r);
            p.setBrush(QColor(0x40, 0x30, 0x10));
            p.drawEllipse(QPointF(r.left() + 5, r.top() + 6), 1.2, 1.6);
            p.drawEllipse(QPointF(r.right() - 5, r.top() + 6), 1.2, 1.6);
            p.setBrush(Qt::NoBrush);
            QPainterPath mouth;
            const double bend = (i % 3) - 1; // smile, straight, frown in turn
            mouth.moveTo(r.left() + 4, r.top() + 11);
            mouth.quadTo(r.center().x(), r.top() + 11 - bend * 3, r.right() - 4, r.top() + 11);
            p.drawPath(mouth);
        }
    }
    Save(faces, dir + "/room_icon_face.bmp");
}
