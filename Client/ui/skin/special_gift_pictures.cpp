// The special gifts' pictures: the lucky-award strip (background, up and
// down buttons, digit tiles), the star-grab dialogs' title, close, OK and
// Cancel, and the effect window's glow (the
// star-grab cell and default prop picture are the gift bar's).
#include "picture_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

namespace {

// Failure is reported on stderr and the run goes on, because nothing is returned to the caller.
// Format_RGB888 has no alpha channel, so a picture that needs transparency has to go through
// SavePng.
void SaveBmp(const QString& path, const QImage& image)
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void SavePng(const QString& path, const QImage& image)
{
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// kPlum is both the lower end of TitleBack's gradient and the resting face of CloseButton, so
// changing it keeps the two matched.
const QColor kGold(0xF6, 0xC3, 0x4B), kCream(0xFF, 0xF6, 0xD8), kRose(0xB6, 0x7F, 0xA6), kPlum(0xA7, 0x7F, 0xB6);

// Three slices of a rounded band: left cap, middle, right cap (60 x 28).
QImage StripBack()
{
    QImage image = Make(60, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, QColor(0xFF, 0xFB, 0xEA));
    g.setColorAt(1, kCream);
    p.setPen(QPen(kGold, 1));
    p.setBrush(g);
    // The half-pixel inset centres the one-pixel pen on pixel centres: the outline covers columns
    // 0 and 59 fully instead of smearing over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 59, 27), 4, 4);
    return image;
}

// An arrow in four state rows (normal, hover, pressed, disabled), 12 x 9 each.
QImage Arrow(bool up)
{
    return States(12, 9, 4, [up](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = state == 1 ? QColor(0xE0, 0x6A, 0x10) : state == 2 ? QColor(0xA0, 0x40, 0x00)
                              : state == 3 ? QColor(0xB0, 0xB0, 0xB0)
                                           : QColor(0xC0, 0x80, 0x20);
        QPainterPath path;
        // QRect::bottom() is top plus height minus one. For a 9-pixel row starting at y = 0 it is
        // 8, so the triangle runs from 1.5 to 7.5 and stays inside its own row.
        const double top = r.top() + 1.5, bottom = r.bottom() - 0.5;
        if (up) {
            path.moveTo(r.left() + 1, bottom);
            path.lineTo(r.center().x() + 0.5, top);
            path.lineTo(r.right(), bottom);
        } else {
            path.moveTo(r.left() + 1, top);
            path.lineTo(r.center().x() + 0.5, bottom);
            path.lineTo(r.right(), top);
        }
        path.closeSubpath();
        p.fillPath(path, colour);
    });
}

// A digit tile, 16 x 22: the first and last have rounded outer ends.
QImage DigitTile(int ends)
{
    QImage image = Make(16, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 22);
    g.setColorAt(0, QColor(0xFF, 0xF0, 0x80));
    g.setColorAt(1, kGold);
    p.setPen(QPen(QColor(0xD0, 0x90, 0x20), 1));
    p.setBrush(g);
    QRectF body(0.5, 0.5, 15, 21);
    // The body is widened by 4 past the open side. With ends == 1 its right edge moves from 15.5
    // to 19.5, beyond the 16-pixel tile, so that border is cut off and the left corners keep their
    // full rounding.
    if (ends == 1)
        body.adjust(0, 0, 4, 0);
    else if (ends == 2)
        body.adjust(-4, 0, 0, 0);
    p.setClipRect(QRect(0, 0, 16, 22));
    p.drawRoundedRect(body, ends == 0 ? 0 : 5, ends == 0 ? 0 : 5);
    return image;
}

QImage TitleBack()
{
    QImage image = Make(60, 26);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0, QColor(0xC9, 0x93, 0xBA));
    g.setColorAt(1, kPlum);
    // No outline is drawn, so every column is identical and the picture can be repeated sideways
    // without a seam.
    p.fillRect(image.rect(), g);
    return image;
}

QImage CloseButton()
{
    return States(29, 26, 4, [](QPainter& p, QRect r, int state) {
        // States 2 and 3 share the last colour.
        p.fillRect(r, state == 0 ? kPlum : state == 1 ? QColor(0xD0, 0x5A, 0x8A) : QColor(0xA0, 0x30, 0x60));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        const QPoint c = r.center();
        p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
        p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
    });
}

QImage LabelButton(const QString& text, QColor base)
{
    return States(82, 26, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing);
        // lighter and darker scale the colour's brightness by 1.15. For kRose, whose brightness is
        // 182, hover gives about 209 and pressed about 158; disabled ignores the base colour.
        const QColor face = state == 1 ? base.lighter(115) : state == 2 ? base.darker(115) : state == 3 ? QColor(0xC0, 0xC0, 0xC0) : base;
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(Qt::white);
        QFont font("Sans");
        // A pixel size keeps the label's height independent of the screen's resolution, which a
        // fixed 26-pixel row needs.
        font.setPixelSize(13);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, text);
    });
}

QImage EffectGlow()
{
    QImage image(400, 300, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before the glow is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius equals the ellipse's half width, so alpha reaches 0 at the left and right ends.
    // The half height is 140, or 0.74 of the radius, where alpha is still about 74.
    QRadialGradient g(QPointF(200, 150), 190);
    g.setColorAt(0, QColor(0xFF, 0xF0, 0x90, 230));
    g.setColorAt(0.5, QColor(0xFF, 0xB0, 0x40, 140));
    g.setColorAt(1, QColor(0xFF, 0x80, 0x20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(10, 10, 380, 280));
    return image;
}

} // namespace

// The folder must already exist, since QImage::save does not create one. LabelButton draws text,
// so a QGuiApplication has to be alive when this is called.
void SpecialGiftPictures(const QString& dir)
{
    SaveBmp(dir + "/attach_bk.bmp", StripBack());
    SaveBmp(dir + "/attach_up.bmp", Arrow(true));
    SaveBmp(dir + "/attach_down.bmp", Arrow(false));
    SaveBmp(dir + "/attach_numfrist.bmp", DigitTile(1));
    SaveBmp(dir + "/attach_nummid.bmp", DigitTile(0));
    SaveBmp(dir + "/attach_numlast.bmp", DigitTile(2));
    SaveBmp(dir + "/SetStage_TitleBk.bmp", TitleBack());
    SaveBmp(dir + "/SetStage_Close.bmp", CloseButton());
    SaveBmp(dir + "/SetStage_OK.bmp", LabelButton(QStringLiteral("确定"), kRose));
    SaveBmp(dir + "/SetStage_Cancel.bmp", LabelButton(QStringLiteral("取消"), QColor(0x99, 0x99, 0x99)));
    SavePng(dir + "/FreeStageEffect.png", EffectGlow());
}
