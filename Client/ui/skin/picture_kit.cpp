/*
 * Creates the filled RGB32 canvases the painters draw on, and stacks state rows from top to bottom
 * with one shared painter.
 */
#include "picture_kit.h"

QImage Make(int w, int h, const QColor& fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage States(int w, int rowHeight, int rows, const std::function<void(QPainter&, QRect, int)>& draw)
{
    QImage img = Make(w, rowHeight * rows);
    QPainter p(&img);
    for (int i = 0; i < rows; ++i)
        draw(p, QRect(0, i * rowHeight, w, rowHeight), i);
    return img;
}
