// The big-screen room's widgets around the host screen: the golden-egg and
// treasure buttons, follow and star-grab buttons, the host-level badge, the
// counter's plate and digits, the count-down bar, the on-air clock's plate,
// the window's frame pieces and the stage behind the host screen.
#include "picture_kit.h"

#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

const QColor kPlum(0x8A, 0x3C, 0x96), kPink(0xE8, 0x6C, 0xC8), kGold(0xF0, 0xB8, 0x20);

// A round plate of a state row: normal, hover, pressed, disabled.
void Plate(QPainter& p, QRect r, int state, const QColor& face)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(state == 3 ? QColor(0xA0, 0xA0, 0xA0) : kPlum, 1));
    const QColor fill = state == 3 ? QColor(0xD8, 0xD8, 0xD8) : state == 1 ? face.lighter(115) : state == 2 ? face.darker(115) : face;
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(2, 2, -3, -3));
}

void Caption(QPainter& p, QRect r, const char* text, const QColor& color = QColor(Qt::white))
{
    QFont font("Sans");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r.adjusted(0, 28, 0, -4), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(text));
}

void Egg(QPainter& p, QRect r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(QRect(r.left() + 17, r.top() + 7, 16, 21));
    p.setBrush(QColor(0xFF, 0xF0, 0xB0));
    p.drawEllipse(QRect(r.left() + 21, r.top() + 10, 4, 6));
}

void Chest(QPainter& p, QRect r)
{
    p.setPen(QPen(QColor(0x70, 0x40, 0x10), 1));
    p.setBrush(QColor(0xC0, 0x78, 0x28));
    p.drawRect(QRect(r.left() + 13, r.top() + 13, 24, 14));
    p.setBrush(QColor(0xD8, 0x90, 0x38));
    p.drawRect(QRect(r.left() + 13, r.top() + 8, 24, 6));
    p.setBrush(kGold);
    p.drawRect(QRect(r.left() + 23, r.top() + 12, 4, 5));
}

void Heart(QPainter& p, QRect r, bool filled)
{
    QPainterPath heart;
    const double cx = r.left() + 25, top = r.top() + 10;
    heart.moveTo(cx, top + 5);
    heart.cubicTo(cx - 2, top - 3, cx - 12, top - 1, cx - 10, top + 7);
    heart.cubicTo(cx - 8, top + 12, cx - 2, top + 15, cx, top + 18);
    heart.cubicTo(cx + 2, top + 15, cx + 8, top + 12, cx + 10, top + 7);
    heart.cubicTo(cx + 12, top - 1, cx + 2, top - 3, cx, top + 5);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(Qt::white), 1.5));
    p.setBrush(filled ? QColor(0xF0, 0x30, 0x50) : Qt::NoBrush);
    p.drawPath(heart);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void Star(QPainter& p, QRect r)
{
    QPainterPath star;
    const double cx = r.left() + 25, cy = r.top() + 18;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 4.5 : 10.0, angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF at(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        i ? star.lineTo(at) : star.moveTo(at);
    }
    star.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.fillPath(star, kGold);
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

// The frame: thin sides, a body stretched over the window, a bottom edge
// with rounded corners.
void FramePieces(const QString& dir)
{
    const QColor border(0x7A, 0x3E, 0x8C), light(0xF6, 0xE6, 0xF8), deep(0xD9, 0xE9, 0xFB);
    QImage side = Make(3, 64, light);
    {
        QPainter p(&side);
        p.fillRect(QRect(0, 0, 1, 64), border);
        p.fillRect(QRect(1, 0, 1, 64), QColor(0xC9, 0xA4, 0xD4));
    }
    SaveBmp(dir + "/HostScreen_bk_left.bmp", side);
    SaveBmp(dir + "/HostScreen_bk_right.bmp", side.mirrored(true, false));
    QImage body(16, 256, QImage::Format_RGB32);
    {
        QPainter p(&body);
        QLinearGradient g(0, 0, 0, 256);
        g.setColorAt(0, light);
        g.setColorAt(1, deep);
        p.fillRect(body.rect(), g);
    }
    SaveBmp(dir + "/HostScreen_bk_mid.bmp", body);
    SaveBmp(dir + "/HostScreen_bk.bmp", body.scaled(64, 64));
    QImage corner = Make(6, 6, deep);
    {
        QPainter p(&corner);
        p.setPen(border);
        p.drawLine(0, 0, 0, 4);
        p.drawLine(1, 5, 5, 5);
        p.drawPoint(1, 4);
    }
    SaveBmp(dir + "/HostScreen_bk_bottom_left.bmp", corner);
    SaveBmp(dir + "/HostScreen_bk_bottom_right.bmp", corner.mirrored(true, false));
    QImage edge = Make(8, 5, deep);
    {
        QPainter p(&edge);
        p.fillRect(QRect(0, 4, 8, 1), border);
    }
    SaveBmp(dir + "/HostScreen_bk_bottom_mid.bmp", edge);
}

// The stage behind the host screen: a curtain of plum fading to the floor,
// two soft spotlights from above.
void HostStage(const QString& dir)
{
    QImage stage(760, 349, QImage::Format_RGB32);
    QPainter p(&stage);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient curtain(0, 0, 0, 349);
    curtain.setColorAt(0, QColor(0x3A, 0x12, 0x4A));
    curtain.setColorAt(0.75, QColor(0x6E, 0x2A, 0x7E));
    curtain.setColorAt(1, QColor(0xB0, 0x6A, 0xC0));
    p.fillRect(stage.rect(), curtain);
    for (int x = 0; x < 760; x += 38)
        p.fillRect(QRect(x, 0, 2, 300), QColor(0, 0, 0, 40));
    for (double cx : {190.0, 570.0}) {
        QPainterPath beam;
        beam.moveTo(cx - 18, 0);
        beam.lineTo(cx + 18, 0);
        beam.lineTo(cx + 120, 349);
        beam.lineTo(cx - 120, 349);
        beam.closeSubpath();
        QLinearGradient light(0, 0, 0, 349);
        light.setColorAt(0, QColor(255, 236, 250, 90));
        light.setColorAt(1, QColor(255, 236, 250, 10));
        p.fillPath(beam, light);
    }
    QRadialGradient floor(380, 349, 380, 380, 349);
    floor.setColorAt(0, QColor(255, 210, 240, 110));
    floor.setColorAt(1, QColor(255, 210, 240, 0));
    p.fillRect(QRect(0, 260, 760, 89), floor);
    p.end();
    if (!stage.save(dir + "/HostScreen_bk.jpg", "JPG", 90))
        std::fprintf(stderr, "cannot write HostScreen_bk.jpg\n");
}

// Ten gold digits stacked 12 pixels apart for the rolling counter.
void CounterDigits(const QString& dir)
{
    QImage digits(7, 120, QImage::Format_ARGB32);
    digits.fill(Qt::transparent);
    QPainter p(&digits);
    QFont font("Sans");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xD7, 0x40));
    for (int i = 0; i < 10; ++i)
        p.drawText(QRect(0, 12 * i, 7, 12), Qt::AlignCenter, QString::number(i));
    p.end();
    if (!digits.save(dir + "/Number.png", "PNG"))
        std::fprintf(stderr, "cannot write Number.png\n");
}

// The count-down bar to the next free gift: the empty track, the full one.
void CountdownBars(const QString& dir)
{
    for (bool full : {false, true}) {
        QImage bar(71, 16, QImage::Format_ARGB32);
        bar.fill(Qt::transparent);
        QPainter p(&bar);
        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, full ? QColor(0xF4, 0x8C, 0xD8) : QColor(0x9A, 0x4C, 0xA6));
        g.setColorAt(1, full ? QColor(0xD0, 0x4C, 0xB0) : kPlum.darker(120));
        p.setPen(QPen(kPlum.darker(140), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 70, 15), 7, 7);
        p.end();
        if (!bar.save(dir + (full ? "/daojishi02.png" : "/daojishi01.png"), "PNG"))
            std::fprintf(stderr, "cannot write the count-down bar\n");
    }
}

// The free-gift badge's heart, which the badge cuts out by a key colour:
// edge pixels are whole or gone.
void BadgeHeart(const QString& dir)
{
    QImage heart(26, 26, QImage::Format_ARGB32);
    heart.fill(Qt::transparent);
    {
        QPainter p(&heart);
        QPainterPath path;
        path.moveTo(13, 7);
        path.cubicTo(10, 0, 0, 1, 1, 10);
        path.cubicTo(2, 16, 9, 20, 13, 25);
        path.cubicTo(17, 20, 24, 16, 25, 10);
        path.cubicTo(26, 1, 16, 0, 13, 7);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0xFF, 0xE8, 0xF0), 1.5));
        p.setBrush(QColor(0xE8, 0x20, 0x48));
        p.drawPath(path);
    }
    for (int y = 0; y < heart.height(); ++y)
        for (int x = 0; x < heart.width(); ++x) {
            const QRgb c = heart.pixel(x, y);
            heart.setPixel(x, y, qAlpha(c) >= 128 ? (c | 0xFF000000u) : 0u);
        }
    if (!heart.save(dir + "/heart.png", "PNG"))
        std::fprintf(stderr, "cannot write heart.png\n");
}

void BigScreenPictures(const QString& dir)
{
    FramePieces(dir);
    BadgeHeart(dir);
    HostStage(dir);
    CounterDigits(dir);
    CountdownBars(dir);
    // The egg and treasure buttons stand on the stage, right of the host
    // screen, whose middle the stage's middle is: their corners are the
    // stage's there.
    const QImage stage(dir + "/HostScreen_bk.jpg");
    const auto onStage = [&stage](QPainter& p, QRect r, int top) {
        p.drawImage(r, stage, QRect(611, top, r.width(), r.height()));
    };
    SaveBmp(dir + "/GlodenEgg.bmp", States(50, 50, 4, [&](QPainter& p, QRect r, int state) {
        onStage(p, r, 196);
        Plate(p, r, state, kPink);
        Egg(p, r);
        Caption(p, r, "砸金蛋");
    }));
    // The treasure button paints its face opaque.
    SaveBmp(dir + "/Treasure.bmp", States(50, 50, 4, [&](QPainter& p, QRect r, int state) {
        onStage(p, r, 250);
        Plate(p, r, state, kPink);
        Chest(p, r);
        Caption(p, r.adjusted(0, 0, -16, 0), "宝箱");
        // The button writes the box count on this spot.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x20, 0x40));
        p.drawEllipse(QRect(r.left() + 31, r.top() + 32, 17, 17));
    }));
    // Not followed, with the pointer over it, followed, followed with the pointer.
    SaveBmp(dir + "/Attention.bmp", States(50, 50, 4, [](QPainter& p, QRect r, int state) {
        Plate(p, r, state % 2, state >= 2 ? kPlum.lighter(130) : kPink);
        Heart(p, r, state >= 2);
        Caption(p, r, state >= 2 ? "已关注" : "关注");
    }));
    // Normal, hover, pressed.
    SaveBmp(dir + "/Star_Competition.bmp", States(50, 50, 3, [](QPainter& p, QRect r, int state) {
        Plate(p, r, state, kPink);
        Star(p, r);
        Caption(p, r, "抢星");
    }));
    // The empty badge over the full one; the room fills it from the bottom.
    SaveBmp(dir + "/LevelUp.bmp", States(50, 50, 2, [](QPainter& p, QRect r, int state) {
        p.setPen(QPen(kPlum, 1));
        p.setBrush(state ? QColor(0xFF, 0xD8, 0x70) : QColor(0xFB, 0xEE, 0xFA));
        p.drawRoundedRect(r.adjusted(2, 2, -3, -3), 8, 8);
    }));
    QImage counter = Make(71, 16, QColor(0x30, 0x18, 0x38));
    {
        QPainter p(&counter);
        p.setPen(QPen(kPink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, 70, 15));
        for (int i = 0; i < 9; ++i)
            p.fillRect(QRect(4 + 7 * i, 2, 6, 12), QColor(0x48, 0x28, 0x50));
    }
    SaveBmp(dir + "/TreasureNum.bmp", counter);
    QImage anchor = Make(70, 16, QColor(0xFB, 0xEE, 0xFA));
    {
        QPainter p(&anchor);
        p.setPen(QPen(kPink, 1));
        p.drawRoundedRect(QRect(0, 0, 69, 15), 6, 6);
    }
    SaveBmp(dir + "/AnchorName.bmp", anchor);
}
