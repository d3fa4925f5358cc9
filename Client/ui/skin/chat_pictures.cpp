// The chat lines' pictures: the arrival tags, the horn heads, the bonus box,
// the promotion banner and the car's price button, written as GIFs (what the
// chat pane's lines name). Small pictures keep the key colour transparent.
#include "gif_writer.h"
#include "picture_kit.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

const QColor kKey(0xFF, 0x00, 0xFF);
QString g_dir;

QFont ChatFont(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Up to 256 colours for a picture: the exact ones when there are so few,
// else the mean colours of the most used 5-bit-per-channel boxes, the key
// colour kept exact. Gradients then band a little instead of speckling.
std::vector<QRgb> Palette(const QImage& rgb, bool keyed)
{
    std::map<QRgb, int> exact;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (exact.size() <= 256)
                ++exact[rgb.pixel(x, y) & 0xFFFFFF];
    std::vector<QRgb> palette;
    if (exact.size() <= 256) {
        for (const auto& [colour, count] : exact)
            palette.push_back(colour);
        return palette;
    }
    struct Box {
        long r = 0, g = 0, b = 0, n = 0;
    };
    std::map<int, Box> boxes;
    const QRgb key = kKey.rgb() & 0xFFFFFF;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) & 0xFFFFFF;
            if (keyed && c == key)
                continue;
            Box& box = boxes[((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)];
            box.r += qRed(c), box.g += qGreen(c), box.b += qBlue(c), ++box.n;
        }
    std::vector<Box> byUse;
    for (const auto& [id, box] : boxes)
        byUse.push_back(box);
    std::sort(byUse.begin(), byUse.end(), [](const Box& a, const Box& b) { return a.n > b.n; });
    if (keyed)
        palette.push_back(key);
    for (const Box& box : byUse) {
        if (palette.size() == 256)
            break;
        palette.push_back(qRgb(int(box.r / box.n), int(box.g / box.n), int(box.b / box.n)) & 0xFFFFFF);
    }
    return palette;
}

uint8_t Nearest(const std::vector<QRgb>& palette, QRgb c)
{
    int best = 0;
    long bestDistance = LONG_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(c), dg = qGreen(palette[i]) - qGreen(c), db = qBlue(palette[i]) - qBlue(c);
        const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestDistance)
            bestDistance = d, best = static_cast<int>(i);
    }
    return static_cast<uint8_t>(best);
}

// Writes `image` as a GIF; with `keyed`, pixels of the key colour become
// transparent.
void SaveGif(const QString& name, const QImage& image, bool keyed)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> palette = Palette(rgb, keyed);
    gifwriter::Image gif;
    gif.width = rgb.width();
    gif.height = rgb.height();
    gif.palette.assign(palette.begin(), palette.end());
    gifwriter::Frame frame;
    frame.width = gif.width;
    frame.height = gif.height;
    frame.control = keyed;
    if (keyed)
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == (kKey.rgb() & 0xFFFFFF))
                frame.transparent = static_cast<int>(i);
    std::unordered_map<QRgb, uint8_t> mapped;
    frame.pixels.reserve(static_cast<size_t>(gif.width) * gif.height);
    for (int y = 0; y < gif.height; ++y)
        for (int x = 0; x < gif.width; ++x) {
            const QRgb c = rgb.pixel(x, y) & 0xFFFFFF;
            auto it = mapped.find(c);
            if (it == mapped.end())
                it = mapped.emplace(c, Nearest(palette, c)).first;
            frame.pixels.push_back(it->second);
        }
    gif.frames.push_back(std::move(frame));
    const std::string bytes = gifwriter::Write(gif);
    QFile out(g_dir + "/" + name);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
}

// A rounded tag with a small emblem at its left and a caption: the pictures
// that head the welcome lines. The outline is drawn without smoothing so
// that no pixel mixes with the key colour; the text is smoothed inside.
QImage Tag(int w, const QString& caption, QColor top, QColor bottom, QColor ink, int emblem)
{
    const int h = 18;
    QImage img = Make(w, h, kKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 4, 4);
    p.fillPath(body, g);
    p.setPen(bottom.darker(135));
    p.drawPath(body);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c(9, 8.5);
    switch (emblem) {
    case 0: { // a crown
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(3, 5), QPointF(6, 9), QPointF(9, 3), QPointF(12, 9),
                                 QPointF(15, 5), QPointF(15, 13)}));
        break;
    }
    case 1: { // a heart
        QPainterPath heart;
        heart.moveTo(9, 14);
        heart.cubicTo(1, 8, 4, 2, 9, 6);
        heart.cubicTo(14, 2, 17, 8, 9, 14);
        p.drawPath(heart);
        break;
    }
    case 2: { // a star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 2.6 : 6.2, a = -1.5708 + i * 0.6283;
            star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    default: // a diamond
        p.drawPolygon(QPolygonF({QPointF(9, 2), QPointF(15, 8.5), QPointF(9, 15), QPointF(3, 8.5)}));
        break;
    }
    p.setPen(ink);
    p.setFont(ChatFont(11));
    p.drawText(QRect(17, 0, w - 20, h - 1), Qt::AlignCenter, caption);
    return img;
}

void ArrivalTags()
{
    const QColor gold(0xFF, 0xE0, 0x6A), amber(0xE8, 0x9A, 0x10), purple(0xB0, 0x4C, 0xD8), deep(0x6A, 0x1B, 0x9A);
    const QColor rose(0xFF, 0x9C, 0xC6), pink(0xE0, 0x4E, 0x8C), red(0xF0, 0x50, 0x50), crimson(0xB0, 0x1E, 0x1E);
    struct Row {
        const char* file;
        int width;
        const char16_t* caption;
        QColor top, bottom, ink;
        int emblem;
    } rows[] = {
        {"fightwinner.gif", 64, u"大将军", gold, amber, QColor(0x7A, 0x1F, 0x00), 0},
        {"fightwife.gif", 76, u"将军夫人", rose, pink, Qt::white, 1},
        {"starsuperex.gif", 76, u"超级主持", purple, deep, QColor(0xFF, 0xF2, 0x9E), 2},
        {"vip7user.gif", 68, u"王者VIP", purple, deep, QColor(0xFF, 0xE0, 0x6A), 0},
        {"vip7userPlus.gif", 68, u"王者VIP", gold, deep, Qt::white, 0},
        {"vip6user.gif", 68, u"至尊VIP", QColor(0x6F, 0xB6, 0xF5), QColor(0x1F, 0x5F, 0xB8), Qt::white, 0},
        {"GoldenVIP.gif", 60, u"金VIP", gold, amber, QColor(0x7A, 0x1F, 0x00), 3},
        {"RedVIP.gif", 60, u"红VIP", red, crimson, Qt::white, 3},
        {"DownloadEvent.gif", 52, u"活动", QColor(0x9B, 0xE1, 0x6B), QColor(0x3C, 0x9A, 0x2A), Qt::white, 2},
    };
    for (const Row& r : rows)
        SaveGif(r.file, Tag(r.width, QString::fromUtf16(r.caption), r.top, r.bottom, r.ink, r.emblem), true);
}

// The system broadcast's horn (16 x 14), the manager message's head (76 x
// 19) and the room and moment marks of the notices (16 x 16).
void HornHeads()
{
    {
        QImage img = Make(16, 14, kKey);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x9A, 0x4A, 0x00));
        p.setBrush(QColor(0xFF, 0xA8, 0x20));
        p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(4, 5), QPoint(11, 1), QPoint(11, 12), QPoint(4, 8), QPoint(1, 8)}));
        p.setPen(QColor(0xE0, 0x40, 0x20));
        p.drawLine(13, 4, 14, 3);
        p.drawLine(13, 7, 15, 7);
        p.drawLine(13, 10, 14, 11);
        p.end();
        SaveGif("horn.gif", img, true);
    }
    {
        QImage img = Make(76, 19, kKey);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QLinearGradient g(0, 0, 0, 19);
        g.setColorAt(0, QColor(0x5C, 0xA8, 0xF0));
        g.setColorAt(1, QColor(0x1E, 0x62, 0xC0));
        QPainterPath body;
        body.addRoundedRect(QRectF(0, 0, 75, 18), 4, 4);
        p.fillPath(body, g);
        p.setPen(QColor(0x15, 0x4A, 0x95));
        p.drawPath(body);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::white);
        p.setFont(ChatFont(11));
        p.drawText(QRect(2, 0, 72, 18), Qt::AlignCenter, QString::fromUtf16(u"管理员消息"));
        p.end();
        SaveGif("hornbar_manager_msg.gif", img, true);
    }
    auto mark = [](const char* file, QColor colour, bool clock) {
        QImage img = Make(16, 16, kKey);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(colour.darker(140));
        p.setBrush(colour);
        if (clock) {
            p.drawEllipse(1, 1, 13, 13);
            p.setPen(Qt::white);
            p.drawLine(8, 4, 8, 8);
            p.drawLine(8, 8, 11, 10);
        } else {
            p.drawPolygon(QPolygon({QPoint(1, 7), QPoint(8, 1), QPoint(15, 7), QPoint(13, 7), QPoint(13, 14),
                                    QPoint(3, 14), QPoint(3, 7)}));
            p.setBrush(Qt::white);
            p.drawRect(6, 9, 3, 5);
        }
        p.end();
        SaveGif(file, img, true);
    };
    mark("chatview_room.gif", QColor(0x3C, 0x9A, 0xE0), false);
    mark("chatview_moment.gif", QColor(0xF0, 0x8C, 0x1E), true);
}

// The multiplier bonus box (505 x 39): three hit fields, then the total. The
// figures and texts are the line's own, placed by the chat document's
// classes: ×10 from x 55, ×50 from 115, ×100 from 207, the total from 249.
void TimesTip()
{
    QImage img = Make(505, 39, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, 39);
    g.setColorAt(0, QColor(0xD8, 0x2A, 0x1E));
    g.setColorAt(1, QColor(0x8E, 0x0C, 0x0C));
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, 504, 38), 8, 8);
    p.fillPath(body, g);
    p.setPen(QPen(QColor(0xFF, 0xD2, 0x4A), 1.5));
    p.drawPath(body);
    // A coin and its multiplier before each hit field.
    struct Field {
        int coinX;
        const char* label;
    } fields[] = {{8, "10"}, {74, "50"}, {160, "100"}};
    for (const Field& f : fields) {
        p.setPen(QPen(QColor(0xA8, 0x6A, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xD2, 0x4A));
        p.drawEllipse(QRectF(f.coinX, 8, 22, 22));
        p.setPen(QColor(0x8E, 0x2A, 0x00));
        p.setFont(ChatFont(QString(f.label).size() > 2 ? 9 : 11));
        p.drawText(QRectF(f.coinX, 8, 22, 22), Qt::AlignCenter, f.label);
        p.setPen(QColor(0xFF, 0xE8, 0x9A));
        p.setFont(ChatFont(10, false));
        p.drawText(QRectF(f.coinX + 23, 12, 20, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(u"倍"));
    }
    // The total's panel and a coin bag at the right end.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x00, 60));
    p.drawRoundedRect(QRectF(247, 4, 196, 31), 5, 5);
    p.setBrush(QColor(0xFF, 0xC0, 0x30));
    p.drawEllipse(QRectF(458, 10, 26, 24));
    p.setBrush(QColor(0xE8, 0x9A, 0x10));
    p.drawPolygon(QPolygonF({QPointF(463, 11), QPointF(479, 11), QPointF(475, 5), QPointF(467, 5)}));
    p.setPen(QColor(0x8E, 0x2A, 0x00));
    p.setFont(ChatFont(12));
    p.drawText(QRectF(458, 12, 26, 22), Qt::AlignCenter, QStringLiteral("¥"));
    p.end();
    SaveGif("TimesTip.gif", img, false);
}

// The promotion banner (452 x 46): ribbons and a star at the left, a light
// field from x 150 where the line writes the name, "晋升" and the level.
void PromotionBanner()
{
    QImage img = Make(452, 46, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 452, 0);
    g.setColorAt(0, QColor(0xFF, 0x7E, 0xB6));
    g.setColorAt(0.3, QColor(0xFF, 0xD6, 0xE8));
    g.setColorAt(1, QColor(0xFF, 0xF4, 0xF8));
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 3.5, 451, 39), 10, 10);
    p.fillPath(body, g);
    p.setPen(QPen(QColor(0xEE, 0x70, 0xA6), 1.2));
    p.drawPath(body);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 7.0 : 16.0, a = -1.5708 + i * 0.6283;
        star << QPointF(30 + r * std::cos(a), 23 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(0xC8, 0x80, 0x00), 1));
    p.setBrush(QColor(0xFF, 0xD8, 0x40));
    p.drawPolygon(star);
    p.setPen(QColor(0xC8, 0x2A, 0x78));
    p.setFont(ChatFont(17));
    p.drawText(QRectF(52, 3, 92, 40), Qt::AlignCenter, QString::fromUtf16(u"荣耀时刻"));
    p.setPen(QPen(QColor(0xEE, 0x70, 0xA6), 1, Qt::DotLine));
    p.drawLine(QPointF(146, 10), QPointF(146, 36));
    p.end();
    SaveGif("3623.gif", img, false);
}

// The car line's price button (113 x 23): "查看座驾" (see the car).
void WatchCar()
{
    QImage img = Make(113, 23, kKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(0, 0, 0, 23);
    g.setColorAt(0, QColor(0xFF, 0xB0, 0x3C));
    g.setColorAt(1, QColor(0xE8, 0x6A, 0x00));
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, 112, 22), 5, 5);
    p.fillPath(body, g);
    p.setPen(QColor(0xB0, 0x4A, 0x00));
    p.drawPath(body);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A small car: body, cabin, two wheels.
    p.drawRoundedRect(QRectF(8, 9, 20, 7), 2, 2);
    p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(15, 5), QPointF(22, 5), QPointF(25, 9)}));
    p.setBrush(QColor(0x7A, 0x2A, 0x00));
    p.drawEllipse(QPointF(13, 16), 2.2, 2.2);
    p.drawEllipse(QPointF(23, 16), 2.2, 2.2);
    p.setPen(Qt::white);
    p.setFont(ChatFont(12));
    p.drawText(QRect(32, 0, 76, 22), Qt::AlignCenter, QString::fromUtf16(u"查看座驾"));
    p.end();
    SaveGif("WatchCar.gif", img, true);
}

} // namespace

void ChatPictures(const QString& dir)
{
    g_dir = dir;
    ArrivalTags();
    HornHeads();
    TimesTip();
    PromotionBanner();
    WatchCar();
}
