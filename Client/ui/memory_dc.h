// The off-screen surface of a flicker-free paint: a DC with its own bitmap.
// The caller draws into it and copies it to the window itself.
#pragma once

#include "cdc.h"

class CMemoryDC : public CDC {
public:
    CMemoryDC() = default;
    ~CMemoryDC() override;
    // fill: the whole bitmap in the skin's ThemeColor first.
    int Create(CDC* reference, int width, int height, BOOL fill);
    // A surface for a paint that draws the target's whole client area
    // (width x height) and copies it over from the origin: it covers only
    // what the target shows (the paint's update region), drawn in client
    // coordinates, so that repainting a small part costs that part.
    int CreateForPaint(CDC* target, int width, int height, BOOL fill);
    int Release();
    // StretchBlt from another memory DC (null: from no DC) into this one.
    BOOL StretchBltFrom(int x, int y, int width, int height, CMemoryDC* source, int srcX, int srcY, int srcWidth,
                        int srcHeight, DWORD rop);

private:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
