// The top-screen and game-screen rooms' pictures: the band along the top of
// the top-screen video strip, its host bars' cells, and the game banner
// behind the game screen's host bar with its hovered look.
#include "picture_kit.h"

#include <QFont>
#include <QLinearGradient>
#include <QString>

#include <cstdio>

namespace {

void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A wide picture of a game hall: a gradient sky, rows of coloured balloons
// and the invitation in the middle; the hovered one a little brighter.
QImage GameBanner(bool hovered)
{
    const int w = 920, h = 274;
    QImage image = Make(w, h, QColor(0x3A, 0x2C, 0x7A));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, hovered ? QColor(0x5E, 0x4C, 0xC8) : QColor(0x4A, 0x3A, 0xA8));
    sky.setColorAt(1, hovered ? QColor(0xF0, 0x8A, 0x5C) : QColor(0xD8, 0x6C, 0x48));
    p.fillRect(QRect(0, 0, w, h), sky);
    const QColor balloons[] = {QColor(0xF2, 0x4B, 0x5B), QColor(0xFF, 0xC8, 0x3C), QColor(0x4C, 0xC8, 0x7A),
                               QColor(0x3C, 0xA8, 0xF0), QColor(0xC0, 0x6C, 0xF0)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        const int x = 20 + i * 50 + (i % 2) * 12, y = 30 + (i * 37) % 140;
        p.setBrush(balloons[i % 5]);
        p.drawEllipse(QRect(x, y, 34, 42));
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 160), 1));
        p.drawLine(x + 17, y + 42, x + 17 + (i % 3) * 3, y + 70);
        p.setPen(Qt::NoPen);
    }
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(QRect(w / 2 - 230, 196, 460, 60), 14, 14);
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(hovered ? QColor(0xFF, 0xF4, 0x9A) : QColor(Qt::white));
    p.drawText(QRect(w / 2 - 230, 196, 460, 60), Qt::AlignCenter, QStringLiteral("精彩游戏 点击进入"));
    return image;
}

} // namespace

void ScreenRoomPictures(const QString& dir)
{
    {
        // The strip's band: a soft blue that fades down its 220 rows.
        QImage band = Make(48, 220);
        QPainter p(&band);
        QLinearGradient fade(0, 0, 0, 220);
        fade.setColorAt(0, QColor(0x86, 0xBC, 0xEA));
        fade.setColorAt(1, QColor(0xDA, 0xEC, 0xFA));
        p.fillRect(QRect(0, 0, 48, 220), fade);
        p.end();
        SaveBmp(dir + "/BigScreen_bk.bmp", band);
    }
    {
        // The top-screen host bars' nine cells, a shade deeper than the standard room's.
        QImage cells = Make(24, 24, QColor(0xD2, 0xE6, 0xF6));
        QPainter p(&cells);
        p.setPen(QColor(0xE8, 0xF2, 0xFB));
        p.drawLine(0, 0, 23, 0);
        p.end();
        SaveBmp(dir + "/NewHostAvBar_bk.bmp", cells);
    }
    SaveBmp(dir + "/GameScreen_bk.bmp", GameBanner(false));
    SaveBmp(dir + "/GameScreen_bk1.bmp", GameBanner(true));
}
