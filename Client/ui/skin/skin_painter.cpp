// Draws the default skin: a calm blue frame with white caption glyphs.
// Pictures with states stack equal rows: normal, hover, pressed, disabled;
// 0xFF00FF marks what is transparent.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gif_writer.h"
#include "picture_kit.h"
#include "tambor_skin.h"

#include <cstdio>
#include <functional>

namespace {

const QColor kKey(0xFF, 0x00, 0xFF);
// The frame, the window foot, the login caption and the about banner share these colours, so a
// change here recolours them together. kEdge is the dark outer line of a frame piece and
// kEdgeLight the light line facing the window's content.
const QColor kCaptionTop(0x4A, 0x9B, 0xE8), kCaptionBottom(0x2B, 0x77, 0xCC);
const QColor kEdge(0x23, 0x63, 0xAD), kEdgeLight(0x8F, 0xC2, 0xF2);
// The output folder without a trailing slash. main sets it once, before the first painter runs,
// and the painters here build their paths from it.
QString g_dir;

// Writes one finished picture into g_dir under the given name. A failed write is reported with its
// path and the run goes on with the next picture.
void Save(const QString& name, const QImage& image)
{
    // The name is appended after a slash, so it must be a bare file name. The conversion to 24-bit
    // RGB below drops any alpha channel, which is why pictures that need real transparency are
    // saved as PNG without this function.
    QString path = g_dir + "/" + name;
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A vertical gradient band, as caption and panel backgrounds.
QImage Band(int w, int h, QColor top, QColor bottom, bool lightTopLine = true)
{
    // The gradient covers the whole picture, so Make's background colour never shows. Nothing
    // varies from left to right apart from the end points of the line, which span the full width,
    // so the band can be repeated or stretched sideways without a seam.
    QImage img = Make(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    // The highlight replaces the gradient's first row with a tint 18 percent brighter than the top
    // colour. Callers pass false where the band continues a surface above it, since the line would
    // cut across the join.
    if (lightTopLine) {
        p.setPen(top.lighter(118));
        p.drawLine(0, 0, w - 1, 0);
    }
    return img;
}

// Caption buttons: a glyph on the key colour, a soft plate when pointed at.
QImage CaptionButton(int w, int h, const std::function<void(QPainter&, QRectF)>& glyph, QColor hot)
{
    // States calls the lambda once for a row, with that row's rectangle and its number: 0 normal,
    // 1 hover, 2 pressed, 3 disabled. The plate goes down first so that the glyph lies on top of
    // it.
    return States(w, h, 4, [&](QPainter& p, QRect r, int state) {
        if (state == 1 || state == 2) {
            p.setPen(Qt::NoPen);
            // The pressed plate is derived from the hover colour, so a caller chooses a single
            // colour. Rows 0 and 3 get no plate and keep the key colour around the glyph.
            p.setBrush(state == 1 ? hot : hot.darker(125));
            p.drawRect(r);
        }
        // Smoothed edges would blend the ink with the key colour, and those mixed pixels would no
        // longer match the key and would show as a pink fringe.
        p.setRenderHint(QPainter::Antialiasing, false);
        QColor ink = state == 3 ? QColor(0xB8, 0xC8, 0xD8) : QColor(Qt::white);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap));
        p.setBrush(Qt::NoBrush);
        // The glyph gets a 10 by 10 box around the middle of the row. For a 38 by 27 row at the
        // origin the centre is (18, 13), as QRect rounds down, so the box runs from (13, 8) to
        // (23, 18). Its corners are whole numbers, which keeps the lines crisp.
        QRectF box(r.center().x() - 5, r.center().y() - 5, 10, 10);
        glyph(p, box);
    });
}

// A rounded push-button face; the corners outside are the key colour.
QImage ButtonFace(int w, int rowHeight, QColor base, QColor border)
{
    // The four rows share one shape and differ in their two gradient colours. The normal look runs
    // from a lighter top to the base colour, and hover lifts both ends.
    return States(w, rowHeight, 4, [&](QPainter& p, QRect r, int state) {
        QColor top = base.lighter(112), bottom = base;
        if (state == 1)
            top = base.lighter(125), bottom = base.lighter(108);
        // Pressed turns the gradient over: the top becomes darker than the bottom, which makes the
        // face look sunk in.
        if (state == 2)
            top = base.darker(108), bottom = base.lighter(104);
        // The disabled row ignores base and border, so disabled buttons look the same grey
        // whatever colours the caller chose.
        if (state == 3)
            top = QColor(0xEE, 0xEE, 0xEE), bottom = QColor(0xDD, 0xDD, 0xDD);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The gradient's ends come from the row's own rectangle, so the shading starts afresh in
        // each row instead of running once down the whole stack.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        // The outline is stroked on the path's edges, one pixel past the last column and row of an
        // unshrunk rectangle. For a 60 by 24 row at the origin the face is 59 by 23, so the lines
        // fall on column 59 and row 23; without the cut they would fall on 60 and 24, outside the
        // row.
        QRect face = r.adjusted(0, 0, -1, -1);
        QPainterPath path;
        path.addRoundedRect(face, 3, 3);
        p.fillPath(path, g);
        p.setPen(state == 3 ? QColor(0xC0, 0xC0, 0xC0) : border);
        p.drawPath(path);
    });
}

// Paints the border pieces of two kinds of window. A window's frame is cut into corners, middles
// and sides, and the pieces of one edge share their height or width so that they meet without a
// step.
void Frames()
{
    // Popup and resizable windows: a 27-pixel caption and 4-pixel borders.
    QImage top = Band(6, 27, kCaptionTop, kCaptionBottom);
    // One picture serves both top corners, because a band has no left or right side to mirror.
    Save("dlg_topleft.bmp", top);
    Save("dlg_topmid.bmp", Band(4, 27, kCaptionTop, kCaptionBottom));
    Save("dlg_topright.bmp", top);
    // Draws a side piece, with the dark line on the outer edge and the light one on the inner.
    // With a width of 4 the left piece has dark on column 0 and light on column 3, and the right
    // piece has them swapped.
    auto side = [](int w, int h, bool left) {
        QImage img = Make(w, h, kCaptionBottom);
        QPainter p(&img);
        p.setPen(kEdge);
        p.drawLine(left ? 0 : w - 1, 0, left ? 0 : w - 1, h - 1);
        p.setPen(kEdgeLight);
        p.drawLine(left ? w - 1 : 0, 0, left ? w - 1 : 0, h - 1);
        return img;
    };
    Save("dlg_left.bmp", side(4, 8, true));
    Save("dlg_right.bmp", side(4, 8, false));
    // The same idea laid flat: light on the first row, towards the content, and dark on the last
    // row, the outer edge. The fill matches the side pieces, so the corners join them in colour.
    auto bottom = [](int w, int h) {
        QImage img = Make(w, h, kCaptionBottom);
        QPainter p(&img);
        p.setPen(kEdgeLight);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(kEdge);
        p.drawLine(0, h - 1, w - 1, h - 1);
        return img;
    };
    // The corners carry no vertical edge line of their own, so the same 4 by 4 piece does for all
    // three.
    Save("dlg_bottomleft.bmp", bottom(4, 4));
    Save("dlg_bottommid.bmp", bottom(4, 4));
    Save("dlg_bottomright.bmp", bottom(4, 4));

    // The main window: a tall head band, 6-pixel sides and a 27-pixel foot.
    auto head = [](int w) {
        // The three stops brighten the top, reach the caption colour at 0.3, about row 32 of 106,
        // and then darken slowly down to the caption's bottom colour, the fill of the side pieces
        // below.
        QImage img = Make(w, 106);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 106);
        g.setColorAt(0, kCaptionTop.lighter(108));
        g.setColorAt(0.3, kCaptionTop);
        g.setColorAt(1, kCaptionBottom);
        p.fillRect(img.rect(), g);
        p.setPen(kCaptionTop.lighter(125));
        p.drawLine(0, 0, w - 1, 0);
        return img;
    };
    Save("main_topleft.bmp", head(8));
    Save("main_topmid.bmp", head(4));
    Save("main_topright.bmp", head(8));
    Save("main_left.bmp", side(6, 8, true));
    Save("main_right.bmp", side(6, 8, false));
    // The foot starts in the colour that fills the side pieces and darkens to the edge colour. It
    // has no highlight, because a light first row would draw a line where it meets them.
    Save("main_bottomleft.bmp", Band(8, 27, kCaptionBottom, kEdge, false));
    Save("main_bottommid.bmp", Band(4, 27, kCaptionBottom, kEdge, false));
    Save("main_bottomright.bmp", Band(8, 27, kCaptionBottom, kEdge, false));
    Save("main_head_bk.bmp", Band(4, 64, QColor(0xE9, 0xF3, 0xFC), QColor(0xD4, 0xE6, 0xF7)));
    Save("mini_task_top.bmp", Band(4, 32, kCaptionTop, kCaptionBottom));
    Save("dlg_bk1.bmp", Band(4, 120, QColor(0xF4, 0xF9, 0xFE), QColor(0xE3, 0xEF, 0xFA), false));
}

// Paints the caption buttons by handing CaptionButton a small glyph routine for each. The lambdas
// draw inside the box they are given and leave pen and plate alone, so the state colours stay in
// one place.
void CaptionButtons()
{
    // The blue plate is for ordinary buttons, and red marks the ones that close.
    const QColor hot(0x6C, 0xB2, 0xF0), red(0xE0, 0x4B, 0x4B);
    auto cross = [](QPainter& p, QRectF b) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    };
    Save("close.bmp", CaptionButton(38, 27, cross, red));
    Save("close2.bmp", CaptionButton(36, 27, cross, red));
    Save("min.bmp", CaptionButton(32, 27, [](QPainter& p, QRectF b) { p.drawLine(b.bottomLeft(), b.bottomRight()); }, hot));
    Save("max.bmp", CaptionButton(33, 27, [](QPainter& p, QRectF b) { p.drawRect(b); }, hot));
    // Two overlapping windows: the front one is a full box moved 3 pixels down and left, and of
    // the one behind it just the top and right edges are drawn, since the rest would be hidden.
    // This drawLine form takes whole numbers, which loses nothing because the box has whole
    // corners.
    Save("restore.bmp", CaptionButton(33, 27, [](QPainter& p, QRectF b) {
             p.drawRect(b.adjusted(0, 3, -3, 0));
             p.drawLine(b.left() + 3, b.top(), b.right(), b.top());
             p.drawLine(b.right(), b.top(), b.right(), b.bottom() - 3);
         }, hot));
    // Three bars 4 pixels apart, each reaching 2 pixels beyond the box on both sides. In a
    // 21-pixel row at the origin the box starts at 5, so the bars lie at 6, 10 and 14.
    Save("menu.bmp", CaptionButton(66, 21, [](QPainter& p, QRectF b) {
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(b.left() - 2, b.top() + 1 + i * 4), QPointF(b.right() + 2, b.top() + 1 + i * 4));
         }, hot));
}

// Paints the pictures of the ordinary controls: buttons, tabs, list and tree parts, toolbars and
// small icons. Some hold state rows from States, others hold equal cells side by side that are
// told apart by their horizontal position, so cell sizes must not change on their own.
void Controls()
{
    Save("dlg_btn.bmp", ButtonFace(60, 24, QColor(0xD9, 0xEA, 0xFA), QColor(0x7F, 0xAE, 0xDD)));
    Save("btns_default.bmp", ButtonFace(60, 24, QColor(0xF2, 0xF2, 0xF2), QColor(0xB5, 0xB5, 0xB5)));
    // The emoticon picker's category tabs: square, so no key colour shows
    // where its buttons copy the picture as it is.
    Save("face_tab.bmp", States(45, 20, 4, [](QPainter& p, QRect r, int state) {
             // The pressed tab is plain white from top to bottom. A disabled tab shares the normal
             // gradient and differs in its grey outline alone.
             const QColor top = state == 2 ? QColor(0xFF, 0xFF, 0xFF) : state == 1 ? QColor(0xF7, 0xFB, 0xFF)
                                                                                   : QColor(0xF0, 0xF6, 0xFC);
             const QColor bottom = state == 2 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xDD, 0xEA, 0xF7);
             QLinearGradient g(r.topLeft(), r.bottomLeft());
             g.setColorAt(0, top);
             g.setColorAt(1, bottom);
             p.fillRect(r, g);
             p.setPen(state == 3 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x8C, 0xB6, 0xC4));
             // QRect's right and bottom are the last pixels inside it, so these lines stay within
             // the tab without any shrinking.
             p.drawLine(r.topLeft(), r.topRight());
             p.drawLine(r.topLeft(), r.bottomLeft());
             p.drawLine(r.topRight(), r.bottomRight());
             if (state != 2) // the pressed tab opens onto the grid
                 p.drawLine(r.bottomLeft(), r.bottomRight());
         }));
    Save("main_user_btn.bmp", ButtonFace(48, 22, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("listctrl_head_bk.bmp", Band(4, 24, QColor(0xFB, 0xFD, 0xFF), QColor(0xE2, 0xEC, 0xF6)));
    // Two columns, a darker one beside a white one, give the divider an engraved look.
    QImage splitter = Make(2, 24, QColor(0xC4, 0xD5, 0xE6));
    for (int y = 0; y < 24; ++y)
        splitter.setPixelColor(1, y, Qt::white);
    Save("listctrl_head_splitter.bmp", splitter);
    // Two 8-pixel cells: the first arrow keeps to columns 0 to 7 and the second to 8 to 15.
    QImage arrows = Make(16, 8);
    {
        QPainter p(&arrows);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4F, 0x7F, 0xB0));
        p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(7, 2), QPoint(4, 6)}));  // descending
        p.drawPolygon(QPolygon({QPoint(9, 6), QPoint(15, 6), QPoint(12, 2)})); // ascending
    }
    Save("listctrl_head_arrow.bmp", arrows);
    // Three rows, where row 1 has the stronger blue and rows 0 and 2 look alike. The border is a
    // darker shade of whichever fill was chosen.
    Save("listctrl_item.bmp", States(30, 20, 3, [](QPainter& p, QRect r, int state) {
             QColor c = state == 1 ? QColor(0xC6, 0xE0, 0xFA) : QColor(0xDD, 0xEC, 0xFB);
             p.fillRect(r, c);
             p.setPen(c.darker(112));
             p.drawRect(r.adjusted(0, 0, -1, -1));
         }));
    Save("horn_bar_bk.bmp", Band(4, 30, QColor(0xF6, 0xFA, 0xFE), QColor(0xE4, 0xEE, 0xF8)));
    Save("horn_bar_bk2.bmp", Band(4, 30, QColor(0xB0, 0x76, 0xD6), QColor(0x8C, 0x52, 0xB8))); // white captions on it
    Save("chat_toolbar_bk.bmp", Band(4, 28, QColor(0xF8, 0xFB, 0xFE), QColor(0xE8, 0xF0, 0xF8)));
    Save("chat_toolbar_bk2.bmp", Band(4, 28, QColor(0xF2, 0xF7, 0xFC), QColor(0xE0, 0xEA, 0xF5)));
    QImage palette = Make(16, 16); // the colour dialog's caption picture, on the key colour
    {
        QPainter p(&palette);
        p.setPen(QColor(0x80, 0x60, 0x30));
        p.setBrush(QColor(0xF4, 0xE2, 0xB8));
        p.drawEllipse(QRect(1, 2, 14, 12));
        // dots and at are read with the same index, so they must keep the same length, and the
        // loop's limit of 4 has to follow any change.
        const QColor dots[] = {QColor(0xE5, 0x39, 0x35), QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5),
                               QColor(0xFD, 0xD8, 0x35)};
        const QPoint at[] = {QPoint(4, 5), QPoint(8, 4), QPoint(11, 7), QPoint(5, 9)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawRect(QRect(at[i], QSize(2, 2)));
        }
    }
    Save("color.bmp", palette);
    Save("tree_parent_item.bmp", States(30, 26, 4, [](QPainter& p, QRect r, int state) {
             // Rows 0 and 3 share the palest top colour, and the bottom colour is worked out from
             // the top, so the shading keeps its strength in all four rows.
             QColor top = state == 2 ? QColor(0xC9, 0xE1, 0xF8) : state == 1 ? QColor(0xF1, 0xF7, 0xFD) : QColor(0xF7, 0xFA, 0xFD);
             QLinearGradient g(r.topLeft(), r.bottomLeft());
             g.setColorAt(0, top);
             g.setColorAt(1, top.darker(106));
             p.fillRect(r, g);
             p.setPen(QColor(0xD6, 0xE3, 0xF0));
             p.drawLine(r.bottomLeft(), r.bottomRight());
         }));
    // Two rows here rather than four, and row 0 is the deeper blue of the two.
    Save("tree_child_item.bmp", States(30, 22, 2, [](QPainter& p, QRect r, int state) {
             p.fillRect(r, state == 0 ? QColor(0xD2, 0xE6, 0xFA) : QColor(0xEB, 0xF4, 0xFD));
         }));
    // Two 16-pixel cells, the expanded mark in the first and the collapsed one in the second,
    // which is why the second triangle's columns start at 21.
    QImage glyphs = Make(32, 16);
    {
        QPainter p(&glyphs);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x5A, 0x86, 0xB4));
        p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(12, 5), QPoint(8, 11)}));    // expanded
        p.drawPolygon(QPolygon({QPoint(21, 3), QPoint(21, 12), QPoint(27, 8)})); // collapsed
    }
    Save("tree_item_arrow.bmp", glyphs);
    Save("comobobox_arrow.bmp", States(16, 16, 4, [](QPainter& p, QRect r, int state) {
             if (state == 1 || state == 2)
                 p.fillRect(r, state == 1 ? QColor(0xDD, 0xEC, 0xFB) : QColor(0xC4, 0xDC, 0xF5));
             p.setPen(Qt::NoPen);
             p.setBrush(state == 3 ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x4F, 0x7F, 0xB0));
             QPoint c = r.center();
             // The triangle is placed relative to the row's centre. In a 16 by 16 row at the
             // origin the centre is (7, 7), which gives the corners (3, 5), (11, 5) and (7, 10).
             p.drawPolygon(QPolygon({c + QPoint(-4, -2), c + QPoint(4, -2), c + QPoint(0, 3)}));
         }));
    QImage icons = Make(96, 16);
    {
        QPainter p(&icons);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colors[6] = {QColor(0x3A, 0x8E, 0xE6), QColor(0x3C, 0xB3, 0x71), QColor(0xF0, 0xA0, 0x30),
                                  QColor(0x9B, 0x59, 0xB6), QColor(0xE7, 0x4C, 0x3C), QColor(0x34, 0x98, 0xAA)};
        for (int i = 0; i < 6; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i]);
            // Each tile is 13 wide in a 16-pixel cell and starts 1.5 in, so the margins are equal.
            // The third one, with i at 2, spans 33.5 to 46.5 within the cell from 32 to 48.
            p.drawRoundedRect(QRectF(i * 16 + 1.5, 1.5, 13, 13), 3, 3);
        }
    }
    Save("head_listbox.bmp", icons);
}

void Badges()
{
    // Host levels: a diamond that warms from blue to gold; VIP marks.
    for (int level = 1; level <= 10; ++level) {
        QImage img = Make(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The hue falls by 17 a level, from 193 at level 1 to 40 at level 10. QColor takes no hue
        // below zero apart from -1, and this formula would give -11 at level 13, so more levels
        // need a smaller step.
        QColor c = QColor::fromHsv(210 - level * 17, 170, 230);
        p.setPen(c.darker(140));
        p.setBrush(c);
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(8, 14), QPoint(2, 8)}));
        Save(QString("zb%1.bmp").arg(level), img);
    }
    // The rounded plate is drawn one pixel smaller than the picture because its outline falls on
    // the far column and row. The first two strokes form a V, and the last is a plain upright.
    auto vip = [](QColor c) {
        QImage img = Make(24, 14);
        QPainter p(&img);
        p.setPen(c.darker(130));
        p.setBrush(c);
        p.drawRoundedRect(QRect(0, 0, 23, 13), 3, 3);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(6, 3, 9, 10);
        p.drawLine(9, 10, 12, 3);
        p.drawLine(15, 3, 15, 10);
        return img;
    };
    Save("redvip.bmp", vip(QColor(0xE0, 0x3C, 0x3C)));
    Save("purplrvip.bmp", vip(QColor(0x8E, 0x44, 0xAD)));
    // The message box's three icons side by side: information, warning, note.
    QImage icons = Make(120, 40);
    {
        QPainter p(&icons);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor colors[3] = {QColor(0x2F, 0x80, 0xD8), QColor(0xF0, 0x9C, 0x20), QColor(0x2E, 0xA8, 0x62)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i]);
            // Each icon has a 40-pixel cell with a 32-pixel circle set 4 in. The white bars start
            // at 18 and are 4 wide, so they centre on 20, the middle of the circle; for the second
            // icon that is 60.
            p.drawEllipse(QRect(i * 40 + 4, 4, 32, 32));
            p.setBrush(Qt::white);
            // The middle icon has a long bar above a dot, an exclamation mark. The other two have
            // the dot above the bar, an i, and are told apart by their colour.
            if (i == 1) {
                p.drawRect(i * 40 + 18, 10, 4, 14);
                p.drawRect(i * 40 + 18, 27, 4, 4);
            } else {
                p.drawRect(i * 40 + 18, 9, 4, 4);
                p.drawRect(i * 40 + 18, 16, 4, 15);
            }
        }
    }
    Save("dlg_msg_icon.bmp", icons);
}

// The tray tip's pictures: its close button (four state rows) and its
// information icon (with alpha, kept as PNG).
void TrayTip()
{
    // This button does not go through CaptionButton, because its plate keeps a one-pixel margin
    // and its cross changes colour: slate at rest, white on the red plates, grey when disabled.
    Save("tray_tip_close.bmp", States(16, 16, 4, [](QPainter& p, QRect r, int state) {
             if (state == 1 || state == 2) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(state == 1 ? QColor(0xE0, 0x4B, 0x4B) : QColor(0xB8, 0x36, 0x36));
                 p.drawRect(r.adjusted(1, 1, -1, -1));
             }
             QColor ink = state == 3 ? QColor(0xB0, 0xB0, 0xB0) : state == 0 ? QColor(0x5A, 0x6E, 0x82) : QColor(Qt::white);
             p.setPen(QPen(ink, 2));
             p.drawLine(r.left() + 5, r.top() + 5, r.right() - 5, r.bottom() - 5);
             p.drawLine(r.right() - 5, r.top() + 5, r.left() + 5, r.bottom() - 5);
         }));
    // With a real alpha channel the circle's smoothed edge fades into transparency, so smoothing
    // is welcome here, unlike in the pictures that rely on the key colour. Save would throw the
    // alpha away, hence the separate write below.
    QImage info(32, 32, QImage::Format_ARGB32);
    info.fill(Qt::transparent);
    {
        QPainter p(&info);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2F, 0x80, 0xD8));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 7, 4, 4));
        p.drawRect(QRectF(14, 13, 4, 12));
    }
    QString path = g_dir + "/tray_tip_info.png";
    if (!info.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// An animated badge: a shape in one colour with a light band that sweeps
// across it in three frames; index 0 is transparent.
void SaveBadgeGif(const QString& name, int shape, QColor base)
{
    // Paints the frames as ordinary images, turns their pixels into palette numbers and hands the
    // result to gifwriter. The outline stays the same throughout, and just the light band moves.
    const int size = 16;
    QColor light = base.lighter(150), dark = base.darker(150);
    gifwriter::Image gif;
    gif.width = gif.height = size;
    // The order fixes the pixel numbers: 0 key colour, 1 base, 2 light, 3 dark. Masking with
    // 0xFFFFFF removes the alpha byte, which must also be done to the pixels compared with these
    // entries below.
    gif.palette = {0xFF00FF, base.rgb() & 0xFFFFFF, light.rgb() & 0xFFFFFF, dark.rgb() & 0xFFFFFF};
    gif.loop = true;
    QPolygon outline;
    switch (shape) {
    case 0: // a cap
        outline = QPolygon({QPoint(1, 13), QPoint(1, 5), QPoint(5, 9), QPoint(8, 2), QPoint(11, 9), QPoint(15, 5), QPoint(15, 13)});
        break;
    case 1: // a star
        outline = QPolygon({QPoint(8, 0), QPoint(10, 6), QPoint(15, 6), QPoint(11, 9), QPoint(13, 15), QPoint(8, 11),
                            QPoint(3, 15), QPoint(5, 9), QPoint(1, 6), QPoint(6, 6)});
        break;
    default: // a diamond
        outline = QPolygon({QPoint(8, 0), QPoint(15, 7), QPoint(8, 15), QPoint(1, 7)});
        break;
    }
    for (int f = 0; f < 3; ++f) {
        QImage img(size, size, QImage::Format_RGB32);
        img.fill(QColor(0xFF, 0x00, 0xFF));
        QPainter p(&img);
        // Smoothing must stay off: a blended pixel would match none of the four palette colours,
        // fall back to index 0 and leave a hole in the badge.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(dark);
        p.setBrush(base);
        p.drawPolygon(outline);
        // The clip keeps the band inside the badge. Without it the light stripe would also be
        // painted over the key colour around the shape.
        p.setClipRegion(QRegion(outline));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        // The band is a slanted stripe 3 pixels wide whose top lies 6 pixels to the right of its
        // foot. Its left foot starts at -2, 4 and 10 in the three frames; in the second one it
        // runs from 4 to 7 at the bottom and from 10 to 13 at the top.
        int x = f * 6 - 2;
        p.drawPolygon(QPolygon({QPoint(x, 16), QPoint(x + 3, 16), QPoint(x + 9, 0), QPoint(x + 6, 0)}));
        p.end();
        gifwriter::Frame frame;
        frame.width = frame.height = size;
        frame.delay = 20;
        // In GIF terms 2 means that the frame's area is cleared before the next frame is shown, so
        // nothing of the old band lingers.
        frame.disposal = 2;
        frame.transparent = 0;
        for (int y = 0; y < size; ++y)
            for (int xx = 0; xx < size; ++xx) {
                // An RGB32 pixel comes back with its alpha byte set, so it is masked to compare
                // equal to the palette entries.
                QRgb c = img.pixel(xx, y) & 0xFFFFFF;
                uint8_t index = 0;
                // A pixel without a match keeps index 0 and turns transparent. The search does not
                // stop at the first match, so if two entries held the same colour the later one
                // would win.
                for (size_t i = 0; i < gif.palette.size(); ++i)
                    if (gif.palette[i] == c)
                        index = static_cast<uint8_t>(i);
                // Pixels are appended row by row from the top left, 256 to a frame.
                frame.pixels.push_back(index);
            }
        gif.frames.push_back(frame);
    }
    std::string bytes = gifwriter::Write(gif);
    QFile out(g_dir + "/" + name);
    // When opening fails the write is not attempted. A short write counts as a failure too, and
    // both end in the same message. The length is passed explicitly because GIF data contains zero
    // bytes.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
}

// Feeds SaveBadgeGif from a table of named badges and then from three runs of levels, where the
// hue is computed from the level number.
void BadgeAnimations()
{
    struct Badge {
        const char* file;
        // Chooses the outline in SaveBadgeGif: 0 is the cap, 1 the star, and other values give the
        // diamond.
        int shape;
        QColor color;
    };
    // The file names are what others look up, so their odd spellings must stay. The last two
    // entries differ from earlier ones in letter case alone and have the same shape and colour, so
    // on a file system that ignores case the second write leaves the same picture.
    const Badge badges[] = {
        {"RedCap.gif", 0, QColor(0xE0, 0x3C, 0x3C)},      {"GlodVip.gif", 2, QColor(0xE8, 0xB0, 0x20)},
        {"NewUser.gif", 1, QColor(0x3C, 0xB3, 0x71)},     {"PurpleCap.gif", 0, QColor(0x8E, 0x44, 0xAD)},
        {"SuperCap.gif", 0, QColor(0x2F, 0x80, 0xD8)},    {"KingCap.gif", 0, QColor(0xD4, 0xA0, 0x17)},
        {"SuperManager.gif", 2, QColor(0x2E, 0x86, 0xC1)}, {"fightwinneruser.gif", 1, QColor(0xC0, 0x39, 0x2B)},
        {"fightwifeuser.gif", 1, QColor(0xE8, 0x6A, 0xA0)}, {"SmashEggSuperManGif.gif", 2, QColor(0xF0, 0x9C, 0x20)},
        {"star1speaker.gif", 1, QColor(0x5D, 0xAD, 0xE2)}, {"star2speaker.gif", 1, QColor(0x48, 0xC9, 0xB0)},
        {"star3speaker.gif", 1, QColor(0xF4, 0xD0, 0x3F)}, {"star4speaker.gif", 1, QColor(0xEB, 0x98, 0x4E)},
        {"star5speaker.gif", 1, QColor(0xE7, 0x4C, 0x3C)}, {"starsuperspeaker.gif", 1, QColor(0xAF, 0x7A, 0xC5)},
        {"starsuperspeakerex.gif", 1, QColor(0x88, 0x4E, 0xA0)}, {"SuperManagerPlus.gif", 2, QColor(0x1A, 0x5C, 0x9E)},
        {"sysMgr.gif", 2, QColor(0x55, 0x65, 0x75)},      {"seller.gif", 0, QColor(0x27, 0xAE, 0x60)},
        // The spelling chat lines name; web panes match names exactly.
        {"starSuperspeaker.gif", 1, QColor(0xAF, 0x7A, 0xC5)}, {"starSuperspeakerex.gif", 1, QColor(0x88, 0x4E, 0xA0)},
    };
    for (const Badge& b : badges)
        SaveBadgeGif(b.file, b.shape, b.color);
    // Host levels 11 to 31: diamonds warming from blue to red; wealth levels
    // 0 to 26: stars from green to gold.
    // The big-screen room's level badge draws levels 1 to 10 from pictures too.
    for (int level = 1; level <= 10; ++level)
        SaveBadgeGif(QString("zb%1.gif").arg(level), 2, QColor::fromHsv(210 - level * 17, 170, 230));
    // The hue drops by 10 a level, from 220 at level 11 to 20 at level 31, and so stays above
    // zero. The names carry on from the loop before without overlapping it.
    for (int level = 11; level <= 31; ++level)
        SaveBadgeGif(QString("zb%1.gif").arg(level), 2, QColor::fromHsv(220 - (level - 11) * 10, 180, 225));
    // These files are named by the bare number, which keeps them apart from the zb ones. The hue
    // goes from 120 at level 0 to 16 at level 26, and a step of 5 would already take it below
    // zero.
    for (int level = 0; level <= 26; ++level)
        SaveBadgeGif(QString("%1.gif").arg(level), 1, QColor::fromHsv(120 - level * 4, 190, 220));
}

// The main window's frame pieces, the login dialog, the close and waiting
// dialogs and the about banner.
void MainAndLoginWindows()
{
    const QColor body(0xEA, 0xF6, 0xFF), blue(0x2B, 0x77, 0xCC), paleBlue(0xD4, 0xE6, 0xF7);
    auto ornament = [&](int w) {
        QImage img = Make(w, 30);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x8F, 0xC2, 0xF2), 2));
        // Half circles 16 wide are set every 18 pixels, which leaves a gap of 2. A width of 120
        // gives six, starting at 4 and ending with the one at 94. Qt counts angles in sixteenths
        // of a degree, hence the factor of 16.
        for (int x = 4; x < w - 8; x += 18)
            p.drawArc(QRect(x, 6, 16, 16), 0, 180 * 16);
        return img;
    };
    Save("main_huawen1.bmp", ornament(120));
    Save("main_huawen2.bmp", ornament(90));
    const QColor hot(0x6C, 0xB4, 0xF4);
    Save("mainmin.bmp", CaptionButton(32, 27, [](QPainter& p, QRectF b) { p.drawLine(b.bottomLeft(), b.bottomRight()); }, hot));
    Save("mainmax.bmp", CaptionButton(33, 27, [](QPainter& p, QRectF b) { p.drawRect(b); }, hot));
    Save("mainstore.bmp", CaptionButton(33, 27, [](QPainter& p, QRectF b) {
        p.drawRect(b.adjusted(0, 3, -3, 0));
        p.drawLine(b.topLeft() + QPointF(3, 0), b.topRight());
    }, hot));
    Save("mainclose.bmp", CaptionButton(38, 27, [](QPainter& p, QRectF b) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    }, QColor(0xE0, 0x4B, 0x4B)));
    Save("hallmenu.bmp", ButtonFace(66, 21, paleBlue, blue));
    Save("tabctrl_item.bmp", ButtonFace(90, 26, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("tab_btns.bmp", States(90, 26, 7, [&](QPainter& p, QRect r, int state) {
        // The top 2 pixels of each row are left unpainted, so the tab stands a little lower than
        // its row. Odd rows are white and even ones pale blue.
        p.fillRect(r.adjusted(0, 2, 0, 0), state % 2 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE4, 0xF0, 0xFB));
        p.setPen(QColor(0x8D, 0xB6, 0xE0));
        p.drawRect(r.adjusted(0, 2, -1, -1));
    }));
    Save("netrate.bmp", States(20, 16, 10, [&](QPainter& p, QRect r, int state) {
        for (int bar = 0; bar < 5; ++bar) {
            // Row 0 has five green bars and row 4 has one, and rows 5 to 9 repeat the series. For
            // row 7 the remainder is 2, so three bars are green and two grey.
            QColor c = bar < 5 - state % 5 ? QColor(0x3C, 0xB3, 0x71) : QColor(0xC8, 0xC8, 0xC8);
            // Each bar is 2 pixels taller than the one before and starts 2 higher, so they all
            // stand on the row's last line. In row 0 the fifth is 11 tall and covers 5 to 15.
            p.fillRect(r.left() + 2 + bar * 3, r.bottom() - 2 - bar * 2, 2, 3 + bar * 2, c);
        }
    }));
    {
        // The ground is a solid pale blue instead of the key colour, so the smoothed edges of the
        // horn blend into a colour that is meant to be seen.
        QImage horn = Make(24, 20, QColor(0xF6, 0xFA, 0xFE));
        QPainter p(&horn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xF0, 0x9C, 0x20));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(10, 8), QPoint(18, 3), QPoint(18, 17), QPoint(10, 12), QPoint(4, 12)}));
        Save("AdHorn.bmp", horn);
    }

    // Login dialog: caption, bottom edge, close button, its button, the waiting bar.
    Save("login_topleft.bmp", Band(8, 31, kCaptionTop, kCaptionBottom));
    Save("login_topmid.bmp", Band(4, 31, kCaptionTop, kCaptionBottom));
    Save("login_topright.bmp", Band(8, 31, kCaptionTop, kCaptionBottom));
    // Six rows in the dialog's body colour with a blue line on the last one, which closes the
    // window at the bottom.
    auto bottom = [&](int w) {
        QImage img = Make(w, 6, body);
        QPainter p(&img);
        p.setPen(QColor(0x00, 0x6E, 0xB2));
        p.drawLine(0, 5, w, 5);
        return img;
    };
    Save("login_bottomleft.bmp", bottom(6));
    Save("login_bottommid.bmp", bottom(4));
    Save("login_bottomright.bmp", bottom(6));
    Save("login_close.bmp", CaptionButton(28, 20, [](QPainter& p, QRectF b) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    }, QColor(0xE0, 0x4B, 0x4B)));
    Save("login_login.bmp", ButtonFace(110, 32, QColor(0x4A, 0x9B, 0xE8), QColor(0x23, 0x63, 0xAD)));
    Save("login_userlogin.bmp", ButtonFace(90, 32, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("login_regsiter.bmp", ButtonFace(90, 32, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("QQ.bmp", ButtonFace(89, 26, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("weibo.bmp", ButtonFace(89, 26, QColor(0xFB, 0xE8, 0xE4), QColor(0xE0, 0x9D, 0x8D)));
    {
        // The track's outline takes its first and last rows and columns, which leaves 6 rows of
        // fill. The rectangle is given as 406 by 7 because the pen draws on the far edge as well.
        QImage track = Make(407, 8, QColor(0xD9, 0xE6, 0xF2));
        QPainter p(&track);
        p.setPen(QColor(0xB5, 0xC9, 0xDD));
        p.drawRect(0, 0, 406, 7);
        p.end();
        if (!track.save(g_dir + "/login_progress.png", "PNG"))
            std::fprintf(stderr, "cannot write login_progress.png\n");
        // The moving light is 6 high, just what fits between the track's two border lines. Its
        // gradient begins and ends in the track's fill colour, so its ends melt into the track.
        QImage flash = Make(84, 6, QColor(0x4A, 0x9B, 0xE8));
        QPainter f(&flash);
        QLinearGradient g(0, 0, 84, 0);
        g.setColorAt(0, QColor(0xD9, 0xE6, 0xF2));
        g.setColorAt(0.5, QColor(0x4A, 0x9B, 0xE8));
        g.setColorAt(1, QColor(0xD9, 0xE6, 0xF2));
        f.fillRect(flash.rect(), g);
        f.end();
        if (!flash.save(g_dir + "/login_flash.png", "PNG"))
            std::fprintf(stderr, "cannot write login_flash.png\n");
    }

    // Close dialog buttons (the label is drawn by the button), waiting box.
    Save("btn_changeuser.bmp", ButtonFace(110, 40, QColor(0xE4, 0xF0, 0xFB), QColor(0x8D, 0xB6, 0xE0)));
    Save("btn_safeclose.bmp", ButtonFace(110, 40, QColor(0xFB, 0xE8, 0xE4), QColor(0xE0, 0x9D, 0x8D)));
    {
        QImage bk = Make(267, 88, body);
        QPainter p(&bk);
        p.fillRect(0, 0, 267, 24, QColor(0x4A, 0x9B, 0xE8));
        p.setPen(QColor(0x23, 0x63, 0xAD));
        p.drawRect(0, 0, 266, 87);
        // Smoothing is switched on after the straight frame is drawn, for the arc's sake. The arc
        // covers 270 degrees, three quarters of a ring.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x4A, 0x9B, 0xE8), 3));
        p.drawArc(QRect(120, 32, 26, 26), 0, 270 * 16);
        Save("waiting_bk.bmp", bk);
    }
    Save("waitting_close.bmp", CaptionButton(16, 16, [](QPainter& p, QRectF b) {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    }, QColor(0xE0, 0x4B, 0x4B)));

    // The about banner lives in the skin's Images folder.
    {
        QImage banner = Make(378, 53, kCaptionBottom);
        QPainter p(&banner);
        QLinearGradient g(0, 0, 378, 0);
        g.setColorAt(0, kCaptionBottom);
        g.setColorAt(1, kCaptionTop);
        p.fillRect(banner.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        // Six translucent discs step 14 pixels to the right while their radius shrinks by 4, from
        // 30 at 300 to 10 at 370. They overlap, and the picture gets brighter where they do. A
        // seventh or eighth would still have a positive radius, a ninth would not.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPoint(300 + i * 14, 26), 30 - i * 4, 30 - i * 4);
        p.end();
        // This folder lies beside g_dir, not in it, so it has to be created here; main creates
        // g_dir alone, and saving an image does not create folders.
        QDir().mkpath(g_dir + "/../Images");
        const QString path = g_dir + "/../Images/about.bmp";
        if (!banner.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

} // namespace

// These painters are defined in other source files and declared here by hand, so a changed
// parameter list shows up when linking, not when compiling. They take the folder as an argument
// because g_dir is private to this file.
void GiftBarPictures(const QString& dir);
void HallPictures(const QString& dir);
void RoomPictures(const QString& dir);
void ChatPictures(const QString& dir);
void ChatViewPictures(const QString& dir);
void ChatInputPictures(const QString& dir);
void HornBarPictures(const QString& dir);
void HornPictures(const QString& dir);
void UserPictures(const QString& dir);
void VideoPictures(const QString& dir);
void CatalogueGiftPictures(const QString& dir);
void SpecialGiftPictures(const QString& dir);
void MicBarPictures(const QString& dir);
void GamesPictures(const QString& dir);
void RoomPanelPictures(const QString& dir);
void BigScreenPictures(const QString& dir);
void ScreenRoomPictures(const QString& dir);

// Runs one of two jobs: with --tambor and a program folder it paints that skin and returns its
// result as 0 or 1, otherwise it paints the default skin into the named folder. Missing arguments
// give the usage text and 2.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_painter <folder> | skin_painter --tambor <program folder>\n");
        return 2;
    }
    if (argc == 3 && QString(argv[1]) == "--tambor")
        return PaintTamborSkin(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // Command-line bytes are in the system's own encoding, so they are decoded as such to keep
    // folder names with other than plain ASCII letters intact.
    g_dir = QString::fromLocal8Bit(argv[1]);
    // The folder must exist before the first painter runs, since neither Save nor the GIF writing
    // creates it. An existing folder is fine, and its pictures of the same names are overwritten.
    QDir().mkpath(g_dir);
    Frames();
    CaptionButtons();
    Controls();
    Badges();
    BadgeAnimations();
    TrayTip();
    MainAndLoginWindows();
    // From here on the painters of the other source files fill the same folder, so a picture
    // written under a name already used replaces the earlier one.
    GiftBarPictures(g_dir);
    HallPictures(g_dir);
    RoomPictures(g_dir);
    ChatPictures(g_dir);
    ChatViewPictures(g_dir);
    ChatInputPictures(g_dir);
    HornBarPictures(g_dir);
    HornPictures(g_dir);
    UserPictures(g_dir);
    VideoPictures(g_dir);
    CatalogueGiftPictures(g_dir);
    SpecialGiftPictures(g_dir);
    MicBarPictures(g_dir);
    GamesPictures(g_dir);
    RoomPanelPictures(g_dir);
    BigScreenPictures(g_dir);
    ScreenRoomPictures(g_dir);
    return 0;
}
