// The hall's pictures of the default skin: the main window's tool buttons
// and latency strip, the user panel, the left pane's search and channel
// tree, the web tool bar, the mobile download bar, the settings dialog's
// logo and page rows, and the default avatar.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gif_writer.h"
#include "picture_kit.h"

#include <cstdio>
#include <functional>

namespace {

// Paints the hall's bitmaps and the default avatar. HallPictures is the way in: it sets up a
// QGuiApplication so that captions can be drawn, stores the target directory in g_dir, then runs
// one painter function per area of the window. Those build their images with ThreePart,
// TextButton, GlyphButton or direct drawing and pass them to Save, which reads g_dir, so the
// directory has to be set first. The avatar takes another path: its pixels become palette indexes,
// gifwriter encodes them, and the file lands in a separate avatar directory.
const QColor kKey(0xFF, 0x00, 0xFF);
const QColor kBlue(0x2B, 0x77, 0xCC), kDeepBlue(0x23, 0x63, 0xAD), kPale(0xE8, 0xF1, 0xFB);
const QColor kOrange(0xF0, 0x8A, 0x24), kBrown(0xA0, 0x62, 0x14);
// Set by HallPictures before the painters run and read by Save. It is a plain global, so two calls
// with different directories must not overlap.
QString g_dir;

// Flattens to 24-bit RGB, so alpha is lost and see-through areas must be painted in the key
// colour. The directory has to exist already, and a failure is only printed, so the remaining
// pictures are still written.
void Save(const QString& name, const QImage& image)
{
    const QString path = g_dir + "/" + name;
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QFont UiFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // A size in pixels, not points, keeps captions the same whatever the screen resolution, so
    // they go on fitting the fixed button sizes. If the family is not installed, Qt substitutes
    // another font and the captions change shape.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias); // no fringe against the key colour
    return f;
}

// Three columns of a band: left end, tile, right end.
QImage ThreePart(int columnWidth, int h, QColor top, QColor bottom, QColor line)
{
    QImage img = Make(columnWidth * 3, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setPen(line);
    p.drawLine(0, h - 1, img.width() - 1, h - 1);
    // The side lines touch only the outermost columns. With a column width of 10 the image is 30
    // wide, the lines are at 0 and 29, and columns 10 to 19 are identical to each other, so they
    // can be repeated to any width.
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(img.width() - 1, 0, img.width() - 1, h - 1);
    return img;
}

// State 1 is lighter, 2 darker, and 3 a fixed grey that ignores the base. Any other value returns
// the base unchanged.
QColor StateFill(QColor base, int state)
{
    return state == 1 ? base.lighter(115) : state == 2 ? base.darker(115) : state == 3 ? QColor(0xC8, 0xC8, 0xC8) : base;
}

// A rounded button with a caption, four states.
QImage TextButton(int w, int h, const QString& text, QColor base, int pixels = 12)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        QPainterPath path;
        // The half-pixel inset keeps the whole one-pixel outline inside the row. For a 46-pixel
        // button it runs from 0.5 to 45.5, so the stroke covers 0 to 46 and does not spill into
        // the next state.
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // The state is applied before the shading, so gradient and outline both follow it and a
        // disabled button turns grey as a whole, except for its white caption.
        g.setColorAt(0, StateFill(base, state).lighter(112));
        g.setColorAt(1, StateFill(base, state));
        p.fillPath(path, g);
        p.setPen(StateFill(base, state).darker(125));
        p.drawPath(path);
        p.setFont(UiFont(pixels));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    });
}

// A small square button with a glyph on a soft plate that shows when hot.
QImage GlyphButton(int w, int h, const std::function<void(QPainter&, QRectF, QColor)>& glyph)
{
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        // Rows 0 and 3 get no plate, so the normal and disabled glyphs stand directly on the
        // background.
        if (state == 1 || state == 2) {
            p.setPen(QColor(0x9F, 0xC4, 0xEC));
            p.setBrush(state == 1 ? QColor(0xF4, 0xF9, 0xFF) : QColor(0xD8, 0xE8, 0xFA));
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -1.5, -1.5), 3, 3);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        // A 22 x 20 button leaves the glyph a box of 14 x 14. The ink is kDeepBlue in every state
        // but 3, and the user panel's glyphs compare against that very colour, so change both
        // together.
        glyph(p, QRectF(r).adjusted(4, 3, -4, -3), state == 3 ? QColor(0xB0, 0xB0, 0xB0) : kDeepBlue);
    });
}

void MainWindowPictures()
{
    // Tool buttons: an icon above a caption, on the caption band.
    struct Tool {
        const char* file;
        // Drawn through QString, which reads a char pointer as UTF-8, so these literals must be
        // compiled as UTF-8 or the captions come out garbled.
        const char* caption;
        QColor color;
    } tools[] = {
        {"main_tools_web.bmp", "官网", QColor(0x3A, 0x8E, 0xE6)},   {"main_tools_center.bmp", "个人中心", QColor(0x3C, 0xB3, 0x71)},
        {"main_tools_chongzhi.bmp", "充值", kOrange},               {"main_tools_bbs.bmp", "论坛", QColor(0x9B, 0x59, 0xB6)},
        {"main_tools_center_ph.bmp", "手机版", QColor(0x34, 0x98, 0xAA)}, {"main_tools_help.bmp", "帮助", QColor(0xE7, 0x4C, 0x3C)},
    };
    for (const Tool& t : tools)
        Save(t.file, States(56, 46, 4, [&](QPainter& p, QRect r, int state) {
                 if (state == 1 || state == 2) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(state == 1 ? QColor(0x5C, 0xA8, 0xEE) : QColor(0x24, 0x6C, 0xBE));
                     p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
                 }
                 p.setPen(QColor(Qt::white));
                 // Only the disc turns grey when disabled; the caption stays white in all four
                 // states.
                 p.setBrush(state == 3 ? QColor(0xB0, 0xB0, 0xB0) : t.color);
                 p.drawEllipse(QRectF(r.center().x() - 11, r.top() + 3, 22, 22));
                 p.setFont(UiFont(12));
                 p.setPen(Qt::white);
                 p.drawText(QRect(r.left(), r.top() + 27, r.width(), 17), Qt::AlignCenter, t.caption);
             }));
    // Latency: ten frames side by side, five for the default lines (bars
    // going from green to red), five for the second line in blue.
    QImage rate = Make(22 * 10, 16);
    {
        QPainter p(&rate);
        for (int frame = 0; frame < 10; ++frame) {
            const int level = frame % 5; // 0 fast .. 4 slow
            // The first five frames step the hue through 120, 90, 60, 30 and 0, green to red. The
            // other five keep hue 205 and raise the saturation from 80 to 220.
            const QColor on = frame < 5 ? QColor::fromHsv(120 - level * 30, 200, 230) : QColor::fromHsv(205, 80 + level * 35, 240);
            for (int bar = 0; bar < 5; ++bar) {
                const int h = 3 + bar * 3;
                // Bars are 3, 6, 9, 12 and 15 pixels high and share one base line. In frame 3 the
                // last bar starts at 66 + 2 + 16 = 84 and ends at 86, still inside the frame's
                // last column, 87.
                const QRect r(frame * 22 + 2 + bar * 4, 15 - h, 3, h);
                // Level 0 lights all five bars and level 4 just one, so no frame is ever
                // completely unlit.
                p.fillRect(r, bar < 5 - level ? on : QColor(0x9C, 0xB8, 0xD6));
            }
        }
    }
    Save("netrate.bmp", rate);
}

void UserPanelPictures()
{
    // The caption band's pattern behind the panel, in the head band's colours.
    auto band = [](int w) {
        // Height and gradient are the same for every width, so the two pictures made from this
        // match row by row when set side by side.
        QImage img = Make(w, 106);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 106);
        g.setColorAt(0, QColor(0x4A, 0x9B, 0xE8).lighter(108));
        g.setColorAt(0.3, QColor(0x4A, 0x9B, 0xE8));
        g.setColorAt(1, QColor(0x2B, 0x77, 0xCC));
        p.fillRect(img.rect(), g);
        return img;
    };
    QImage pattern = band(420);
    {
        QPainter p(&pattern);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x6F, 0xB1, 0xF0), 1));
        // Each ring moves 16 pixels right and grows by 13. The last has its centre at 410 and a
        // radius of 95, so it passes the right edge at 420 and is clipped by the image.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(330 + i * 16, 20), 30 + i * 13, 30 + i * 13);
    }
    Save("main_huawen1.bmp", pattern);
    QImage right = band(300);
    {
        QPainter p(&right);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x6F, 0xB1, 0xF0), 1));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(60 - i * 10, 80), 30 + i * 16, 30 + i * 16);
    }
    Save("main_huawen2.bmp", right);
    QImage nameBack = Make(155, 17, QColor(0x1F, 0x5E, 0xA8));
    Save("wndUserinfobk.bmp", nameBack);
    // The avatar frame: a white plate whose border lights up when pointed at.
    Save("main_head_bk.bmp", States(50, 51, 4, [](QPainter& p, QRect r, int state) {
             const QColor border = state == 1 ? QColor(0xFF, 0xD0, 0x60) : state == 2 ? kOrange : QColor(0xBF, 0xDB, 0xF7);
             p.fillRect(r.adjusted(2, 5, -6, -4), Qt::white);
             p.setPen(QPen(border, 2));
             p.drawRect(r.adjusted(1, 4, -5, -3));
             // the arrow beside the frame opens the user menu
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygon({QPoint(r.right() - 3, r.top() + 24), QPoint(r.right(), r.top() + 24),
                                     QPoint(r.right() - 1, r.top() + 28)}));
         }));
    auto glyph = [](const char* kind) {
        // The inner lambda copies the kind pointer because it runs after the outer call has
        // returned. The pointer stays valid since the callers pass string literals.
        return [kind](QPainter& p, QRectF b, QColor ink) {
            p.setPen(QPen(Qt::white, 1));
            // Only "safe" and "gear" are tested. Any other word, such as "swap", gets the green
            // square and the third character.
            p.setBrush(QString(kind) == "safe" ? QColor(0xE8, 0xB0, 0x20) : QString(kind) == "gear" ? QColor(0x5D, 0xAD, 0xE2) : QColor(0x3C, 0xB3, 0x71));
            p.drawRect(b.adjusted(1, 1, -1, -1));
            // Recognises the enabled states by their ink and writes in white on the coloured
            // square. The disabled row passes grey instead, which is used as it comes, while the
            // square keeps its colour.
            p.setPen(ink == kDeepBlue ? QColor(Qt::white) : ink);
            p.setFont(UiFont(10, true));
            p.drawText(b, Qt::AlignCenter, QString(kind) == "safe" ? "保" : QString(kind) == "gear" ? "设" : "兑");
        };
    };
    Save("user_buy_money_btn.bmp", GlyphButton(22, 20, glyph("safe")));
    Save("user_setting.bmp", GlyphButton(22, 20, glyph("gear")));
    Save("user_money_to_score_btn.bmp", GlyphButton(22, 20, glyph("swap")));
    Save("user_update_vip_btn.bmp", TextButton(72, 20, "升级会员", kOrange));
    Save("user_enter_room_btn.bmp", TextButton(72, 20, "我要直播", QColor(0xE0, 0x45, 0x7B)));
}

void LeftPanePictures()
{
    Save("room_bk_top.bmp", ThreePart(10, 23, Qt::white, QColor(0xF2, 0xF6, 0xFB), QColor(0xB9, 0xCF, 0xE8)));
    Save("btn_left_search.bmp", TextButton(46, 21, "搜索", kBlue));
    Save("left_tree_childitem.bmp", States(30, 25, 4, [](QPainter& p, QRect r, int state) {
             const QColor c = state == 2 ? QColor(0xFB, 0xE3, 0xB8) : state == 1 ? QColor(0xFD, 0xF0, 0xD8) : QColor(0xFD, 0xF9, 0xED);
             p.fillRect(r, c);
             p.setPen(QColor(0xF0, 0xE4, 0xC8));
             p.drawLine(r.bottomLeft(), r.bottomRight());
         }));
    // Top-level icons, two rows per kind (collapsed, expanded): the special
    // channel, any channel, the room-list group, the game channel.
    const QColor kinds[4] = {QColor(0xE7, 0x4C, 0x3C), kBlue, kBrown, QColor(0x3C, 0xB3, 0x71)};
    Save("left_tree_arrow.bmp", States(16, 16, 8, [&](QPainter& p, QRect r, int row) {
             p.setRenderHint(QPainter::Antialiasing, false);
             p.setPen(Qt::NoPen);
             // Row / 2 selects the kind and row % 2 the direction. Row 5, for example, is kind 2,
             // expanded: a brown triangle pointing down. Another kind needs a fifth colour and two
             // more rows.
             p.setBrush(kinds[row / 2]);
             const QPoint c = r.center();
             if (row % 2)
                 p.drawPolygon(QPolygon({c + QPoint(-5, -2), c + QPoint(5, -2), c + QPoint(0, 4)}));
             else
                 p.drawPolygon(QPolygon({c + QPoint(-2, -5), c + QPoint(-2, 5), c + QPoint(4, 0)}));
         }));
    Save("ExtendArrow.bmp", States(9, 9, 4, [](QPainter& p, QRect r, int row) {
             // Rows 2 and 3 have the orange border. Rows 0 and 2 add the upright stroke and show a
             // plus, 1 and 3 a minus. The odd size of 9 gives the strokes a true middle pixel.
             p.setPen(row >= 2 ? kOrange : QColor(0x80, 0x80, 0x80));
             p.setBrush(Qt::white);
             p.drawRect(r.adjusted(0, 0, -1, -1));
             p.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
             if (row == 0 || row == 2)
                 p.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
         }));
    // The tree's image list: sixteen 16 x 16 cells; 12 favourites, 13 recent.
    QImage icons = Make(16 * 16, 16);
    {
        QPainter p(&icons);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < 16; ++i) {
            // A cell's position is its index in the image list, so inserting one would shift the
            // heart and the clock away from 12 and 13.
            const QRect cell(i * 16, 0, 16, 16);
            p.setPen(Qt::NoPen);
            if (i == 12) { // a heart
                p.setBrush(QColor(0xE7, 0x4C, 0x3C));
                p.drawEllipse(QRect(cell.left() + 2, 3, 6, 6));
                p.drawEllipse(QRect(cell.left() + 8, 3, 6, 6));
                p.drawPolygon(QPolygon({QPoint(cell.left() + 2, 7), QPoint(cell.left() + 14, 7), QPoint(cell.left() + 8, 14)}));
            } else if (i == 13) { // a clock
                p.setBrush(QColor(0x34, 0x98, 0xDB));
                p.drawEllipse(cell.adjusted(2, 2, -2, -2));
                p.setPen(QPen(Qt::white, 1));
                p.drawLine(cell.left() + 8, 4, cell.left() + 8, 8);
                p.drawLine(cell.left() + 8, 8, cell.left() + 11, 10);
            } else {
                // The remainder keeps the hue below 360, as fromHsv requires: cell 10 gives 370
                // and wraps to 10. No two of the sixteen cells get the same hue.
                p.setBrush(QColor::fromHsv((i * 37) % 360, 170, 220));
                p.drawRoundedRect(cell.adjusted(3, 3, -3, -3), 2, 2);
            }
        }
    }
    Save("tree_item_icon2.bmp", icons);
    // Bitmap resource 283: the marker at the right of a channel without
    // sub-channels.
    QImage marker = Make(8, 8);
    {
        QPainter p(&marker);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x9A, 0x50));
        p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(2, 7), QPoint(6, 4)}));
    }
    Save("left_tree_marker.bmp", marker);
}

void HallViewPictures()
{
    Save("web_toolbar_bk.bmp", ThreePart(10, 27, Qt::white, QColor(0xEC, 0xF2, 0xF9), QColor(0xB9, 0xCF, 0xE8)));
    // Four buttons side by side (home, back, forward, refresh), four states down.
    QImage bar = Make(26 * 4, 19 * 4);
    {
        QPainter p(&bar);
        for (int button = 0; button < 4; ++button)
            for (int state = 0; state < 4; ++state) {
                // Buttons run across and states run down, so the cell for forward, pressed starts
                // at x 52, y 38 in the 104 x 76 image.
                const QRect r(button * 26, state * 19, 26, 19);
                if (state == 1 || state == 2) {
                    p.setPen(QColor(0x9F, 0xC4, 0xEC));
                    p.setBrush(state == 1 ? QColor(0xF4, 0xF9, 0xFF) : QColor(0xD8, 0xE8, 0xFA));
                    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -1.5, -1.5), 3, 3);
                }
                const QColor ink = state == 3 ? QColor(0xB0, 0xB0, 0xB0) : kDeepBlue;
                // Every symbol is drawn as offsets from this centre, so one set of points serves
                // all four states.
                const QPoint c = r.center();
                p.setPen(QPen(ink, 2));
                // Clears the brush left over from the plate; otherwise the house's rectangle would
                // be filled with the plate colour in the hovered and pressed rows.
                p.setBrush(Qt::NoBrush);
                switch (button) {
                case 0: // home
                    p.drawPolyline(QPolygon({c + QPoint(-6, 0), c + QPoint(0, -6), c + QPoint(6, 0)}));
                    p.drawRect(QRect(c + QPoint(-4, 0), c + QPoint(4, 6)));
                    break;
                case 1: // back
                    p.drawPolyline(QPolygon({c + QPoint(2, -5), c + QPoint(-3, 0), c + QPoint(2, 5)}));
                    break;
                case 2: // forward
                    p.drawPolyline(QPolygon({c + QPoint(-2, -5), c + QPoint(3, 0), c + QPoint(-2, 5)}));
                    break;
                default: // refresh
                    // Starts at 30 degrees and sweeps 300, leaving a gap at the right. The short
                    // line that follows marks the arrow at the gap's upper end.
                    p.drawArc(QRect(c + QPoint(-5, -5), c + QPoint(5, 5)), 30 * 16, 300 * 16);
                    p.drawLine(c + QPoint(4, -6), c + QPoint(5, -2));
                    break;
                }
            }
    }
    Save("web_toolbar.bmp", bar);
}

void DownloadBarPictures()
{
    Save("downloadbar_bk.bmp", ThreePart(10, 46, QColor(0xFE, 0xFB, 0xF3), QColor(0xF6, 0xEC, 0xD6), QColor(0xE0, 0xCF, 0xA8)));
    Save("downloadbar_all.bmp", TextButton(96, 40, "手机客户端", kOrange, 13));
    // The two store buttons are only 17 pixels high, hence the 11-pixel caption instead of the 13
    // used on the large one.
    Save("downloadbar_ios.bmp", TextButton(110, 17, "iPhone 版下载", QColor(0x55, 0x65, 0x75), 11));
    Save("downloadbar_android.bmp", TextButton(110, 17, "Android 版下载", QColor(0x3C, 0xB3, 0x71), 11));
}

// The settings dialog: the caption's logo (a white gear, 16 pixels, set
// where the caption text starts) and its page list's rows, hot and
// selected, in three columns for stretching to the list's width.
void SettingsPictures()
{
    QImage logo = Make(16, 16);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing, false); // hard edges against the key colour
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPointF c(7.5, 7.5);
        for (int tooth = 0; tooth < 8; ++tooth) {
            // Save and restore make each tooth start from the untouched coordinate system. Without
            // them the moves and turns would add up and the teeth would leave the picture.
            p.save();
            p.translate(c);
            p.rotate(tooth * 45);
            // A tooth reaches from 7.5 down to 3.5 pixels from the centre. The disc of radius 5
            // drawn afterwards overlaps its inner end, so no gap shows between them.
            p.drawRect(QRectF(-1.5, -7.5, 3, 4));
            p.restore();
        }
        p.drawEllipse(c, 5.0, 5.0);
        // The hole is painted in the key colour because the saved BMP has no alpha to cut it with.
        p.setBrush(kKey);
        p.drawEllipse(c, 2.0, 2.0);
    }
    Save("setting_logo.bmp", logo);

    Save("dlg_listbox_item.bmp", States(30, 25, 2, [](QPainter& p, QRect r, int state) {
        const bool selected = state == 1;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, selected ? QColor(0xDC, 0xEB, 0xFB) : QColor(0xF3, 0xF8, 0xFE));
        g.setColorAt(1, selected ? QColor(0xB9, 0xD6, 0xF5) : QColor(0xE3, 0xEF, 0xFC));
        p.fillRect(r, g);
        p.setPen(selected ? QColor(0x6A, 0xA2, 0xDE) : QColor(0xB7, 0xD2, 0xF0));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        // The side lines use only the first and last of the 30 columns, so the middle third stays
        // uniform and can stretch.
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topRight(), r.bottomRight());
    }));
}

// The default avatar: a head and shoulders on a pale ground, one frame.
void DefaultAvatar(const QString& avatarDir)
{
    const int size = 38;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(kPale);
    {
        QPainter p(&img);
        // Without antialiasing the picture holds exactly two colours, which the two-entry palette
        // depends on. A blended edge pixel would match neither and be stored as index 1.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8F, 0xB4, 0xDA));
        p.drawEllipse(QRect(12, 6, 14, 14));
        p.drawEllipse(QRect(5, 22, 28, 26));
    }
    gifwriter::Image gif;
    gif.width = gif.height = size;
    // The mask removes the alpha byte that rgb() sets, leaving the 0xRRGGBB form the writer
    // expects. The pixel comparison below masks in the same way, so the two can be equal.
    gif.palette = {kPale.rgb() & 0xFFFFFF, QColor(0x8F, 0xB4, 0xDA).rgb() & 0xFFFFFF};
    gifwriter::Frame frame;
    frame.width = frame.height = size;
    // A single still frame needs neither delay nor transparency, so the control extension is left
    // out.
    frame.control = false;
    // Rows go in the outer loop because the writer wants the indexes row by row from the top, 38 x
    // 38 = 1444 of them.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            frame.pixels.push_back((img.pixel(x, y) & 0xFFFFFF) == gif.palette[0] ? 0 : 1);
    gif.frames.push_back(frame);
    // Two colours give the smallest code size, 2, so codes are 3 bits wide and the writer puts a
    // clear code between every two pixels. That makes 2889 codes, or 1084 bytes before the block
    // lengths, which hardly matters at this size.
    const std::string bytes = gifwriter::Write(gif);
    // Creates missing parent directories too and does nothing if the path exists. Its result is
    // not checked, because a failure shows up when the file is opened.
    QDir().mkpath(avatarDir);
    QFile out(avatarDir + "/gtouxiang0.gif");
    // The write is tried only if the open succeeded, and a short write counts as a failure as
    // well.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
}

} // namespace

void HallPictures(const QString& dir)
{
    // Captions need the font database, which needs an application; no
    // screen is needed for drawing into pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static
    // like the application itself.
    static int argc = 1;
    static char name[] = "skin_painter";
    static char* argv[] = {name, nullptr};
    // Built on the first call and reused by later ones, as a process may have only one. It must
    // come after the platform variable is set, since the platform is chosen during construction,
    // and before the first caption is drawn.
    static QGuiApplication app(argc, argv);
    // Has to precede the painters below, because Save builds each path from it. Among themselves
    // they can run in any order.
    g_dir = dir;
    MainWindowPictures();
    UserPanelPictures();
    LeftPanePictures();
    HallViewPictures();
    DownloadBarPictures();
    SettingsPictures();
    // Skins/CorvixClient/Main -> Skins/Avatar
    DefaultAvatar(QDir(dir + "/../../Avatar").absolutePath());
}
