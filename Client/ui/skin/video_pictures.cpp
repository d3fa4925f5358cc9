// The video bars' pictures: the empty seat's logo, the small menu button,
// the 24 rank flags, the network delay rows and the game screen's bars.
#include "picture_kit.h"

#include <QDir>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A video camera in a soft ring, on the key colour.
QImage SeatLogo(QColor body, QColor ring)
{
    QImage image = Make(96, 72);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ring, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(14, 2, 68, 68));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRect(26, 24, 30, 24), 4, 4);
    QPainterPath lens;
    lens.moveTo(56, 32);
    lens.lineTo(70, 24);
    lens.lineTo(70, 48);
    lens.lineTo(56, 40);
    lens.closeSubpath();
    p.fillPath(lens, body);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawEllipse(QRect(32, 30, 10, 10));
    return image;
}

} // namespace

void VideoPictures(const QString& dir)
{
    const QColor blue(0x2B, 0x77, 0xCC), pale(0xBF, 0xD9, 0xF2);
    // Normal, hover, pressed, disabled: a rounded plate with three dots.
    SaveBmp(dir + "/mini_func_btn.bmp", States(30, 23, 4, [&](QPainter& p, QRect r, int state) {
        const QColor face = state == 3 ? QColor(0xE2, 0xE6, 0xEA) : state == 2 ? blue.darker(115) : state == 1 ? blue.lighter(120) : blue;
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(r.adjusted(2, 3, -2, -3), 4, 4);
        p.setBrush(state == 3 ? QColor(0xA0, 0xA8, 0xB0) : QColor(Qt::white));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRect(r.left() + 9 + i * 5, r.center().y() - 1, 3, 3));
    }));

    // 24 flags side by side, 16 pixels each: hues around the wheel, with
    // the area manager (10), member (20), guest (21) and patrol (22) flags
    // told apart by their marks.
    QImage flags = Make(24 * 16, 16);
    {
        QPainter p(&flags);
        for (int i = 0; i < 24; ++i) {
            const QRect cell(i * 16, 0, 16, 16);
            const QColor colour = i == 20 ? QColor(0x3C, 0x9A, 0x5A)
                                : i == 21 ? QColor(0x9A, 0xA4, 0xAE)
                                : i == 22 ? QColor(0x1F, 0x4E, 0x9C)
                                : i == 10 ? QColor(0xD9, 0x8C, 0x1A)
                                          : QColor::fromHsv((i * 15) % 360, 170, 210);
            p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
            p.drawLine(cell.left() + 3, cell.top() + 2, cell.left() + 3, cell.bottom() - 1);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(QRect(cell.left() + 4, cell.top() + 2, 10, 7));
            p.setBrush(QColor(Qt::white));
            if (i == 22 || i == 10)
                p.drawRect(QRect(cell.left() + 8, cell.top() + 4, 3, 3));
        }
    }
    SaveBmp(dir + "/room_user_flag.bmp", flags);

    // Five rows of rising delay: green bars shrinking to one red bar.
    SaveBmp(dir + "/net_delay.bmp", States(19, 16, 5, [&](QPainter& p, QRect r, int level) {
        const QColor colours[] = {QColor(0x2E, 0xB8, 0x4B), QColor(0x7C, 0xC2, 0x2E), QColor(0xE0, 0xB0, 0x1E),
                                  QColor(0xE8, 0x78, 0x1E), QColor(0xD8, 0x2C, 0x20)};
        const int lit = 5 - level;
        p.setPen(Qt::NoPen);
        for (int bar = 0; bar < 5; ++bar) {
            const int height = 3 + bar * 3;
            p.setBrush(bar < lit ? colours[level] : QColor(0xC8, 0xCC, 0xD0));
            p.drawRect(QRect(r.left() + 1 + bar * 4, r.bottom() - height, 3, height));
        }
    }));

    // The game screen's bars: the host bar's strip and buttons, and the
    // floating video's back, big and small buttons over a nine-part frame.
    const QColor deep(0x1E, 0x3F, 0x73), light(0xE8, 0xF0, 0xFA);
    SaveBmp(dir + "/mini_func_new_btn.bmp", States(30, 23, 4, [&](QPainter& p, QRect r, int state) {
        const QColor face = state == 3 ? QColor(0xE2, 0xE6, 0xEA) : state == 2 ? deep.darker(115) : state == 1 ? deep.lighter(130) : deep;
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(r.adjusted(6, 2, -6, -2));
        p.setBrush(state == 3 ? QColor(0xA0, 0xA8, 0xB0) : QColor(Qt::white));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRect(r.left() + 10 + i * 4, r.center().y() - 1, 2, 2));
    }));
    {
        QImage strip(8, 29, QImage::Format_RGB32);
        QPainter p(&strip);
        QLinearGradient g(0, 0, 0, 29);
        g.setColorAt(0, light);
        g.setColorAt(1, QColor(0xC4, 0xD6, 0xEE));
        p.fillRect(strip.rect(), g);
        p.fillRect(QRect(0, 0, 8, 1), QColor(0x9C, 0xB6, 0xDA));
        p.end();
        SaveBmp(dir + "/Gameavbar_bottom.bmp", strip);
    }
    auto labelled = [&](int w, int h, const QString& text) {
        return States(w, h, 4, [&, text](QPainter& p, QRect r, int state) {
            const QColor face = state == 3 ? QColor(0xD8, 0xDC, 0xE0) : state == 2 ? blue.darker(120) : state == 1 ? blue.lighter(115) : blue;
            p.setPen(Qt::NoPen);
            p.setBrush(face);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
            p.setPen(state == 3 ? QColor(0x90, 0x98, 0xA0) : QColor(Qt::white));
            QFont font = p.font();
            font.setPixelSize(12);
            p.setFont(font);
            p.drawText(r, Qt::AlignCenter, text);
        });
    };
    SaveBmp(dir + "/GameAvbar_btn_game.bmp", labelled(52, 21, QString::fromUtf8("游戏")));
    SaveBmp(dir + "/PopGameBackRoom.bmp", labelled(64, 19, QString::fromUtf8("返回房间")));
    // Normal, hover, pressed (the chosen view), disabled.
    auto square = [&](bool big) {
        return States(23, 23, 4, [&, big](QPainter& p, QRect r, int state) {
            const QColor face = state == 3 ? QColor(0xD8, 0xDC, 0xE0) : state == 2 ? deep : (state == 1 ? blue.lighter(115) : blue);
            // Drawn opaque: no key colour at the edges.
            p.fillRect(r, face);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(0xF4, 0xF8, 0xFD));
            p.setPen(QPen(QColor(Qt::white), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(big ? r.adjusted(5, 5, -6, -6) : r.adjusted(8, 8, -9, -9));
        });
    };
    SaveBmp(dir + "/PopGameavbar_btn_big.bmp", square(true));
    SaveBmp(dir + "/PopGameavbar_btn_small.bmp", square(false));
    {
        QImage frame = Make(30, 30, QColor(0xF4, 0xF8, 0xFD));
        QPainter p(&frame);
        p.setPen(QPen(QColor(0x5E, 0x8C, 0xC8), 1));
        p.drawRect(QRect(0, 0, 29, 29));
        p.setPen(QPen(QColor(0xC4, 0xD6, 0xEE), 1));
        p.drawRect(QRect(1, 1, 27, 27));
        p.end();
        SaveBmp(dir + "/PopGameavbar_bk.bmp", frame);
    }
    {
        // The standard room's host bars: nine cells of the bars' own pale
        // blue, a lighter top row; the name label takes its band from it too.
        QImage cells = Make(24, 24, QColor(0xD7, 0xE9, 0xF3));
        QPainter p(&cells);
        p.setPen(QColor(0xE6, 0xF1, 0xF8));
        p.drawLine(0, 0, 23, 0);
        p.end();
        SaveBmp(dir + "/HostAvBar_bk.bmp", cells);
    }

    const QString chat = dir + "/../../../Sorvane/ChatBmp";
    QDir().mkpath(chat);
    SaveBmp(chat + "/FerrowLogo.bmp", SeatLogo(blue, pale));
    SaveBmp(chat + "/Qzlogo.bmp", SeatLogo(blue, pale));
    SaveBmp(chat + "/Qzhost.bmp", SeatLogo(QColor(0xC0, 0x3A, 0x2E), QColor(0xF2, 0xC4, 0xBF)));
    SaveBmp(chat + "/prichatlogo.bmp", SeatLogo(QColor(0x8A, 0x4F, 0xC8), QColor(0xDD, 0xC8, 0xF2)));
}
