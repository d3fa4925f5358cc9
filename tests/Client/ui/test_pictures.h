// Small pictures made in memory for pixel tests: equal rows (or columns) of
// one colour each, optionally with the key colour down the first column.
#pragma once

#include "cdc.h"
#include "skin_manager.h"

#include <vector>

inline void FillPicture(HBITMAP bitmap, const RECT& r, COLORREF c)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
}

inline HBITMAP MakeRows(int width, int rowHeight, const std::vector<COLORREF>& rows, bool keyColumn = false)
{
    int n = static_cast<int>(rows.size());
    HBITMAP b = CreateBitmap(width, rowHeight * n, 1, 32, nullptr);
    for (int i = 0; i < n; ++i) {
        FillPicture(b, {0, i * rowHeight, width, (i + 1) * rowHeight}, rows[i]);
        if (keyColumn)
            FillPicture(b, {0, i * rowHeight, 1, (i + 1) * rowHeight}, kSkinKey);
    }
    return b;
}

inline HBITMAP MakeColumns(int columnWidth, int height, const std::vector<COLORREF>& columns)
{
    int n = static_cast<int>(columns.size());
    HBITMAP b = CreateBitmap(columnWidth * n, height, 1, 32, nullptr);
    for (int i = 0; i < n; ++i)
        FillPicture(b, {i * columnWidth, 0, (i + 1) * columnWidth, height}, columns[i]);
    return b;
}
