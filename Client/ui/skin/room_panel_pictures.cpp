// The room's caption bars and small panels: the caption bar with its title
// and jackpot plates, caption buttons, online switch, settings, network and
// treasure-box pictures, the counter's digit strip and the logo; the
// new-style caption bar; the fans bar's tabs and strip; the about-me toggle.
#include "picture_kit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// Read by Save and SavePng; RoomPanelPictures sets it before any picture is painted.
QString g_out;

// Writes a 24-bit BMP, which holds no alpha; a failure is reported on stderr and the remaining
// pictures still follow.
void Save(const QString& name, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(g_out + "/" + name, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

// Keeps the alpha channel, which the digit strip and the logo need.
void SavePng(const QString& name, const QImage& image)
{
    if (!image.save(g_out + "/" + name, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
}

QFont Font(int pixels, bool bold, bool smooth = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    if (!smooth)
        f.setStyleStrategy(QFont::NoAntialias); // no fringe against the key colour
    return f;
}

QImage Gradient(int w, int h, QColor top, QColor bottom)
{
    // The key colour from Make is covered completely. As the colour changes only from top to
    // bottom, the picture can be repeated sideways without a seam.
    QImage img = Make(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    return img;
}

// A plate wider than its two caps: a rounded face on the key colour, the
// same in every column between the rounded ends.
QImage Plate(int w, int h, QColor top, QColor bottom, QColor edge, const std::function<void(QPainter&)>& extra)
{
    QImage img = Make(w, h);
    QPainter p(&img);
    // Smoothed edges would blend with the key colour and leave a magenta fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    // One less each way than the picture, because the outline takes one pixel more at the right
    // and bottom.
    path.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 6, 6);
    p.fillPath(path, g);
    p.setPen(edge);
    p.drawPath(path);
    // Runs last, on top of the finished face; an empty function leaves the plate bare.
    if (extra)
        extra(p);
    return img;
}

// Caption buttons: normal, hover, pressed, disabled; a glyph on the key colour.
QImage CaptionButton(int w, int h, QColor hot, const std::function<void(QPainter&, QRectF)>& glyph)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 1 ? hot : hot.darker(125));
            p.drawRect(r);
        }
        // The plate above switches the pen off, so it is set in each row before the glyph draws.
        p.setPen(QPen(state == 3 ? QColor(0xB8, 0xC8, 0xD8) : QColor(Qt::white), 2, Qt::SolidLine, Qt::SquareCap));
        p.setBrush(Qt::NoBrush);
        // A 9 by 9 box around the row's middle pixel: in the first row of a 30 by 24 button the
        // middle is (14, 11) and the box starts at (10, 7).
        glyph(p, QRectF(r.center().x() - 4, r.center().y() - 4, 9, 9));
    });
}

void CaptionButtons(const QString& prefix, int w, int h)
{
    const QColor hot(0x6C, 0xB2, 0xF0), red(0xE0, 0x4A, 0x3C);
    Save(prefix + "close.bmp", CaptionButton(w, h, red, [](QPainter& p, QRectF b) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    }));
    Save(prefix + "max.bmp", CaptionButton(w, h, hot, [](QPainter& p, QRectF b) { p.drawRect(b); }));
    Save(prefix + "store.bmp", CaptionButton(w, h, hot, [](QPainter& p, QRectF b) {
        // A 6 by 6 window in front; the thin lines after it are the top and right edges of one
        // behind, offset by 3.
        p.drawRect(b.adjusted(0, 3, -3, 0));
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(b.left() + 3, b.top()), QPointF(b.right(), b.top()));
        p.drawLine(QPointF(b.right(), b.top()), QPointF(b.right(), b.bottom() - 3));
    }));
    Save(prefix + "min.bmp", CaptionButton(w, h, hot, [](QPainter& p, QRectF b) {
        p.drawLine(QPointF(b.left(), b.bottom()), QPointF(b.right(), b.bottom()));
    }));
}

// The online switch: online and invisible, each normal then pressed.
QImage StatusSwitch(int w, int h, QColor text)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        const bool invisible = state >= 2, pressed = state % 2 == 1;
        p.setRenderHint(QPainter::Antialiasing, false);
        if (pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xFF, 0xFF, 70));
            p.drawRoundedRect(r.adjusted(0, 1, -1, -1), 3, 3);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(invisible ? QColor(0x9A, 0xA4, 0xAE) : QColor(0x3C, 0xC8, 0x5A));
        // The dot covers 6 to 15 from the left, and the text starts at 20.
        p.drawEllipse(QRect(r.left() + 6, r.center().y() - 4, 9, 9));
        p.setPen(text);
        p.setFont(Font(12, false));
        p.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   invisible ? QStringLiteral("隐身 ▾") : QStringLiteral("在线 ▾"));
    });
}

// Small state pictures: a glyph on a soft plate while pointed at.
QImage IconButton(int w, int h, QColor ink, const std::function<void(QPainter&, QRect, QColor)>& glyph)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 1 ? QColor(0x7F, 0xBD, 0xF3) : QColor(0x4C, 0x93, 0xD8));
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        }
        // The colour is handed over rather than set, so a glyph fills with it directly or makes
        // its own pen and brush; the painter may still hold those of the plate or an earlier row.
        glyph(p, r, state == 3 ? QColor(0xB8, 0xC8, 0xD8) : ink);
    });
}

void CaptionBar()
{
    // All three parts take the same colours and height, so the gradient meets without a step where
    // they join.
    const QColor top(0x4A, 0x9B, 0xE8), bottom(0x2B, 0x77, 0xCC);
    Save("topleft.bmp", Gradient(8, 42, top, bottom));
    Save("topmid.bmp", Gradient(4, 42, top, bottom));
    Save("topright.bmp", Gradient(8, 42, top, bottom));
    CaptionButtons("room", 30, 24);

    // The title plate: a quiet mark at its left (nothing there to click),
    // the title from 48, the follow link near its end.
    Save("roomname.bmp", Plate(300, 28, QColor(0xF4, 0xF9, 0xFF), QColor(0xD2, 0xE5, 0xF8), QColor(0x1F, 0x5E, 0xA8),
                               [](QPainter& p) {
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(QColor(0x9C, 0xC2, 0xEA));
                                   // Bars at 18, 25 and 32, each 4 wide, end at 36, well before
                                   // the title's 48.
                                   for (int i = 0; i < 3; ++i)
                                       p.drawRoundedRect(QRect(18 + i * 7, 9, 4, 11), 2, 2);
                               }));

    // The jackpot plate: "奖池" and the counter's window in the left cap, a
    // band for the ticker from the middle on.
    Save("roomfight.bmp", Plate(330, 30, QColor(0xFF, 0xE6, 0x9A), QColor(0xEE, 0xB0, 0x3A), QColor(0xB5, 0x7A, 0x12),
                                [](QPainter& p) {
                                    p.setPen(QColor(0xA0, 0x20, 0x0A));
                                    p.setFont(Font(13, true));
                                    p.drawText(QRect(6, 0, 44, 30), Qt::AlignCenter, QStringLiteral("奖池"));
                                    p.setPen(QColor(0x7A, 0x52, 0x0C));
                                    p.setBrush(QColor(0x22, 0x27, 0x33));
                                    p.drawRect(QRect(48, 6, 102, 20));
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(QColor(0x34, 0x56, 0x8B));
                                    // 330 - 158 - 14 = 158 wide, so the band ends at 316, short of
                                    // the right cap.
                                    p.drawRoundedRect(QRect(158, 6, 330 - 158 - 14, 20), 3, 3);
                                    p.drawRect(QRect(158, 6, 20, 20)); // square where the band is tiled
                                }));

    // The personal-settings icon: a small person.
    QImage menu = Make(16, 14);
    {
        QPainter p(&menu);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x5E, 0xA8));
        p.drawEllipse(QRect(5, 0, 6, 6));
        p.drawRoundedRect(QRect(2, 7, 12, 7), 3, 3);
    }
    Save("mainmenu.bmp", menu);
    Save("userstatus.bmp", StatusSwitch(67, 19, QColor(Qt::white)));

    // The treasure box: a pale plate the count is written on, its lid line.
    QImage box = Make(30, 22);
    {
        QPainter p(&box);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0xB5, 0x7A, 0x12));
        p.setBrush(QColor(0xFF, 0xF6, 0xDA));
        // With its outline the plate covers columns 0 to 29 and rows 2 to 21, just up to the edges
        // of the 30 by 22 picture.
        p.drawRoundedRect(QRect(0, 2, 29, 19), 4, 4);
        p.setPen(QColor(0xE0, 0xA8, 0x38));
        p.drawLine(2, 6, 27, 6);
    }
    Save("head_optimes.bmp", box);

    // Ten frames of signal bars, 20 pixels each: 0-4 from good to poor, 5-9
    // the same for the second network area.
    QImage net = Make(200, 15);
    {
        QPainter p(&net);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int f = 0; f < 10; ++f) {
            // Frame 0 lights four bars, frame 3 one, frame 4 none; frame 7 gives 4 - 7 % 5 = 2.
            const int level = 4 - f % 5; // bars lit
            const QColor on = f % 5 <= 1 ? QColor(0x3C, 0xD2, 0x5A) : f % 5 <= 3 ? QColor(0xF2, 0xB8, 0x22)
                                                                               : QColor(0xE0, 0x4A, 0x3C);
            for (int b = 0; b < 4; ++b) {
                const int h = 3 + b * 3;
                // Bars are 3, 6, 9 and 12 high and stand on a common foot at 14. The last starts
                // at 3 + 3 * 4 = 15 and ends at 18, inside the 20-pixel frame.
                p.fillRect(QRect(f * 20 + 3 + b * 4, 14 - h, 3, h), b < level ? on : QColor(0xB8, 0xD0, 0xEA));
            }
            // A white dot in the corner tells the second area's frames from the first's.
            if (f >= 5)
                p.fillRect(QRect(f * 20 + 1, 1, 2, 2), QColor(Qt::white));
        }
    }
    Save("head_netrate.bmp", net);

    const QColor ink(0x1F, 0x5E, 0xA8);
    Save("roommenu.bmp", IconButton(18, 18, ink, [](QPainter& p, QRect r, QColor c) {
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRect(r.left() + 4, r.top() + 5 + i * 4, 10, 2), c);
    }));
    // The room menu button beside the title and the user-information refresh.
    Save("head_Menu.bmp", IconButton(18, 18, ink, [](QPainter& p, QRect r, QColor c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const QPointF arrow[3] = {{r.left() + 5.0, r.top() + 7.0}, {r.left() + 13.0, r.top() + 7.0},
                                  {r.left() + 9.0, r.top() + 12.0}};
        p.drawPolygon(arrow, 3);
    }));
    Save("head_OnePiece.bmp", IconButton(20, 18, QColor(0xA0, 0x20, 0x0A), [](QPainter& p, QRect r, QColor c) {
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        // Runs anticlockwise from 40 to 320 degrees, leaving a gap of 80 on the right; the
        // triangle below sits at the upper end and makes the arc a circular arrow.
        p.drawArc(QRect(r.left() + 4, r.top() + 3, 12, 12), 40 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const QPointF tip[3] = {{r.left() + 13.0, r.top() + 1.0}, {r.left() + 17.0, r.top() + 6.0},
                                {r.left() + 11.0, r.top() + 7.0}};
        p.drawPolygon(tip, 3);
    }));

    // The counter's digit strip: 9 at the top down to 0, 18 rows a digit.
    QImage digits(11, 180, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the cells do not cover all of it, so it is cleared
    // first.
    digits.fill(Qt::transparent);
    {
        QPainter p(&digits);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(Font(15, true, true));
        for (int d = 0; d < 10; ++d) {
            // Digit d sits (9 - d) * 18 down: 9 at 0, 0 at 162.
            const QRect cell(0, (9 - d) * 18, 11, 18);
            // Leaves one clear line above and below each plate and one column at its right, so
            // neighbouring digits stay apart.
            p.fillRect(cell.adjusted(0, 1, -1, -1), QColor(0x2E, 0x34, 0x44));
            p.setPen(QColor(0xFF, 0xD8, 0x4A));
            p.drawText(cell.adjusted(0, 0, -1, 0), Qt::AlignCenter, QString::number(d));
        }
    }
    SavePng("numb.png", digits);

    // The community's logo of the new caption bar: a play mark in a ring.
    QImage logo(36, 36, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient g(0, 0, 36, 36);
        g.setColorAt(0, QColor(0xFF, 0x7A, 0xB8));
        g.setColorAt(1, QColor(0xC0, 0x2A, 0x86));
        p.setPen(QPen(QColor(Qt::white), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, 32, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Qt::white));
        // The corners average to (18, 18), so the mark looks centred in the ring.
        const QPointF play[3] = {{14, 10}, {26, 18}, {14, 26}};
        p.drawPolygon(play, 3);
    }
    SavePng("logo.png", logo);
}

void NewCaptionBar()
{
    const QColor top(0x5C, 0x34, 0x6C), bottom(0x3A, 0x1E, 0x48);
    Save("newtopleft.bmp", Gradient(8, 46, top, bottom));
    Save("newtopmid.bmp", Gradient(4, 46, top, bottom));
    Save("newtopright.bmp", Gradient(8, 46, top, bottom));
    CaptionButtons("newroom", 30, 24);
    Save("newuserstatus.bmp", StatusSwitch(60, 24, QColor(Qt::white)));
    const QColor ink(Qt::white);
    Save("roomsetting.bmp", States(64, 24, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        // The plate is painted in every row; the disabled one keeps the normal face and only dims
        // its text.
        p.setBrush(state == 1 ? QColor(0x9A, 0x5C, 0xB0) : state == 2 ? QColor(0x5A, 0x2E, 0x6C)
                                                                       : QColor(0x7A, 0x44, 0x8E));
        p.drawRoundedRect(r.adjusted(0, 1, -1, -2), 4, 4);
        p.setPen(state == 3 ? QColor(0xB8, 0xA8, 0xC0) : ink);
        p.setFont(Font(12, false));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("房间菜单"));
    }));
    Save("mainsetting.bmp", States(24, 24, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 1 ? QColor(0x9A, 0x5C, 0xB0) : QColor(0x5A, 0x2E, 0x6C));
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
        }
        p.setPen(QPen(state == 3 ? QColor(0xB8, 0xA8, 0xC0) : ink, 2));
        p.setBrush(Qt::NoBrush);
        const QPoint c = r.center();
        p.drawEllipse(QRect(c.x() - 4, c.y() - 4, 9, 9));
        for (int i = 0; i < 4; ++i) {
            // Gives the four teeth their directions: i = 0 up (0, -7), 1 right (7, 0), 2 down (0,
            // 7), 3 left (-7, 0).
            const int dx = i % 2 == 0 ? 0 : 7 * (i == 1 ? 1 : -1), dy = i % 2 == 1 ? 0 : 7 * (i == 0 ? -1 : 1);
            // Each tooth starts at 7 * 6 / 7 = 6 and ends at 7 from the centre, just outside the
            // ring. Multiplying first matters: 6 / 7 alone is 0.
            p.drawLine(c.x() + dx * 6 / 7, c.y() + dy * 6 / 7, c.x() + dx, c.y() + dy);
        }
    }));
}

void FansBar()
{
    // Tabs: normal, hover, pressed, disabled; the pressed one is the page shown.
    Save("FansBarBtn.bmp", States(67, 23, 4, [](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // The pressed tab is the page's own: pale, its caption in the tabs' magenta.
        const QColor face = state == 2 ? QColor(0xFF, 0xF4, 0xFB) : state == 1 ? QColor(0xB0, 0x5A, 0xC8)
                          : state == 3 ? QColor(0xC8, 0xC0, 0xCC) : QColor(0x8E, 0x48, 0xA6);
        QPainterPath tab;
        // The path ends 5 below the row, more than the corner radius of 4, so the rounded lower
        // corners lie outside the row and the sides run straight to its bottom.
        tab.addRoundedRect(QRectF(r.left(), r.top() + 1, r.width() - 1, r.height() + 4), 4, 4);
        // Cuts off that overhang, which would otherwise be painted into the next tab's rounded
        // corners.
        p.setClipRect(r);
        p.fillPath(tab, face);
        p.setPen(face.darker(130));
        p.drawPath(tab);
        // The painter goes on to the next row, so the clip is not left on it.
        p.setClipping(false);
    }));
    Save("FansBarBk.bmp", Gradient(90, 26, QColor(0x6A, 0x3A, 0x7C), QColor(0x4A, 0x26, 0x5A)));
}

void AboutMe()
{
    // Off normal/hover/pressed, on normal/hover/pressed, disabled.
    Save("aboutme.bmp", States(87, 22, 7, [](QPainter& p, QRect r, int row) {
        const bool on = row >= 3 && row <= 5;
        // Folds the seven rows into three looks: row 4 becomes on with state 1, row 6 the plain
        // state 0.
        const int state = row == 6 ? 0 : on ? row - 3 : row;
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor base = row == 6 ? QColor(0xE2, 0xE6, 0xEA) : on ? QColor(0xD3, 0x50, 0x9C)
                                                                   : QColor(0xF0, 0xF8, 0xFF);
        // The disabled row keeps the blue border of the off rows; only its face and text are grey.
        p.setPen(on ? base.darker(125) : QColor(0x3D, 0x8B, 0xD9));
        p.setBrush(state == 1 ? base.lighter(108) : state == 2 ? base.darker(110) : base);
        p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        p.setPen(on ? QColor(Qt::white) : row == 6 ? QColor(0xA0, 0xA8, 0xB0) : QColor(0x3D, 0x8B, 0xD9));
        p.setFont(Font(12, false));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("只看与我相关"));
    }));
}

} // namespace

void RoomPanelPictures(const QString& dir)
{
    // Must come first, as every painter below saves into this folder.
    g_out = dir;
    CaptionBar();
    NewCaptionBar();
    FansBar();
    AboutMe();
}
