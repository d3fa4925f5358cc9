// The horn dialog's and the notice editors' pictures: the caption's horn
// and the four-state font and emoticon buttons.
#include "picture_kit.h"

#include <QPainterPath>

#include <cstdio>

namespace {

// Converting to 24-bit RGB leaves no alpha channel in the file; a failed write is reported on
// stderr and does not stop the other pictures.
void SaveBmp(const QString& dir, const char* name, const QImage& image)
{
    const QString path = dir + "/" + name;
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A small loudspeaker horn facing right in the box.
void DrawHorn(QPainter& p, QRectF b, QColor body, QColor mouth)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath cone;
    // All points are fractions of the box, so the horn scales with it: in the 16-wide box that
    // starts at 1, the cone runs from 1 + 16 * 0.18 = 3.88 to 1 + 16 * 0.72 = 12.52.
    cone.moveTo(b.left() + b.width() * 0.18, b.top() + b.height() * 0.38);
    cone.lineTo(b.left() + b.width() * 0.72, b.top() + b.height() * 0.08);
    cone.lineTo(b.left() + b.width() * 0.72, b.top() + b.height() * 0.92);
    cone.lineTo(b.left() + b.width() * 0.18, b.top() + b.height() * 0.62);
    cone.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cone);
    p.drawRect(QRectF(b.left() + b.width() * 0.04, b.top() + b.height() * 0.36, b.width() * 0.16, b.height() * 0.28));
    p.setBrush(mouth);
    // Painted after the cone so that the mouth covers its wide end.
    p.drawEllipse(QRectF(b.left() + b.width() * 0.64, b.top() + b.height() * 0.06, b.width() * 0.2, b.height() * 0.88));
    p.setPen(QPen(mouth, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this sound
    // wave spans -50 to +50 degrees and lies evenly around the horn's axis.
    p.drawArc(QRectF(b.left() + b.width() * 0.7, b.top() + b.height() * 0.2, b.width() * 0.3, b.height() * 0.6), -50 * 16,
              100 * 16);
}

// Four rows (normal, hover, pressed, disabled) of a 22-pixel button.
QImage ToolButton(const std::function<void(QPainter&, QRectF, QColor)>& glyph)
{
    return States(22, 22, 4, [&](QPainter& p, QRect r, int state) {
        const QColor ink = state == 3 ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x2B, 0x6C, 0xB4);
        // Normal and disabled rows get no plate and keep the key colour behind the glyph.
        if (state == 1 || state == 2) {
            p.setPen(QPen(QColor(0x7F, 0xAE, 0xDD)));
            p.setBrush(state == 1 ? QColor(0xE6, 0xF1, 0xFC) : QColor(0xCC, 0xE1, 0xF7));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // The painter is shared by all rows and may still hold the plate's pen and brush, so a
        // glyph sets its own. The inset leaves it 22 - 6 = 16 pixels each way.
        glyph(p, QRectF(r).adjusted(3, 3, -3, -3), ink);
    });
}

} // namespace

void HornPictures(const QString& dir)
{
    QImage horn = Make(18, 16);
    {
        QPainter p(&horn);
        DrawHorn(p, QRectF(1, 1, 16, 14), QColor(0xFF, 0xC8, 0x3C), QColor(0xE0, 0x7A, 0x10));
    }
    SaveBmp(dir, "horn.bmp", horn);
    SaveBmp(dir, "greet_font.bmp", ToolButton([](QPainter& p, QRectF b, QColor ink) {
                QFont font("Sans");
                font.setPixelSize(13);
                font.setBold(true);
                p.setFont(font);
                p.setPen(ink);
                p.drawText(b, Qt::AlignCenter, "A");
                p.drawLine(QPointF(b.left() + 2, b.bottom()), QPointF(b.right() - 2, b.bottom()));
            }));
    SaveBmp(dir, "greet_face.bmp", ToolButton([](QPainter& p, QRectF b, QColor ink) {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(ink, 1.3));
                p.setBrush(QColor(0xFF, 0xE0, 0x66));
                p.drawEllipse(b);
                p.setBrush(ink);
                p.drawEllipse(QRectF(b.left() + b.width() * 0.3, b.top() + b.height() * 0.32, 2, 2));
                p.drawEllipse(QRectF(b.left() + b.width() * 0.6, b.top() + b.height() * 0.32, 2, 2));
                p.setBrush(Qt::NoBrush);
                // From 200 degrees through 270, the lowest point, to 340: a smile.
                p.drawArc(QRectF(b.left() + b.width() * 0.25, b.top() + b.height() * 0.35, b.width() * 0.5,
                                 b.height() * 0.42),
                          200 * 16, 140 * 16);
            }));
}
