// A light frame with a pale blue caption band, 0xFF00FF where the frame is
// transparent. Component strips stack their states as rows (normal,
// pressed, hover, disabled; check marks repeat them checked).
#include "tambor_skin.h"

#include "picture_kit.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Transparency depends on an exact match with this colour. Pixels blended with it by antialiasing
// would no longer match, so shapes that border on it are drawn unsmoothed or have the key written
// afterwards, pixel by pixel.
const QColor kKey(0xFF, 0x00, 0xFF);
const QColor kBandTop(0xF4, 0xF9, 0xFE), kBandBottom(0xD3, 0xE6, 0xF8);
const QColor kBorder(0x7E, 0xA7, 0xD2), kBorderLight(0xE6, 0xF0, 0xFA);
const QColor kAccent(0x3A, 0x86, 0xD6), kAccentDark(0x23, 0x63, 0xAD);
const QColor kGlyph(0x4C, 0x5F, 0x70);
// Height of both top corner pictures as well as of the band drawn into them, so they change
// together.
constexpr int kCaption = 35;

// Save and SaveText clear this on failure and nothing sets it back to true, so the value
// PaintTamborSkin returns covers every write since the program started.
bool g_ok = true;

void Save(const QString& path, const QImage& image, const char* format = "BMP")
{
    // The result of mkpath is not checked here: if the folder could not be made, the save below
    // fails and is reported there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Wrapping the literal in QByteArray compares the text, not the pointers. BMP output is
    // flattened to 24 bits, while other formats keep the image as it is, including the alpha that
    // ProgramIcon relies on.
    QImage out = format == QByteArray("BMP") ? image.convertToFormat(QImage::Format_RGB888) : image;
    if (!out.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
}

void SaveText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too. WriteOnly replaces any older file, and without the
    // Text flag the line ends stay as plain \n on every platform.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
}

// The caption band of height kCaption with the outer border line on top.
void Band(QPainter& p, int x, int w)
{
    QLinearGradient g(0, 0, 0, kCaption);
    g.setColorAt(0, kBandTop);
    g.setColorAt(1, kBandBottom);
    p.fillRect(QRect(x, 0, w, kCaption), g);
    p.setPen(kBorder);
    // Integer line ends are inclusive, hence the minus one: x = 0 and w = 40 end at column 39.
    p.drawLine(x, 0, x + w - 1, 0);
    p.setPen(kBandBottom.darker(106));
    p.drawLine(x, kCaption - 1, x + w - 1, kCaption - 1);
}

// A quarter circle of key colour outside a 5-pixel corner radius.
void KeyCorner(QImage& img, int cx, int cy, int dx, int dy)
{
    // (cx, cy) is the extreme corner pixel, and dx and dy are +1 or -1, pointing into the image.
    // The top-right corner, for example, passes 39, 0, -1, 1.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            double ox = 5.5 - x, oy = 5.5 - y;
            // Counted from the corner, this keys 6, 3, 2, 1, 1 and 1 pixels in the six rows. In
            // the first row even x = 5 qualifies, as 0.25 + 30.25 is 30.5; in the second, x = 3
            // gives 6.25 + 20.25 and is kept.
            if (ox * ox + oy * oy > 30.0)
                img.setPixelColor(cx + dx * x, cy + dy * y, kKey);
        }
}

void Frame(const QString& res)
{
    // Top-left: the band with the program's small speaker glyph; its last
    // column is the top edge.
    QImage lt = Make(40, kCaption);
    {
        // The inner block ends the painter before KeyCorner changes the image directly. KeyCorner
        // has to come after the band and border, because it replaces the parts of them that lie
        // outside the curve.
        QPainter p(&lt);
        Band(p, 0, 40);
        p.setPen(kBorder);
        p.drawLine(0, 0, 0, kCaption - 1);
        // Smoothing is switched on after the band and the border line, which stay crisp; it serves
        // the glyph alone.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawPolygon(QPolygonF({QPointF(12, 14), QPointF(16, 14), QPointF(21, 9), QPointF(21, 25), QPointF(16, 20),
                                 QPointF(12, 20)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kAccent, 1.5));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at -60 and spanning 120 centres the sound wave on the right.
        p.drawArc(QRectF(19, 12, 7, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(19, 9, 11, 16), -55 * 16, 110 * 16);
    }
    KeyCorner(lt, 0, 0, 1, 1);
    Save(res + "/PriSkin/BackgroundLT.bmp", lt);

    QImage rt = Make(40, kCaption);
    {
        QPainter p(&rt);
        Band(p, 0, 40);
        p.setPen(kBorder);
        p.drawLine(39, 0, 39, kCaption - 1);
    }
    KeyCorner(rt, 39, 0, -1, 1);
    Save(res + "/BackgroundRT.bmp", rt);

    // Sides: the border line outside, white inside; every row alike.
    auto side = [](bool left) {
        QImage img = Make(3, 40, Qt::white);
        for (int y = 0; y < 40; ++y) {
            // The left piece reads border, light, white across its three columns and the right
            // piece is its mirror image. The middle column is the same in both.
            img.setPixelColor(left ? 0 : 2, y, kBorder);
            img.setPixelColor(1, y, kBorderLight);
        }
        return img;
    };
    Save(res + "/leftBackground.bmp", side(true));
    Save(res + "/rightBackground.bmp", side(false));

    // Bottom corners 16 x 40: the side reaching down and the bottom border;
    // the bottom-left's last column is the bottom edge.
    auto bottom = [](bool left) {
        QImage img = Make(16, 40, Qt::white);
        for (int x = 0; x < 16; ++x) {
            img.setPixelColor(x, 39, kBorder);
            img.setPixelColor(x, 38, kBorderLight);
        }
        for (int y = 0; y < 40; ++y) {
            img.setPixelColor(left ? 0 : 15, y, kBorder);
            img.setPixelColor(left ? 1 : 14, y, kBorderLight);
        }
        // This must come last. The row and column loops above overwrite each other in the 2 x 2
        // pixels at the corner, and all four of those are turned into the key colour here.
        KeyCorner(img, left ? 0 : 15, 39, left ? 1 : -1, -1);
        return img;
    };
    Save(res + "/BackgroundLB.bmp", bottom(true));
    Save(res + "/BackgroundRB.bmp", bottom(false));
}

// Three 26 x 18 frames left to right: normal, pressed, hover. The plate's
// corners are the key colour, which cuts the button's region.
QImage CaptionButton(const std::function<void(QPainter&, QRectF)>& glyph, QColor hot)
{
    QImage img = Make(78, 18);
    QPainter p(&img);
    for (int f = 0; f < 3; ++f) {
        QRect r(f * 26, 0, 26, 18);
        // Frame 1 is pressed and frame 2 is hover, so the darker shade of the hot colour belongs
        // to the middle frame.
        QColor plate = f == 0 ? kBandTop.darker(103) : f == 1 ? hot.darker(120) : hot;
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Without smoothing, each corner pixel is either wholly plate or wholly key colour, so the
        // region cut from the picture has no tinted fringe.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(path, plate);
        p.setPen(f == 0 ? kBandBottom.darker(115) : plate.darker(115));
        p.drawPath(path);
        p.setPen(QPen(f == 0 ? kGlyph : QColor(Qt::white), 2, Qt::SolidLine, Qt::SquareCap));
        // The glyph callback draws with the pen set just above and must stay in this 7 x 7 box. In
        // frame 0 the integer centre is (12, 8), so the box runs from 8.5 to 15.5 across and from
        // 4.5 to 11.5 down.
        glyph(p, QRectF(r.center().x() - 3.5, r.center().y() - 3.5, 7, 7));
    }
    return img;
}

void CaptionButtons(const QString& res)
{
    Save(res + "/buttonclose.bmp", CaptionButton([](QPainter& p, QRectF b) {
             p.drawLine(b.topLeft(), b.bottomRight());
             p.drawLine(b.topRight(), b.bottomLeft());
         }, QColor(0xE0, 0x4B, 0x4B)));
    Save(res + "/buttonmin.bmp", CaptionButton([](QPainter& p, QRectF b) {
             // A single stroke along the bottom of the glyph box.
             p.drawLine(QPointF(b.left(), b.bottom()), b.bottomRight());
         }, QColor(0x6C, 0xA8, 0xE6)));
}

QImage PushButton()
{
    return States(70, 22, 4, [](QPainter& p, QRect r, int state) {
        QColor top(0xFD, 0xFE, 0xFF), bottom(0xDC, 0xEB, 0xF9), line(0x8F, 0xB5, 0xDD);
        // Row 1 is pressed and row 2 is hover, the reverse of the arrow strip in the special gift
        // pictures. The pressed gradient runs from dark to light, which makes the button look sunk
        // in.
        if (state == 1)
            top = QColor(0xCF, 0xE3, 0xF7), bottom = QColor(0xE8, 0xF2, 0xFC), line = kAccentDark;
        if (state == 2)
            top = QColor(0xFF, 0xFF, 0xFF), bottom = QColor(0xC8, 0xE0, 0xF8), line = kAccent;
        if (state == 3)
            top = QColor(0xF4, 0xF4, 0xF4), bottom = QColor(0xE4, 0xE4, 0xE4), line = QColor(0xC4, 0xC4, 0xC4);
        // The gradient is tied to this row's rectangle because the painter works in the
        // coordinates of the whole strip; a gradient starting at 0 would shade the lower rows
        // wrongly.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(path, g);
        p.setPen(line);
        p.drawPath(path);
    });
}

// Declared ahead because Mark calls it before its definition.
void DrawMark(QPainter& p, QRect r, int row, bool round);

// 14 x 14 marks; rows 0 to 3 unchecked, 4 to 7 checked. Drawn smooth on
// white, then what lies outside the mark becomes the key colour.
QImage Mark(bool round)
{
    // States serves here just to lay out a white strip of eight tiles. The marks follow in a
    // second pass, so that their smoothed edges blend with white and not with the key colour.
    QImage img = States(14, 14, 8, [](QPainter& p, QRect r, int) { p.fillRect(r, Qt::white); });
    QPainter painter(&img);
    for (int i = 0; i < 8; ++i)
        DrawMark(painter, QRect(0, i * 14, 14, 14), i, round);
    // The painter has to finish before the pixels are changed directly.
    painter.end();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < 14; ++x) {
            // Distance from the pixel's centre to the centre of its own tile; y % 14 folds all
            // eight rows onto one.
            double dx = x + 0.5 - 7, dy = y % 14 + 0.5 - 7;
            // The circle's outline reaches a radius of 6, and the limit of 6.6 leaves room for its
            // blended rim: pixel (0, 6) gives 42.5 against 43.56 and stays, while (0, 5) gives
            // 44.5 and is keyed. The square fills pixels 1 to 12, so exactly its one-pixel margin
            // is keyed.
            bool outside = round ? dx * dx + dy * dy > 6.6 * 6.6 : (x < 1 || x > 12 || y % 14 < 1 || y % 14 > 12);
            if (outside)
                img.setPixelColor(x, y, kKey);
        }
    return img;
}

void DrawMark(QPainter& p, QRect r, int row, bool round)
{
    // Row 6, for example, is state 2 and checked, the hover look of a set mark.
    int state = row % 4;
    bool checked = row >= 4;
    QColor line = state == 3 ? QColor(0xB8, 0xB8, 0xB8) : state == 0 ? QColor(0x7E, 0x9C, 0xBC) : kAccent;
    QColor face = state == 1 ? QColor(0xD6, 0xE8, 0xFA) : state == 3 ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white);
    QColor ink = state == 3 ? QColor(0xA8, 0xA8, 0xA8) : kAccentDark;
    // Smoothing is for the circle; the square's straight edges must land on whole pixels to meet
    // the margin that Mark keys out.
    p.setRenderHint(QPainter::Antialiasing, round);
    p.setPen(line);
    p.setBrush(face);
    QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRect(QRect(r.left() + 1, r.top() + 1, 11, 11));
    if (!checked)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (round) {
        p.drawEllipse(QRectF(r.left() + 4, r.top() + 4, 6, 6));
    } else {
        // The slanted tick needs smoothing again. It lies inside the box, so its soft edges blend
        // with the face and do not reach the key colour.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(r.left() + 3.5, r.top() + 7), QPointF(r.left() + 6, r.top() + 9.5),
                                  QPointF(r.left() + 10.5, r.top() + 4)}));
    }
}

QImage DropButton()
{
    return States(16, 16, 4, [](QPainter& p, QRect r, int state) {
        // The whole rectangle is filled, so this button has no key-coloured corners. Normal and
        // disabled share the white face and differ in the arrow's colour.
        QColor face = state == 1 ? QColor(0xC4, 0xDC, 0xF5) : state == 2 ? QColor(0xDD, 0xEC, 0xFB) : QColor(Qt::white);
        p.fillRect(r, face);
        p.setPen(Qt::NoPen);
        p.setBrush(state == 3 ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x4F, 0x7F, 0xB0));
        QPoint c = r.center();
        p.drawPolygon(QPolygon({c + QPoint(-4, -1), c + QPoint(4, -1), c + QPoint(0, 3)}));
    });
}

// The pictures and the XML describe each other: the file names must agree, and each rows value
// must equal the number of states drawn, 4 for the buttons and 8 for the marks. The NewSkinRes
// prefix in the XML is the folder name that PaintTamborSkin appends.
void Components(const QString& res)
{
    Save(res + "/Component/CommonMinBut.bmp", PushButton());
    Save(res + "/Component/CommonRadio.bmp", Mark(true));
    Save(res + "/Component/CommonCheck.bmp", Mark(false));
    Save(res + "/Component/ComboBoxBtn.bmp", DropButton());
    // Colours are RRGGBB; pictures are named from the skin folder.
    SaveText(res + "/Valquor.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<Valquor>\n"
             "  <Component type=\"2\" name=\"CommonMinBut\" picture=\"NewSkinRes\\Component\\CommonMinBut.bmp\" rows=\"4\"\n"
             "             text=\"0F4275\" hoverText=\"1A6FC4\" disabledText=\"A0A0A0\" back=\"FFFFFF\" frame=\"8FB5DD\"/>\n"
             "  <Component type=\"2\" name=\"CommonRadio\" picture=\"NewSkinRes\\Component\\CommonRadio.bmp\" rows=\"8\"\n"
             "             text=\"000000\" hoverText=\"1A6FC4\" disabledText=\"A0A0A0\" back=\"FFFFFF\" frame=\"7E9CBC\"/>\n"
             "  <Component type=\"2\" name=\"CommonCheck\" picture=\"NewSkinRes\\Component\\CommonCheck.bmp\" rows=\"8\"\n"
             "             text=\"000000\" hoverText=\"1A6FC4\" disabledText=\"A0A0A0\" back=\"FFFFFF\" frame=\"7E9CBC\"/>\n"
             "  <Component type=\"2\" name=\"ComboBoxBtn\" picture=\"NewSkinRes\\Component\\ComboBoxBtn.bmp\" rows=\"4\"\n"
             "             text=\"000000\" hoverText=\"000000\" disabledText=\"A0A0A0\" back=\"FFFFFF\" frame=\"C2C5CD\"/>\n"
             "</Valquor>\n");
    // A well-formed document whose root has no entries.
    SaveText(res + "/CameraSet.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CameraSet>\n</CameraSet>\n");
}

// The slider channel 119 x 9: a rounded groove, empty after the thumb and
// filled before it.
QImage Channel(bool filled)
{
    QImage img = Make(119, 9, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans y 2 to 7, the groove with its outline, and not the full picture height,
    // so the whole colour change shows.
    QLinearGradient g(0, 2, 0, 7);
    g.setColorAt(0, filled ? QColor(0x6F, 0xB0, 0xEE) : QColor(0xDD, 0xE3, 0xEA));
    g.setColorAt(1, filled ? kAccent : QColor(0xC9, 0xD2, 0xDC));
    p.setPen(filled ? kAccentDark : QColor(0xB5, 0xC0, 0xCC));
    p.setBrush(g);
    // With its pen the groove covers x 1 to 118 and y 2 to 7, leaving a white margin on all sides.
    // Both variants share this geometry, so they line up where they meet at the thumb.
    p.drawRoundedRect(QRectF(1.5, 2.5, 116, 4), 2, 2);
    return img;
}

// Three 17 x 9 thumb frames: normal, hover, pressed.
QImage Thumb()
{
    QImage img = Make(51, 9, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < 3; ++f) {
        QColor top = f == 2 ? QColor(0xC4, 0xDC, 0xF5) : Qt::white;
        // Here frame 1 is hover and frame 2 is pressed, unlike the caption buttons.
        QColor bottom = f == 0 ? QColor(0xD8, 0xE6, 0xF4) : f == 1 ? QColor(0xBE, 0xDA, 0xF6) : QColor(0xA8, 0xCA, 0xEE);
        QLinearGradient g(0, 0, 0, 9);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(f == 0 ? QColor(0x6F, 0x93, 0xBA) : kAccentDark);
        p.setBrush(g);
        // Width 16 plus the one-pixel pen fills the 17-pixel frame exactly: frame 1 is outlined
        // from 17 to 34 and does not touch its neighbours.
        p.drawRoundedRect(QRectF(f * 17 + 0.5, 0.5, 16, 8), 3, 3);
        p.setPen(f == 0 ? QColor(0x8F, 0xAC, 0xCC) : kAccent);
        // Three grip lines around the frame's middle, which is at 8.5; the half pixel added below
        // puts them at 6.5, 8.5 and 10.5.
        for (int x : {6, 8, 10})
            p.drawLine(QPointF(f * 17 + x + 0.5, 2.5), QPointF(f * 17 + x + 0.5, 6.5));
    }
    return img;
}

// The pictures of the microphone and speaker steps: a round badge on white.
QImage PagePicture(bool microphone)
{
    QImage img = Make(44, 44, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 44);
    g.setColorAt(0, QColor(0x6F, 0xB0, 0xEE));
    g.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 40, 40));
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    if (microphone) {
        p.drawRoundedRect(QRectF(18, 10, 8, 15), 4, 4);
        p.setBrush(Qt::NoBrush);
        // Starting at 180 degrees and spanning 180 draws the lower half, a cradle under the
        // microphone. Its lowest point is (22, 29), where the stem begins.
        p.drawArc(QRectF(14, 15, 16, 14), 180 * 16, 180 * 16);
        p.drawLine(QPointF(22, 29), QPointF(22, 33));
        p.drawLine(QPointF(18, 33), QPointF(26, 33));
    } else {
        // The speaker's body is filled without a pen, so the two-pixel round stroke does not
        // fatten it; the pen returns for the sound waves.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(11, 18), QPointF(17, 18), QPointF(24, 11), QPointF(24, 33), QPointF(17, 26),
                                 QPointF(11, 26)}));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(22, 16, 8, 12), -60 * 16, 120 * 16);
        p.drawArc(QRectF(22, 11, 14, 22), -55 * 16, 110 * 16);
    }
    return img;
}

QImage ProgramIcon()
{
    // The icon needs real alpha around its rounded corners instead of the key colour, which is why
    // it is saved as PNG. The fill is required because new image memory is undefined.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(0x6F, 0xB0, 0xEE));
    g.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        // The heights come out as 12, 20, 16 and 24. All bars stand on y = 26, so the tallest
        // starts at y = 2, still inside the badge.
        int h = 6 + (i % 2 ? 12 : 6) + i * 2;
        p.drawRoundedRect(QRectF(7 + i * 5, 26 - h, 3, h), 1.5, 1.5);
    }
    return img;
}

void Resources(const QString& dir)
{
    // The format must be passed, since Save defaults to BMP and hands that to QImage whatever the
    // file's extension says.
    Save(dir + "/tambor.png", ProgramIcon(), "PNG");
    Save(dir + "/slider_after.bmp", Channel(false));
    Save(dir + "/slider_before.bmp", Channel(true));
    Save(dir + "/microphone.bmp", PagePicture(true));
    Save(dir + "/slider_thumb.bmp", Thumb());
    Save(dir + "/speaker.bmp", PagePicture(false));
}

} // namespace

// The steps do not depend on each other, and each one runs even if an earlier one failed, so
// stderr lists every picture that could not be written. NewSkinRes and TamborRes are created under
// programDir as needed.
bool PaintTamborSkin(const QString& programDir)
{
    QString res = programDir + "/NewSkinRes";
    Frame(res);
    CaptionButtons(res);
    Components(res);
    Resources(programDir + "/TamborRes");
    return g_ok;
}
