// What the skin tool's painters draw on: pictures filled with the
// transparent key colour (or another), and pictures of equal state rows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

QImage Make(int w, int h, const QColor& fill = QColor(0xFF, 0x00, 0xFF));
// `rows` equal rows stacked, each drawn by draw(painter, row rect, state).
QImage States(int w, int rowHeight, int rows, const std::function<void(QPainter&, QRect, int)>& draw);
