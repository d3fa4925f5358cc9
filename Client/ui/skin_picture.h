// One picture file (JPEG, GIF, BMP, PNG) held for drawing scaled into a
// rectangle.
#pragma once

#include "cdc.h"
#include "cstring.h"
#include "ole_picture.h"

class CSkinPicture {
public:
    CSkinPicture() = default;
    ~CSkinPicture() { Free(); }
    CSkinPicture(const CSkinPicture&) = delete;
    CSkinPicture& operator=(const CSkinPicture&) = delete;

    // 1 when the file was read; otherwise 0 and empty.
    BOOL Load(const CString& path);
    // The whole picture scaled into the rectangle, upright.
    BOOL Render(CDC* dc, int x, int y, int width, int height) const;
    // The size in device pixels (the DC is accepted for the callers' sake:
    // every DC here has the screen's resolution).
    BOOL GetSize(int& width, int& height, CDC* dc = nullptr) const;
    void Free();
    BOOL IsLoaded() const { return m_pPicture != nullptr; }

    IPicture* m_pPicture = nullptr;
};
