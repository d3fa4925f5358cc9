// The mic bars' pictures: the manager bars' buttons, sliders and backgrounds
// (blue for the standard rooms, lavender for the big-screen rooms), and the
// queue bars' fold buttons, private-mic icon and two-dimensional code.
#include "picture_kit.h"

#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

// Writes 24-bit RGB, so no alpha reaches the file; a failure is only reported.
void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The colours in which the two sets differ; the painters below that take one work for both. The
// two constants fill it by position, so the order of the fields matters.
struct Palette {
    QColor face, faceHot, facePressed, border, ink, track, fill, backTop, backBottom;
};

const Palette kBlue{QColor(0x2B, 0x77, 0xCC), QColor(0x4A, 0x93, 0xE0), QColor(0x1F, 0x5E, 0xA8),
                    QColor(0x1C, 0x55, 0x99), QColor(Qt::white),      QColor(0xC9, 0xD6, 0xE4),
                    QColor(0x3C, 0x8A, 0xDE), QColor(0xF4, 0xF9, 0xFE), QColor(0xDC, 0xEA, 0xF7)};
const Palette kLavender{QColor(0x9B, 0x5C, 0xC4), QColor(0xB0, 0x76, 0xD6), QColor(0x7E, 0x45, 0xA6),
                        QColor(0x6E, 0x3B, 0x92), QColor(Qt::white),      QColor(0xDD, 0xCD, 0xE8),
                        QColor(0xA8, 0x6A, 0xD0), QColor(0xFB, 0xF5, 0xFE), QColor(0xEC, 0xDC, 0xF4)};
const QColor kDisabledFace(0xD8, 0xDC, 0xE0), kDisabledInk(0x98, 0xA0, 0xA8);

// The bar's background where its buttons stand: the buttons drawn opaque
// show it in their corners.
QColor BehindButtons(const Palette& c)
{
    // Goes 35 percent of the way from the top to the bottom colour. The blue set's red goes from
    // 244 towards 220: 244 + (-24 * 35 / 100) = 236. Multiplying first matters, as 35 / 100 alone
    // would be 0 in integers.
    auto mix = [](int a, int b) { return a + (b - a) * 35 / 100; };
    return QColor(mix(c.backTop.red(), c.backBottom.red()), mix(c.backTop.green(), c.backBottom.green()),
                  mix(c.backTop.blue(), c.backBottom.blue()));
}

QFont PixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

// Normal, hover, pressed, disabled: a rounded plate with its label.
QImage LabelButton(int w, int h, const QString& text, const Palette& c)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        const QColor face = state == 3 ? kDisabledFace : state == 2 ? c.facePressed : state == 1 ? c.faceHot : c.face;
        // Fills the whole row, so the corners outside the rounded plate show the bar's colour and
        // not the key colour.
        p.fillRect(r, BehindButtons(c));
        p.setPen(QPen(state == 3 ? kDisabledFace.darker(110) : c.border, 1));
        p.setBrush(face);
        // The half-pixel inset puts the middle of the one-pixel pen on the row's outermost pixels,
        // so the border does not run into the next row.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(state == 3 ? kDisabledInk : c.ink);
        p.setFont(PixelFont(12));
        p.drawText(r, Qt::AlignCenter, text);
    });
}

// Every part is a fraction of the box, so one drawing serves the buttons and the small icon. The
// holder's arc ends at 0.75 of the height, where the stem starts, and the stem leads to the foot.
void Microphone(QPainter& p, QRectF box, const QColor& ink)
{
    const qreal w = box.width(), h = box.height();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(box.left() + w * 0.35, box.top() + h * 0.08, w * 0.3, h * 0.5), w * 0.15, w * 0.15);
    // The line thickens with the box but stays at least 1.2: a 12-pixel box gives 1.2, an 18-pixel
    // one 1.8.
    p.setPen(QPen(ink, std::max<qreal>(1.2, w / 10)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(box.left() + w * 0.22, box.top() + h * 0.25, w * 0.56, h * 0.5), 180 * 16, 180 * 16);
    p.drawLine(QPointF(box.center().x(), box.top() + h * 0.75), QPointF(box.center().x(), box.top() + h * 0.9));
    p.drawLine(QPointF(box.left() + w * 0.32, box.top() + h * 0.92), QPointF(box.left() + w * 0.68, box.top() + h * 0.92));
}

void Speaker(QPainter& p, QRectF box, const QColor& ink)
{
    const qreal w = box.width(), h = box.height();
    QPainterPath cone;
    cone.moveTo(box.left() + w * 0.1, box.top() + h * 0.36);
    cone.lineTo(box.left() + w * 0.3, box.top() + h * 0.36);
    cone.lineTo(box.left() + w * 0.55, box.top() + h * 0.12);
    cone.lineTo(box.left() + w * 0.55, box.top() + h * 0.88);
    cone.lineTo(box.left() + w * 0.3, box.top() + h * 0.64);
    cone.lineTo(box.left() + w * 0.1, box.top() + h * 0.64);
    cone.closeSubpath();
    p.fillPath(cone, ink);
    p.setPen(QPen(ink, std::max<qreal>(1.0, w / 12)));
    p.setBrush(Qt::NoBrush);
    // Both waves span 50 degrees either side of the axis and start from the same left edge of
    // their boxes; the second is wider and taller, so it lies outside the first.
    p.drawArc(QRectF(box.left() + w * 0.45, box.top() + h * 0.3, w * 0.3, h * 0.4), -50 * 16, 100 * 16);
    p.drawArc(QRectF(box.left() + w * 0.45, box.top() + h * 0.14, w * 0.48, h * 0.72), -50 * 16, 100 * 16);
}

// Toggle rows: off normal, hover, pressed; on (muted, struck through)
// normal, hover, pressed; disabled.
QImage MuteButton(int w, int h, bool microphone, const Palette& c)
{
    return States(w, h, 7, [&](QPainter& p, QRect r, int state) {
        const bool on = state >= 3 && state <= 5;
        const QColor ink = state == 6 ? kDisabledInk : on ? QColor(0x9A, 0xA2, 0xAC) : c.face;
        // Only hover and pressed rows get a plate; the others leave the key colour around the
        // icon.
        if (state == 1 || state == 4 || state == 2 || state == 5) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 2 || state == 5 ? c.track : c.track.lighter(108));
            p.drawRoundedRect(r, 2, 2);
        }
        const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
        if (microphone)
            Microphone(p, box, ink);
        else
            Speaker(p, box, ink);
        // Drawn last, so the stroke crosses the icon.
        if (on) {
            p.setPen(QPen(QColor(0xD8, 0x2C, 0x20), 1.6));
            p.drawLine(box.topLeft() + QPointF(1, 1), box.bottomRight() - QPointF(1, 1));
        }
    });
}

// "排麦": a microphone and the label; the toggled rows read darker.
QImage MicMenuButton(int w, int h, const Palette& c)
{
    return States(w, h, 7, [&](QPainter& p, QRect r, int state) {
        const bool on = state >= 3 && state <= 5;
        const bool hot = state == 1 || state == 4;
        const bool pressed = state == 2 || state == 5;
        // The order of the tests decides: disabled wins over pressed, pressed over on, on over
        // hover. lighter(100) leaves the colour unchanged, so the resting toggled row has the
        // pressed colour.
        const QColor face = state == 6 ? kDisabledFace
                          : pressed     ? c.facePressed
                          : on          ? c.facePressed.lighter(hot ? 112 : 100)
                          : hot         ? c.faceHot
                                        : c.face;
        p.fillRect(r, BehindButtons(c));
        p.setPen(QPen(state == 6 ? kDisabledFace.darker(110) : c.border, 1));
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, face.lighter(112));
        g.setColorAt(1, face);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        const QColor ink = state == 6 ? kDisabledInk : c.ink;
        const int icon = r.height() - 8;
        // Icon and label sit around the middle of the button: at width 112 and height 26 the icon
        // is 18 wide and covers 30 to 48, and the label starts at 50. In a button taller than 28
        // the icon would reach into the label.
        Microphone(p, QRectF(r.left() + r.width() / 2 - 26, r.top() + 4, icon, icon), ink);
        p.setPen(ink);
        QFont font = PixelFont(13);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(r.left() + r.width() / 2 - 6, r.top(), r.width() / 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8("排麦"));
    });
}

// Two rows of three columns: the empty track and the filled part.
QImage SliderChannel(int rowHeight, const Palette& c)
{
    return States(12, rowHeight, 2, [&](QPainter& p, QRect r, int state) {
        const QColor colour = state == 0 ? c.track : c.fill;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(r.adjusted(1, 0, -1, 0));
        // The end columns are one pixel shorter at top and bottom, which leaves the four corner
        // pixels in the key colour and rounds the ends. QRect::right() is the last column inside
        // the row, 11 here.
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
        p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
    });
}

// Normal, hover, dragged, disabled.
QImage SliderThumb(int w, int h, const Palette& c)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        p.setPen(QPen(state == 3 ? kDisabledInk : c.border, 1));
        p.setBrush(state == 3 ? kDisabledFace : state == 0 ? QColor(Qt::white) : c.track.lighter(110));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    });
}

// As tall as the bar, so a slider's share of it lines up with the bar.
QImage BarBackground(int height, const Palette& c)
{
    // Not filled first, since the gradient covers every pixel. It changes only downwards, so the
    // columns are alike and the strip can be repeated along the bar.
    QImage image(30, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, c.backTop);
    g.setColorAt(1, c.backBottom);
    p.fillRect(image.rect(), g);
    return image;
}

// The fold button: an arrow up while open, down in the folded rows.
QImage FoldButton(int w, int h, const QColor& ink, const QColor& hot)
{
    return States(w, h, 7, [&](QPainter& p, QRect r, int state) {
        // Row 6, disabled, is not counted as folded, so its arrow points up.
        const bool folded = state >= 3 && state <= 5;
        if (state == 1 || state == 2 || state == 4 || state == 5) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == 2 || state == 5 ? hot.darker(115) : hot);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
        }
        p.setPen(QPen(state == 6 ? kDisabledInk : ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(r).center();
        // A negative dy puts the middle point above the two ends, since y grows downwards. In the
        // 14-pixel row its size is 1.96: open, the tip lies 1.96 above the centre; folded, 1.96
        // below.
        const qreal dx = r.width() * 0.22, dy = r.height() * 0.14 * (folded ? 1 : -1);
        p.drawPolyline(QPolygonF({c + QPointF(-dx, -dy), c + QPointF(0, dy), c + QPointF(dx, -dy)}));
    });
}

// A picture in the style of a two-dimensional code: three finder squares
// and modules from a fixed sequence.
QImage TwoDimensionCode()
{
    constexpr int kModules = 25, kModule = 4, kMargin = 8;
    // 25 * 4 + 2 * 8 = 116 pixels each way.
    const int size = kModules * kModule + 2 * kMargin;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor ink(0x22, 0x33, 0x44);
    // A fixed start gives the same pattern on every run.
    unsigned seed = 0x2F6E2B1u;
    // A corner block is 8 modules wide: the 7 of the finder square and one left white beside it.
    auto finder = [](int mx, int my) { return (mx < 8 && my < 8) || (mx >= kModules - 8 && my < 8) || (mx < 8 && my >= kModules - 8); };
    for (int my = 0; my < kModules; ++my)
        for (int mx = 0; mx < kModules; ++mx) {
            // Advanced for each module, even those under a finder, so the pattern outside does not
            // depend on the finders. The product wraps, as unsigned arithmetic allows; bit 16 is
            // used below because the low bits of such a generator repeat in short cycles.
            seed = seed * 1103515245u + 12345u;
            if (!finder(mx, my) && ((seed >> 16) & 1))
                p.fillRect(kMargin + mx * kModule, kMargin + my * kModule, kModule, kModule, ink);
        }
    for (QPoint at : {QPoint(0, 0), QPoint(kModules - 7, 0), QPoint(0, kModules - 7)}) {
        const QRect outer(kMargin + at.x() * kModule, kMargin + at.y() * kModule, 7 * kModule, 7 * kModule);
        // Three nested squares of 7, 5 and 3 modules: dark, white, dark.
        p.fillRect(outer, ink);
        p.fillRect(outer.adjusted(kModule, kModule, -kModule, -kModule), Qt::white);
        p.fillRect(outer.adjusted(2 * kModule, 2 * kModule, -2 * kModule, -2 * kModule), ink);
    }
    p.setPen(QColor(0xC8, 0xD2, 0xDC));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace

void MicBarPictures(const QString& dir)
{
    struct Set {
        const Palette& c;
        const char* suffix;
        int labelWidth, labelHeight, micMenuWidth, barHeight, sliderRow, thumbHeight;
        QSize micMute, speakerMute;
    };
    // Values are matched by position: the blue row gives labels of 73 by 22, a menu button 112
    // wide, a bar 59 high, slider rows of 5 and a thumb 12 high.
    const Set sets[] = {
        {kBlue, "", 73, 22, 112, 59, 5, 12, QSize(14, 14), QSize(14, 14)},
        {kLavender, "2", 76, 20, 138, 56, 5, 11, QSize(15, 16), QSize(16, 16)},
    };
    for (const Set& s : sets) {
        const QString n = s.suffix;
        SaveBmp(dir + "/mgr_bar_slider" + n + ".bmp", SliderChannel(s.sliderRow, s.c));
        SaveBmp(dir + "/mgr_bar_sliderthumb" + n + ".bmp", SliderThumb(8, s.thumbHeight, s.c));
        SaveBmp(dir + "/sscreenmgr_bar_bk" + n + ".bmp", BarBackground(s.barHeight, s.c));
        // These names do not follow the suffix pattern, so each set's name is written out.
        SaveBmp(dir + (n.isEmpty() ? "/mgr_bar_snd2.bmp" : "/mgr_bar_snd4.bmp"),
                LabelButton(s.labelWidth, s.labelHeight, QString::fromUtf8("高级调节"), s.c));
        SaveBmp(dir + "/mgr_bar_primaimgr" + n + ".bmp",
                LabelButton(s.labelWidth, s.labelHeight, QString::fromUtf8("私麦管理"), s.c));
        // "声音1" mutes the microphone, "声音2" the speakers.
        SaveBmp(dir + "/mgr_bar_speaker" + n + ".bmp", MuteButton(s.micMute.width(), s.micMute.height(), true, s.c));
        SaveBmp(dir + "/mgr_bar_sound" + n + ".bmp", MuteButton(s.speakerMute.width(), s.speakerMute.height(), false, s.c));
        SaveBmp(dir + (n.isEmpty() ? "/mgr_bar_008.bmp" : "/mgr_bar_008_2.bmp"), MicMenuButton(s.micMenuWidth, 26, s.c));
    }

    SaveBmp(dir + "/Maixubar_HIde_btn.bmp", FoldButton(16, 14, kBlue.face, kBlue.track));
    SaveBmp(dir + "/Maixubar_HIde_btn2.bmp", FoldButton(19, 18, QColor(Qt::white), kLavender.faceHot));
    SaveBmp(dir + "/two_dimension_code.bmp", TwoDimensionCode());
    // Make's default fill leaves the key colour around the white microphone.
    QImage icon = Make(12, 14);
    {
        QPainter p(&icon);
        Microphone(p, QRectF(0, 0, 12, 14), QColor(Qt::white));
    }
    SaveBmp(dir + "/simai.bmp", icon);
}
