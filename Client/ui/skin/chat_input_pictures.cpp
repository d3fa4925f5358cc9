// The chat input's pictures: the tool strips' icons, the stop-scrolling,
// legend, games and colour-bar buttons, and the new-style send buttons.
#include "picture_kit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// Paints the small button and icon bitmaps with QPainter and writes each one out as a BMP.
// ChatInputPictures calls one builder per picture, and each builder returns a finished QImage that
// goes straight to Save. Icon strips place 22-pixel cells side by side, while buttons give States
// a drawing function that receives a cell's rectangle and its row number. That row is the button's
// state: with four rows, 0 to 2 are normal, hover and pressed and 3 is disabled; with seven, rows
// 3 to 5 repeat the first three for the "on" look and 6 is disabled. The builders share only
// constants, so their order does not matter.
QFont IconFont(int pixels, bool bold)
{
    // Qt substitutes another family when this one is not installed, so the lettering in the files
    // depends on the fonts of the machine that runs this.
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias); // no fringe against the key colour
    return f;
}

void Save(const QImage& image, const QString& path)
{
    // RGB888 has no alpha channel, so the file holds plain colours only. A failed write is
    // reported on stderr and the remaining pictures are still attempted; the caller gets no
    // result.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The order here does not set any strip's layout; that comes from the list passed to IconStrip.
enum class Icon { Font, Face, Horn, Phrases, Clear, Notice, Block, Spare };

// One 22 x 22 icon in its cell, drawn without smoothing against the key.
void DrawIcon(QPainter& p, QRect r, Icon icon, QColor ink)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // QRect::center rounds down: a 22-pixel cell starting at 0 spans 0 to 21, so its centre is 10,
    // and the offsets below count from there.
    const QPoint c = r.center();
    switch (icon) {
    case Icon::Font:
        p.setPen(ink);
        p.setFont(IconFont(15, true));
        p.drawText(r.adjusted(0, -2, 0, 0), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(r.left() + 5, r.bottom() - 4, 12, 2, QColor(0xE0, 0x30, 0x30));
        break;
    case Icon::Face:
        p.setPen(QColor(0xC8, 0x8A, 0x10));
        p.setBrush(QColor(0xFF, 0xD4, 0x3B));
        p.drawEllipse(c, 8, 8);
        p.setBrush(QColor(0x40, 0x30, 0x10));
        p.drawRect(c.x() - 4, c.y() - 3, 1, 2);
        p.drawRect(c.x() + 3, c.y() - 3, 1, 2);
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 200 and sweeping 140 ends at 340, passing 270 at the bottom, which makes a
        // smile.
        p.drawArc(QRect(c.x() - 4, c.y() - 2, 9, 7), 200 * 16, 140 * 16);
        break;
    case Icon::Horn:
    case Icon::Notice: {
        p.setPen(ink.darker(130));
        p.setBrush(icon == Icon::Horn ? QColor(0xF0, 0x9A, 0x2A) : ink);
        const QPoint horn[4] = {{c.x() - 6, c.y() - 2}, {c.x() + 5, c.y() - 7}, {c.x() + 5, c.y() + 7},
                                {c.x() - 6, c.y() + 2}};
        p.drawPolygon(horn, 4);
        p.drawRect(c.x() - 8, c.y() - 2, 2, 4);
        break;
    }
    case Icon::Phrases:
        p.setPen(ink.darker(130));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawRoundedRect(QRect(c.x() - 8, c.y() - 7, 16, 11), 2, 2);
        p.drawLine(c.x() - 4, c.y() + 4, c.x() - 6, c.y() + 8);
        p.drawLine(c.x() - 6, c.y() + 8, c.x(), c.y() + 4);
        p.drawLine(c.x() - 5, c.y() - 3, c.x() + 4, c.y() - 3);
        p.drawLine(c.x() - 5, c.y(), c.x() + 2, c.y());
        break;
    case Icon::Clear:
        p.setPen(QPen(QColor(0xD0, 0x40, 0x40), 2));
        p.drawLine(c.x() - 6, c.y() - 6, c.x() + 6, c.y() + 6);
        p.drawLine(c.x() + 6, c.y() - 6, c.x() - 6, c.y() + 6);
        break;
    case Icon::Block:
        p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
        // Without this the ring would be filled with the brush left by an earlier icon, for
        // example the ink colour when Notice comes just before.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 7, 7);
        p.drawLine(c.x() - 5, c.y() + 5, c.x() + 5, c.y() - 5);
        break;
    case Icon::Spare:
        p.setPen(ink);
        p.drawRect(c.x() - 5, c.y() - 5, 10, 10);
        break;
    }
}

QImage IconStrip(const std::vector<Icon>& cells, QColor ink)
{
    QImage image = Make(22 * static_cast<int>(cells.size()), 22);
    QPainter p(&image);
    // One painter serves the whole strip, so pen, brush and font set for one cell are still in
    // force when the next is drawn. Cell i starts at x = 22 * i; seven icons make a strip 154
    // pixels wide.
    for (size_t i = 0; i < cells.size(); ++i)
        DrawIcon(p, QRect(static_cast<int>(i) * 22, 0, 22, 22), cells[i], ink);
    return image;
}

// A small face for a state: normal, hover, pressed, disabled.
void Face(QPainter& p, QRect r, QColor base, int state, int radius = 3)
{
    // Only 1 (hover) and 2 (pressed) change the fill. A disabled look comes from the caller, which
    // passes grey as the base with state 0.
    const QColor fill = state == 1 ? base.lighter(112) : state == 2 ? base.darker(115) : base;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(base.darker(135));
    p.setBrush(fill);
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so the
    // rectangle is shrunk by one to keep the edge inside its cell.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
}

const QColor kGrey(0xB4, 0xB4, 0xB4);

// Stop scrolling, a toggle of seven rows: released normal/hover/pressed,
// pressed normal/hover/pressed, disabled.
QImage ScrollButton(QColor base)
{
    return States(22, 22, 7, [base](QPainter& p, QRect r, int row) {
        const bool on = row >= 3 && row <= 5;
        // Folds the seven rows onto the three states Face knows: row 4 is "on", 4 - 3 = 1, so
        // hover in orange; row 6 gives state 0 on grey and, not being "on", keeps the arrow.
        const int state = row == 6 ? 0 : on ? row - 3 : row;
        Face(p, r, row == 6 ? kGrey : on ? QColor(0xE8, 0x7A, 0x1E) : base, state);
        p.setPen(Qt::white);
        const QPoint c = r.center();
        if (on) { // paused: two bars
            p.fillRect(c.x() - 4, c.y() - 5, 3, 11, Qt::white);
            p.fillRect(c.x() + 2, c.y() - 5, 3, 11, Qt::white);
        } else { // scrolling: a down arrow
            p.setBrush(Qt::white);
            const QPoint tri[3] = {{c.x() - 5, c.y() - 1}, {c.x() + 5, c.y() - 1}, {c.x(), c.y() + 5}};
            p.drawPolygon(tri, 3);
            // The stem stops just above the arrow head: with the centre at y 10 it fills rows 4 to
            // 8, and the triangle starts at 9.
            p.fillRect(c.x() - 1, c.y() - 6, 3, 5, Qt::white);
        }
    });
}

QImage LabelButton(int w, int h, QColor base, const QString& text)
{
    return States(w, h, 4, [=](QPainter& p, QRect r, int row) {
        // Rows 0 to 2 already match Face's state numbers and pass through unchanged; only the
        // disabled row needs mapping.
        Face(p, r, row == 3 ? kGrey : base, row == 3 ? 0 : row);
        p.setPen(Qt::white);
        p.setFont(IconFont(12, true));
        p.drawText(r, Qt::AlignCenter, text);
    });
}

// "彩条": a rainbow band under the word.
QImage ColourBarButton(QColor frame)
{
    return States(40, 20, 4, [frame](QPainter& p, QRect r, int row) {
        Face(p, r, row == 3 ? kGrey : QColor(0xFF, 0xFF, 0xFF), row == 3 ? 0 : row);
        const QColor bands[6] = {QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
                                 QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5), QColor(0x8E, 0x24, 0xAA)};
        // Six bands of 6 pixels start 3 in from the left and fill x 3 to 38 of the 40, stopping
        // just short of the edge line at 39. When disabled, all six get the same dark grey.
        for (int i = 0; i < 6; ++i)
            p.fillRect(r.left() + 3 + i * 6, r.bottom() - 4, 6, 3, row == 3 ? kGrey.darker(120) : bands[i]);
        p.setPen(row == 3 ? QColor(0x80, 0x80, 0x80) : frame);
        p.setFont(IconFont(12, true));
        // Moving both top and bottom by -3 shifts the word up without resizing its box, leaving
        // room for the band.
        p.drawText(r.adjusted(0, -3, 0, -3), Qt::AlignCenter, QStringLiteral("彩条"));
    });
}

QImage ColourBarChoice(QColor base)
{
    return States(14, 20, 4, [base](QPainter& p, QRect r, int row) {
        Face(p, r, row == 3 ? kGrey : base, row == 3 ? 0 : row);
        // Fill only: an outline would visibly thicken a triangle this small.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPoint c = r.center();
        const QPoint tri[3] = {{c.x() - 3, c.y() - 1}, {c.x() + 4, c.y() - 1}, {c.x(), c.y() + 3}};
        p.drawPolygon(tri, 3);
    });
}

QImage LegendButton(QColor base)
{
    return States(22, 22, 4, [base](QPainter& p, QRect r, int row) {
        Face(p, r, row == 3 ? kGrey : base, row == 3 ? 0 : row);
        p.setPen(Qt::white);
        p.setFont(IconFont(13, true));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    });
}

QImage SendButton(int w, int h, QColor base)
{
    return States(w, h, 7, [=](QPainter& p, QRect r, int row) {
        const bool on = row >= 3 && row <= 5;
        const int state = row == 6 ? 0 : on ? row - 3 : row;
        // The "on" rows are orange whatever base is passed; base colours only rows 0 to 2.
        Face(p, r, row == 6 ? kGrey : on ? QColor(0xE8, 0x7A, 0x1E) : base, state);
        p.setPen(Qt::white);
        p.setFont(IconFont(13, true));
        p.drawText(r, Qt::AlignCenter, on ? QStringLiteral("公告") : QStringLiteral("发送"));
    });
}

QImage SendModeButton(int w, int h, QColor base)
{
    return States(w, h, 4, [=](QPainter& p, QRect r, int row) {
        Face(p, r, row == 3 ? kGrey : base, row == 3 ? 0 : row);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // For a 24 x 34 cell at the origin, center() is (11, 16), so c is (11.5, 17) and the
        // triangle spans x 7.5 to 15.5 and y 15 to 20.
        const QPointF c(r.center().x() + 0.5, r.center().y() + 1.0);
        const QPointF tri[3] = {c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 3)};
        p.drawPolygon(tri, 3);
    });
}

const QColor kBlue(0x3D, 0x8B, 0xD9), kPurple(0x9B, 0x4D, 0xC4);

} // namespace

// The directory must already exist, since saving an image does not create folders.
void ChatInputPictures(const QString& dir)
{
    Save(IconStrip({Icon::Font, Icon::Face, Icon::Horn, Icon::Phrases, Icon::Clear, Icon::Notice, Icon::Block},
                   QColor(0x2A, 0x5C, 0x9A)),
         dir + "/chat_toolbar_icon.bmp");
    // The cell order differs from the first strip: Phrases is cell 3 there but cell 6 here, and
    // Notice is absent. A cell number valid for one strip cannot be reused for the other.
    Save(IconStrip({Icon::Font, Icon::Face, Icon::Horn, Icon::Spare, Icon::Block, Icon::Clear, Icon::Phrases},
                   QColor(0x7E, 0x00, 0x89)),
         dir + "/chat_toolbar_icon2.bmp");
    Save(ScrollButton(kBlue), dir + "/chat_toolbar_btn.bmp");
    Save(ScrollButton(kPurple), dir + "/chat_toolbar_btn2.bmp");
    Save(LegendButton(kBlue), dir + "/btn_icon.bmp");
    Save(LabelButton(44, 20, QColor(0x4C, 0xAF, 0x50), QStringLiteral("游戏")), dir + "/btn_game.bmp");
    Save(LabelButton(44, 20, kPurple, QStringLiteral("游戏")), dir + "/btn_game2.bmp");
    Save(ColourBarButton(kBlue), dir + "/btn_ColorWorld.bmp");
    Save(ColourBarButton(kPurple), dir + "/btn_ColorWorld2.bmp");
    Save(ColourBarChoice(kBlue), dir + "/btn_ColorWorldSel.bmp");
    Save(ColourBarChoice(kPurple), dir + "/btn_ColorWorldSel2.bmp");
    Save(SendButton(54, 34, kPurple), dir + "/send_btn2.bmp");
    Save(SendModeButton(24, 34, kPurple), dir + "/send_btn_change2.bmp");
}
