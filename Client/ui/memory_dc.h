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
    int Release();
    // StretchBlt from another memory DC (null: from no DC) into this one.
    BOOL StretchBltFrom(int x, int y, int width, int height, CMemoryDC* source, int srcX, int srcY, int srcWidth,
                        int srcHeight, DWORD rop);

private:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
