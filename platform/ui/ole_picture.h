// Picture objects as OLE hands them out: a decoded image (any format Qt's
// readers know, alpha kept) with its size in HIMETRIC and Render, which
// scales a part of it into a device context. Reference counted.
#pragma once

#include "windef.h"
#include "winerror.h"

#include <cstddef>
#include <memory>

constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1u);
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

// HIMETRIC (0.01 mm) and pixels at the screen's 96 dots an inch.
LONG HimetricToPixels(LONG himetric);
LONG PixelsToHimetric(LONG pixels);

class IPicture {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) const;
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) const;
    // Draws the source part (HIMETRIC, y counted up from the picture's
    // bottom; a negative source height gives the picture upright) into the
    // destination rectangle, blended by its alpha.
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                   OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds);
    // Not an OLE call: a part of the picture in pixels (cut to the picture)
    // drawn unscaled with its top-left at (x, y), blended by its alpha.
    HRESULT DrawPart(HDC dc, int x, int y, int srcX, int srcY, int width, int height) const;
    // Not an OLE call: the size in pixels and one pixel (0xAARRGGBB), for tests and drawers.
    SIZE PixelSize() const;
    DWORD PixelArgb(int x, int y) const;

    struct Data;

private:
    friend HRESULT MakePicture(std::unique_ptr<Data> data, IPicture** out);
    explicit IPicture(std::unique_ptr<Data> data);
    ~IPicture();
    std::unique_ptr<Data> m_data;
    ULONG m_refs = 1;
};

// Reads a picture from bytes; with a crop rectangle only that part of the
// decoded image is kept (cut to the image). The bytes stay the caller's.
HRESULT OleLoadPictureBytes(const void* data, size_t size, const RECT* crop, IPicture** out);
// Reads a picture file (a client path).
HRESULT OleLoadPicturePath(LPCWSTR path, IPicture** out);
