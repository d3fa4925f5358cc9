// The room games' pictures: the floating golden egg of the chat panels and
// the game-screen tab strip's background, tabs, close box, room logo and
// buttons.
#include "picture_kit.h"

#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A golden egg on a little red cushion, the key colour around it.
QImage FloatingEgg()
{
    QImage image = Make(56, 66);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x30, 0x2A));
    p.drawRoundedRect(QRect(4, 50, 48, 14), 6, 6);
    p.setBrush(QColor(0xE8, 0xA8, 0x1A));
    p.drawEllipse(QRect(9, 4, 38, 50));
    p.setBrush(QColor(0xF8, 0xD0, 0x40));
    p.drawEllipse(QRect(13, 7, 30, 42));
    p.setBrush(QColor(0xFF, 0xF0, 0xB0));
    p.drawEllipse(QRect(18, 12, 8, 12));
    return image;
}

} // namespace

void GamesPictures(const QString& dir)
{
    SaveBmp(dir + "/egg.bmp", FloatingEgg());

    const QColor line(0xB8, 0xCF, 0xE6), face(0xF2, 0xF7, 0xFC), blue(0x2B, 0x77, 0xCC);
    // The strip: a soft band with a line below.
    QImage band = Make(30, 30, face);
    {
        QPainter p(&band);
        p.fillRect(QRect(0, 0, 30, 15), QColor(0xFA, 0xFC, 0xFE));
        p.fillRect(QRect(0, 29, 30, 1), line);
    }
    SaveBmp(dir + "/WndTabCtrl_BK.bmp", band);
    // Normal, hovered, selected, spare: rounded tops.
    SaveBmp(dir + "/WndTabCtrl_TabBtn.bmp", States(30, 26, 4, [&](QPainter& p, QRect r, int state) {
        const QColor fill = state == 2 ? QColor(Qt::white) : state == 1 ? QColor(0xE4, 0xEF, 0xFA) : QColor(0xEA, 0xF1, 0xF8);
        // The corners show the strip's band, drawn opaque.
        p.fillRect(r, QColor(0xF6, 0xF9, 0xFD));
        p.setPen(QPen(state == 2 ? blue : line, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0, 1, -1, 4), 4, 4);
    }));
    // Normal, hovered, pressed, spare: a small cross.
    SaveBmp(dir + "/WndTabCtrl_TabClose.bmp", States(12, 12, 4, [&](QPainter& p, QRect r, int state) {
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 2 ? QColor(0xC0, 0x30, 0x30) : QColor(0xE0, 0x60, 0x60));
            p.drawEllipse(r.adjusted(0, 0, -1, -1));
        }
        p.setPen(QPen(state ? QColor(Qt::white) : QColor(0x80, 0x90, 0xA0), 1.5));
        p.drawLine(r.left() + 3, r.top() + 3, r.right() - 3, r.bottom() - 3);
        p.drawLine(r.right() - 3, r.top() + 3, r.left() + 3, r.bottom() - 3);
    }));
    // A little house.
    QImage logo = Make(16, 16);
    {
        QPainter p(&logo);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        QPainterPath roof;
        roof.moveTo(1, 8);
        roof.lineTo(8, 1);
        roof.lineTo(15, 8);
        roof.closeSubpath();
        p.fillPath(roof, blue);
        p.drawRect(QRect(3, 8, 10, 7));
        p.setBrush(QColor(Qt::white));
        p.drawRect(QRect(7, 10, 3, 5));
    }
    SaveBmp(dir + "/WndTabCtrl_RoomLogo.bmp", logo);
    // Full screen: seven rows (off normal, hover, pressed, disabled; on normal, hover, pressed).
    SaveBmp(dir + "/WndTabCtrl_BtnFull.bmp", States(22, 20, 7, [&](QPainter& p, QRect r, int state) {
        const bool on = state >= 4;
        p.setPen(Qt::NoPen);
        p.setBrush(state == 3 ? QColor(0xDD, 0xE2, 0xE8) : (state % 4 == 1 || state == 5) ? blue.lighter(125) : blue);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
        p.setPen(QPen(QColor(Qt::white), 1.5));
        const QRect box = r.adjusted(6, 5, -6, -5);
        if (on)
            p.drawRect(box.adjusted(2, 2, -2, -2));
        else
            p.drawRect(box);
    }));
    SaveBmp(dir + "/WndTabCtrl_BtnRefresh.bmp", States(22, 20, 4, [&](QPainter& p, QRect r, int state) {
        p.setPen(Qt::NoPen);
        p.setBrush(state == 3 ? QColor(0xDD, 0xE2, 0xE8) : state == 1 ? blue.lighter(125) : blue);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
        p.setPen(QPen(QColor(Qt::white), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(r.adjusted(6, 5, -6, -5), 30 * 16, 300 * 16);
    }));
}
