// The pictures chat lines name under the skin folder: notice icons, the horn
// bar's boxes, the prize and banner backgrounds, the car button and the
// pictures of the enter lines. Web panes load them by their exact names, so
// a name spelt with other letter cases than the badge loader's is written
// under both.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gif_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

QString g_dir;
const QColor kKey(0xFF, 0x00, 0xFF);

using Draw = std::function<void(QPainter&, int frame)>;

QFont ChatFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias); // a GIF has one transparent colour, no fringe
    return f;
}

// Frames drawn on the key colour (transparent), their colours gathered into
// one palette; pictures with gradients are drawn with few enough steps.
void SaveGif(const QString& name, int w, int h, int frames, int delay, const Draw& draw)
{
    gifwriter::Image gif;
    gif.width = w;
    gif.height = h;
    gif.loop = frames > 1;
    gif.palette = {kKey.rgb() & 0xFFFFFF};
    std::map<uint32_t, uint8_t> index{{gif.palette[0], 0}};
    for (int f = 0; f < frames; ++f) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(kKey);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            draw(p, f);
        }
        gifwriter::Frame frame;
        frame.width = w;
        frame.height = h;
        frame.delay = delay;
        frame.disposal = 2;
        frame.transparent = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Channels kept to 3-3-2 bits of precision past 255 colours.
                uint32_t c = img.pixel(x, y) & 0xFFFFFF;
                auto it = index.find(c);
                if (it == index.end() && gif.palette.size() >= 256)
                    c &= 0xE0E0C0, it = index.find(c);
                if (it == index.end()) {
                    if (gif.palette.size() >= 256) {
                        frame.pixels.push_back(1);
                        continue;
                    }
                    it = index.emplace(c, static_cast<uint8_t>(gif.palette.size())).first;
                    gif.palette.push_back(c);
                }
                frame.pixels.push_back(it->second);
            }
        gif.frames.push_back(std::move(frame));
    }
    const std::string bytes = gifwriter::Write(gif);
    QFile out(g_dir + "/" + name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
}

void SaveStill(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw)
{
    SaveGif(name, w, h, 1, 0, [&](QPainter& p, int) { draw(p); });
}

// A gradient in a handful of bands, so the picture keeps to its palette.
void Bands(QPainter& p, QRect r, QColor top, QColor bottom, int steps = 8)
{
    for (int i = 0; i < steps; ++i) {
        const double t = steps > 1 ? double(i) / (steps - 1) : 0;
        QColor c = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                    top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                    top.blueF() + (bottom.blueF() - top.blueF()) * t);
        const int y0 = r.top() + r.height() * i / steps, y1 = r.top() + r.height() * (i + 1) / steps;
        p.fillRect(QRect(r.left(), y0, r.width(), y1 - y0), c);
    }
}

void RoundedPlate(QPainter& p, QRect r, QColor top, QColor bottom, QColor edge, int radius)
{
    QPainterPath clip;
    clip.addRoundedRect(r, radius, radius);
    p.save();
    p.setClipPath(clip);
    Bands(p, r, top, bottom);
    p.restore();
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
}

void Text(QPainter& p, QRect r, const QString& text, QColor ink, int pixels, bool bold = false,
          int align = Qt::AlignCenter)
{
    p.setFont(ChatFont(pixels, bold));
    p.setPen(ink);
    p.drawText(r, align, text);
}

// The room-notice and temporary-notice marks of notice lines.
void NoticeIcons()
{
    SaveStill("chatview_room.gif", 16, 16, [](QPainter& p) {
        p.setPen(QColor(0xB8, 0x4A, 0x1E));
        p.setBrush(QColor(0xF0, 0x7A, 0x3A));
        p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(8, 1), QPoint(15, 8)}));
        p.setBrush(QColor(0xFF, 0xF2, 0xD8));
        p.drawRect(3, 8, 10, 7);
        p.setBrush(QColor(0x9A, 0x5A, 0x2A));
        p.drawRect(7, 10, 3, 5);
    });
    SaveStill("chatview_moment.gif", 16, 16, [](QPainter& p) {
        p.setPen(QColor(0x1F, 0x6F, 0xBF));
        p.setBrush(QColor(0xE4, 0xF0, 0xFB));
        p.drawEllipse(1, 1, 13, 13);
        p.drawLine(8, 4, 8, 8);
        p.drawLine(8, 8, 11, 10);
    });
    // An event's badge that has not arrived yet.
    SaveStill("DownloadEvent.gif", 16, 16, [](QPainter& p) {
        p.setPen(QColor(0x7F, 0xAE, 0xDD));
        p.setBrush(QColor(0xE4, 0xF0, 0xFB));
        p.drawRect(1, 1, 13, 13);
        p.setPen(QColor(0x2B, 0x77, 0xCC));
        p.drawLine(8, 3, 8, 10);
        p.drawLine(5, 7, 8, 10);
        p.drawLine(11, 7, 8, 10);
        p.drawLine(4, 12, 12, 12);
    });
}

// The horn bar's system box (a top line with corners, a bottom edge with
// its tail at 133 px) and the horn marks.
void HornPictures()
{
    const QColor paper(0xFB, 0xF7, 0xE5), edge(0xEE, 0xC7, 0xB4);
    SaveStill("hornbar_sysmsg_top.gif", 40, 2, [&](QPainter& p) {
        p.fillRect(QRect(1, 1, 38, 1), paper);
        p.setPen(edge);
        p.drawLine(2, 0, 37, 0);
        p.drawPoint(0, 1);
        p.drawPoint(39, 1);
        p.drawPoint(1, 0);
        p.drawPoint(38, 0);
    });
    SaveStill("hornbar_sysmsg_bottom.gif", 213, 10, [&](QPainter& p) {
        p.fillRect(QRect(0, 0, 213, 6), paper);
        p.setPen(edge);
        p.drawLine(0, 0, 0, 4);
        p.drawLine(1, 5, 2, 6);
        p.drawLine(3, 6, 212, 6);
        p.drawLine(212, 0, 212, 5);
        // The tail under the box's right end.
        p.setBrush(paper);
        p.drawPolygon(QPolygon({QPoint(180, 6), QPoint(196, 6), QPoint(186, 9)}));
    });
    SaveStill("hornbar_sysmsg_bottom_center.gif", 8, 10, [&](QPainter& p) {
        p.fillRect(QRect(0, 0, 8, 6), paper);
        p.setPen(edge);
        p.drawLine(0, 6, 7, 6);
    });
    SaveStill("horn.gif", 16, 14, [](QPainter& p) {
        p.setPen(QColor(0xC0, 0x50, 0x10));
        p.setBrush(QColor(0xFF, 0x8A, 0x2A));
        p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(5, 5), QPoint(12, 1), QPoint(12, 12), QPoint(5, 8), QPoint(1, 8)}));
        p.setPen(QColor(0xFF, 0x8A, 0x2A));
        p.drawLine(14, 4, 14, 9);
    });
    SaveStill("hornbar_manager_msg.gif", 76, 19, [](QPainter& p) {
        RoundedPlate(p, QRect(0, 0, 76, 19), QColor(0xFF, 0x9A, 0x3C), QColor(0xE0, 0x5A, 0x10), QColor(0xC0, 0x48, 0x08), 4);
        Text(p, QRect(0, 0, 76, 19), QString::fromUtf8("管理员消息"), Qt::white, 12, true);
    });
    // The labels of the horn bar's stage, lucky and stage-info lines.
    const struct {
        const char* file;
        const char* label;
        QColor top, bottom, edge;
    } labels[] = {
        {"hornbar_stage_msg.gif", "礼物消息", QColor(0xF0, 0x6C, 0xC8), QColor(0xC8, 0x2C, 0x98), QColor(0xA0, 0x20, 0x78)},
        {"hornbar_lucky_msg.gif", "幸运消息", QColor(0xFF, 0xC8, 0x30), QColor(0xE8, 0x8C, 0x10), QColor(0xB8, 0x68, 0x08)},
        {"hornbar_stageinfo_msg.gif", "舞台消息", QColor(0x5C, 0xB0, 0xF0), QColor(0x24, 0x78, 0xD0), QColor(0x18, 0x58, 0xA0)},
    };
    for (const auto& l : labels)
        SaveStill(l.file, 76, 19, [&](QPainter& p) {
            RoundedPlate(p, QRect(0, 0, 76, 19), l.top, l.bottom, l.edge, 4);
            Text(p, QRect(0, 0, 76, 19), QString::fromUtf8(l.label), Qt::white, 12, true);
        });
    // The horn of the horn bar's heads, in the program folder's Item folder.
    QDir().mkpath(g_dir + "/../../../Item");
    SaveStill("../../../Item/laba.gif", 16, 14, [](QPainter& p) {
        p.setPen(QColor(0xB0, 0x10, 0x80));
        p.setBrush(QColor(0xE8, 0x40, 0xB8));
        p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(5, 5), QPoint(12, 1), QPoint(12, 12), QPoint(5, 8), QPoint(1, 8)}));
        p.setPen(QColor(0xE8, 0x40, 0xB8));
        p.drawLine(14, 4, 14, 9);
    });
}

// The prize box behind "×10 ×50 ×100" and the total (text written over it
// at fixed places), the host and wealth banner behind its text at 150 px,
// and the car line's button.
void PrizeAndBanners()
{
    SaveStill("TimesTip.gif", 505, 39, [](QPainter& p) {
        RoundedPlate(p, QRect(0, 0, 505, 39), QColor(0xE8, 0x3A, 0x28), QColor(0x9C, 0x10, 0x10), QColor(0x70, 0x08, 0x08), 8);
        const QColor gold(0xFF, 0xD8, 0x40);
        const struct {
            int x;
            const char* label;
        } boxes[] = {{12, "10倍"}, {97, "50倍"}, {178, "100倍"}};
        for (const auto& s : boxes) {
            p.setPen(gold);
            p.setBrush(QColor(0xB0, 0x18, 0x18));
            p.drawRoundedRect(QRect(s.x, 7, 42, 24), 5, 5);
            Text(p, QRect(s.x, 7, 42, 24), QString::fromUtf8(s.label), gold, 12, true);
        }
        p.setPen(QColor(0xFF, 0xD8, 0x40, 0x90));
        p.drawLine(246, 6, 246, 32);
        Text(p, QRect(445, 0, 56, 39), QString::fromUtf8("中奖"), gold, 16, true);
    });
    SaveStill("3623.gif", 452, 46, [](QPainter& p) {
        RoundedPlate(p, QRect(0, 2, 452, 42), QColor(0xFF, 0xF0, 0xC8), QColor(0xF8, 0xC8, 0x70), QColor(0xD8, 0x98, 0x30), 10);
        const QColor star(0xE8, 0x60, 0x20);
        p.setPen(star.darker(130));
        p.setBrush(star);
        for (int i = 0; i < 3; ++i) {
            const int cx = 22 + i * 20, cy = 23;
            QPolygon s;
            for (int k = 0; k < 10; ++k) {
                const double a = -3.14159265 / 2 + k * 3.14159265 / 5;
                const int r = k % 2 ? 3 : 8;
                s << QPoint(cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a)));
            }
            p.drawPolygon(s);
        }
        Text(p, QRect(80, 2, 66, 42), QString::fromUtf8("喜报"), QColor(0xC0, 0x30, 0x10), 18, true);
    });
    SaveStill("WatchCar.gif", 113, 23, [](QPainter& p) {
        RoundedPlate(p, QRect(0, 0, 113, 23), QColor(0x6A, 0xC8, 0x40), QColor(0x3A, 0x98, 0x20), QColor(0x2A, 0x70, 0x18), 5);
        Text(p, QRect(0, 0, 113, 23), QString::fromUtf8("我也要座驾"), Qt::white, 12, true);
    });
}

// An enter line's rank picture: a small plate with its word.
void RankPlate(const QString& name, const char* word, QColor colour)
{
    SaveGif(name, 40, 16, 2, 40, [&](QPainter& p, int f) {
        RoundedPlate(p, QRect(0, 0, 40, 16), colour.lighter(f ? 125 : 115), colour.darker(115), colour.darker(160), 4);
        Text(p, QRect(0, 0, 40, 16), QString::fromUtf8(word), f ? QColor(0xFF, 0xF4, 0xB0) : QColor(Qt::white), 11, true);
    });
}

void EnterLinePictures()
{
    RankPlate("vip1.gif", "VIP1", QColor(0x5D, 0xAD, 0xE2));
    RankPlate("vip2.gif", "VIP2", QColor(0x3C, 0xB3, 0x71));
    RankPlate("RedVIP.gif", "红钻", QColor(0xE0, 0x3C, 0x3C));
    RankPlate("GoldenVIP.gif", "黄钻", QColor(0xE8, 0xB0, 0x20));
    RankPlate("vip6user.gif", "皇冠", QColor(0xD4, 0xA0, 0x17));
    RankPlate("vip7user.gif", "至尊", QColor(0x8E, 0x44, 0xAD));
    RankPlate("vip7userPlus.gif", "至尊", QColor(0x6A, 0x2C, 0x8A));
    RankPlate("starsuperex.gif", "巨星", QColor(0xAF, 0x7A, 0xC5));
    RankPlate("fightwinner.gif", "将军", QColor(0xC0, 0x39, 0x2B));
    RankPlate("fightwife.gif", "夫人", QColor(0xE8, 0x6A, 0xA0));
}

} // namespace

void ChatPictures(const QString& dir)
{
    g_dir = dir;
    NoticeIcons();
    HornPictures();
    PrizeAndBanners();
    EnterLinePictures();
}
