// A PNG picture of the caption bars (the digit strip, the logo, a gift's
// picture): loaded from a file, drawn whole or a band of its rows at a
// time, with its alpha.
#pragma once

#include "cdc.h"
#include "cstring.h"
#include "ole_picture.h"

class CPngPicture {
public:
    CPngPicture() = default;
    ~CPngPicture() { Release(); }
    CPngPicture(const CPngPicture&) = delete;
    CPngPicture& operator=(const CPngPicture&) = delete;

    // Replaces the picture; false (and none) when the file does not load.
    bool Load(const CString& path);
    bool IsValid() const { return m_picture != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    void Draw(CDC* dc, int x, int y) const;
    // `count` rows from `first`, unscaled, with the first at y.
    void DrawRows(CDC* dc, int x, int y, int first, int count) const;
    // The part from (srcX, srcY), width x height, unscaled at (x, y).
    void DrawPart(CDC* dc, int x, int y, int srcX, int srcY, int width, int height) const;
    void Release();

private:
    IPicture* m_picture = nullptr;
};
