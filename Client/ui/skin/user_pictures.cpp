// The user lists' and user bars' pictures: the badge strip, the mic and
// camera states, the device and distinction marks, the bars' header, tab
// and button strips, and the user card's level bar.
#include "picture_kit.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

void SaveBmp(const QString& dir, const char* name, const QImage& image)
{
    const QString path = dir + "/" + name;
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A 16-pixel plate with one character, the lists' small badges.
void Plate(QPainter& p, QRect r, QColor colour, const QString& text)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    p.drawRoundedRect(r.adjusted(1, 1, -2, -2), 3, 3);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r.adjusted(0, 0, -1, -1), Qt::AlignCenter, text);
}

// A person's head and shoulders, for the plain member and guest cells.
void Person(QPainter& p, QRect r, QColor colour)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(r.left() + 5, r.top() + 2, 6, 6));
    p.drawRoundedRect(QRect(r.left() + 3, r.top() + 9, 10, 6), 3, 3);
}

void Microphone(QPainter& p, QRect r, QColor colour)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRect(r.left() + 6, r.top() + 1, 5, 9), 2, 2);
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(r.left() + 4, r.top() + 4, 9, 8), 180 * 16, 180 * 16);
    p.drawLine(r.left() + 8, r.top() + 12, r.left() + 8, r.top() + 14);
    p.drawLine(r.left() + 5, r.top() + 14, r.left() + 11, r.top() + 14);
}

QImage FlagStrip()
{
    // 24 cells of 16 pixels; the lists and the card name them by index.
    QImage strip = Make(24 * 16, 16);
    QPainter p(&strip);
    const auto cell = [](int i) { return QRect(i * 16, 0, 16, 16); };
    Person(p, cell(1), QColor(0x7F, 0x8C, 0x8D));                 // a member
    Person(p, cell(2), QColor(0x3C, 0xB3, 0x71));                 // a member with the mark bit
    Plate(p, cell(4), QColor(0xE6, 0x7E, 0x22), "副");            // deputy owner
    Plate(p, cell(5), QColor(0x2E, 0x86, 0xC1), "管");            // room manager
    Plate(p, cell(6), QColor(0x8E, 0x44, 0xAD), "超");
    Plate(p, cell(8), QColor(0x95, 0xA5, 0xA6), "游");            // guest tag
    Plate(p, cell(9), QColor(0x1A, 0x5C, 0x9E), "管");            // manager with the mark bit
    Plate(p, cell(10), QColor(0x16, 0xA0, 0x85), "区");           // area manager
    Plate(p, cell(16), QColor(0xC0, 0x39, 0x2B), "星");
    Plate(p, cell(17), QColor(0xD3, 0x54, 0x00), "星");
    Plate(p, cell(18), QColor(0xE0, 0x3C, 0x3C), "主");           // room owner
    Person(p, cell(20), QColor(0x5D, 0xAD, 0xE2));                // registered user
    Person(p, cell(21), QColor(0xBD, 0xC3, 0xC7));                // guest
    Plate(p, cell(22), QColor(0x6C, 0x34, 0x83), "巡");           // patrol manager
    Plate(p, cell(23), QColor(0x27, 0xAE, 0x60), "新");           // new user
    return strip;
}

QImage CameraStrip()
{
    // 0 no camera, 1 camera, 2 public mic, 3 private mic, 4 private mic by consent.
    QImage strip = Make(5 * 16, 16);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 2; ++i) {
        const QColor c = i == 0 ? QColor(0xBD, 0xC3, 0xC7) : QColor(0x2E, 0x86, 0xC1);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRect(i * 16 + 2, 5, 9, 7));
        p.drawPolygon(QPolygon({QPoint(i * 16 + 11, 8), QPoint(i * 16 + 14, 5), QPoint(i * 16 + 14, 12)}));
    }
    Microphone(p, QRect(32, 0, 16, 16), QColor(0x27, 0xAE, 0x60));
    Microphone(p, QRect(48, 0, 16, 16), QColor(0xE6, 0x7E, 0x22));
    Microphone(p, QRect(64, 0, 16, 16), QColor(0x8E, 0x44, 0xAD));
    return strip;
}

QImage Mark(QColor colour, const std::function<void(QPainter&)>& draw)
{
    QImage image = Make(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    draw(p);
    return image;
}

// The bar's header band, tinted with the theme like the other panels.
QImage Header(int w, int h, QColor top, QColor bottom, QColor line)
{
    QImage image = Make(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.fillRect(0, h - 1, w, 1, line);
    return image;
}

// Tab buttons: normal, hover, pressed (the current tab), disabled.
QImage Tabs(int w, int h, QColor base, QColor current, QColor border)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        const QColor fill = state == 2 ? current : state == 1 ? base.lighter(110) : state == 3 ? QColor(0xE0, 0xE0, 0xE0) : base;
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath path;
        path.addRoundedRect(QRectF(r.adjusted(0, 2, -1, 4)), 4, 4);
        p.fillPath(path, fill);
        p.setPen(border);
        p.drawPath(path);
    });
}

// A square picture button with a glyph in four state rows.
QImage GlyphButton(int w, int h, QColor base, const std::function<void(QPainter&, QRect)>& glyph)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        p.setRenderHint(QPainter::Antialiasing, false);
        if (state == 1 || state == 2) {
            p.setPen(base.darker(130));
            p.setBrush(state == 1 ? base.lighter(115) : base.darker(108));
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        }
        glyph(p, r);
    });
}

void Magnifier(QPainter& p, QRect r)
{
    p.setPen(QPen(QColor(0x2B, 0x5F, 0x9E), 2));
    p.setBrush(Qt::NoBrush);
    const QPoint c = r.center();
    p.drawEllipse(QRect(c.x() - 6, c.y() - 6, 9, 9));
    p.drawLine(c.x() + 2, c.y() + 2, c.x() + 6, c.y() + 6);
}

void GiftBox(QPainter& p, QRect r)
{
    const QPoint c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x3C, 0x3C));
    p.drawRect(QRect(c.x() - 6, c.y() - 3, 13, 9));
    p.setBrush(QColor(0xF4, 0xD0, 0x3F));
    p.drawRect(QRect(c.x() - 1, c.y() - 3, 3, 9));
    p.drawRect(QRect(c.x() - 7, c.y() - 5, 15, 3));
}

} // namespace

void UserPictures(const QString& dir)
{
    SaveBmp(dir, "room_user_flag.bmp", FlagStrip());
    SaveBmp(dir, "camera.bmp", CameraStrip());
    SaveBmp(dir, "zun.bmp", Mark(QColor(0xD4, 0xA0, 0x17), [](QPainter& p) {
        p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(1, 5), QPoint(5, 9), QPoint(8, 2), QPoint(11, 9), QPoint(15, 5),
                                QPoint(15, 13)}));
    }));
    SaveBmp(dir, "IOS.bmp", Mark(QColor(0x55, 0x5A, 0x64), [](QPainter& p) {
        p.drawRoundedRect(QRect(4, 1, 8, 14), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRect(5, 3, 6, 9));
    }));
    SaveBmp(dir, "android.bmp", Mark(QColor(0x7C, 0xB3, 0x42), [](QPainter& p) {
        p.drawChord(QRect(3, 2, 10, 9), 0, 180 * 16);
        p.drawRect(QRect(3, 7, 10, 6));
        p.drawRect(QRect(5, 13, 2, 2));
        p.drawRect(QRect(9, 13, 2, 2));
    }));
    // The standard bar and the new bar (big-screen rooms), each with its look.
    SaveBmp(dir, "UserBarBk.bmp", Header(90, 26, QColor(0xF4, 0xF9, 0xFF), QColor(0xD6, 0xE8, 0xFA), QColor(0x9C, 0xC3, 0xEA)));
    SaveBmp(dir, "UserBarBtn.bmp", Tabs(72, 24, QColor(0xE4, 0xF0, 0xFB), QColor(0xFF, 0xFF, 0xFF), QColor(0x8D, 0xB6, 0xE0)));
    SaveBmp(dir, "UserBarBk2.bmp", Header(90, 25, QColor(0xF0, 0x7E, 0xB2), QColor(0xD0, 0x4F, 0x8E), QColor(0xB8, 0x3B, 0x7A)));
    SaveBmp(dir, "UserBarBtn2.bmp", Tabs(70, 24, QColor(0xD0, 0x4F, 0x8E), QColor(0xFF, 0xF0, 0xF8), QColor(0xB8, 0x3B, 0x7A)));
    SaveBmp(dir, "btn_user_search.bmp", GlyphButton(21, 21, QColor(0xD6, 0xE8, 0xFA), Magnifier));
    SaveBmp(dir, "btn_user_search2.bmp", GlyphButton(23, 21, QColor(0xF6, 0xC6, 0xDD), Magnifier));
    SaveBmp(dir, "btn_givegift.bmp", GlyphButton(21, 21, QColor(0xD6, 0xE8, 0xFA), GiftBox));
    SaveBmp(dir, "btn_givegift2.bmp", GlyphButton(51, 21, QColor(0xF6, 0xC6, 0xDD), GiftBox));
    const auto face = [](QColor base, QColor border) {
        return States(62, 20, 4, [=](QPainter& p, QRect r, int state) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(border);
            p.setBrush(state == 1 ? base.lighter(108) : state == 2 ? base.darker(106) : base);
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
        });
    };
    SaveBmp(dir, "btn_user_searchself.bmp", face(QColor(0xEA, 0xF4, 0xFE), QColor(0x8D, 0xB6, 0xE0)));
    SaveBmp(dir, "btn_user_searchself2.bmp", face(QColor(0xFF, 0xEE, 0xF5), QColor(0xD0, 0x4F, 0x8E)));
    // The option bar's two buttons, with their words on them.
    const auto wordButton = [](int w, const char* text, QColor base, QColor ink) {
        return States(w, 25, 4, [=](QPainter& p, QRect r, int state) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(base.darker(125));
            p.setBrush(state == 1 ? base.lighter(108) : state == 2 ? base.darker(106) : state == 3 ? QColor(0xDD, 0xDD, 0xDD) : base);
            p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
            QFont font;
            font.setPixelSize(12);
            p.setFont(font);
            p.setPen(state == 3 ? QColor(0x99, 0x99, 0x99) : ink);
            p.drawText(r, Qt::AlignCenter, QString::fromUtf8(text));
        });
    };
    SaveBmp(dir, "btns_charge.bmp", wordButton(108, "充值", QColor(0xFF, 0xE7, 0xA8), QColor(0x12, 0x8A, 0xB8)));
    SaveBmp(dir, "btns_option.bmp", wordButton(108, "房间设置", QColor(0xFF, 0xE7, 0xA8), QColor(0x12, 0x8A, 0xB8)));
    // The card's level bar: a frame with round caps, and its fill.
    // Square caps: the bar is copied as it is, without a key colour.
    QImage back = Make(30, 15, QColor(0xFF, 0xF8, 0xE8));
    {
        QPainter p(&back);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0xC8, 0xA0, 0x5A));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, 29, 14));
    }
    SaveBmp(dir, "user_level_bk.bmp", back);
    QImage fill = Make(4, 15);
    {
        QPainter p(&fill);
        QLinearGradient g(0, 1, 0, 14);
        g.setColorAt(0, QColor(0xFF, 0xC8, 0x40));
        g.setColorAt(1, QColor(0xF0, 0x8C, 0x10));
        p.fillRect(QRect(0, 1, 4, 13), g);
    }
    SaveBmp(dir, "user_level_left.bmp", fill);
}
