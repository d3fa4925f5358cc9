// A list of equal-sized images, cut from a strip; the mask colour is
// transparent.
#pragma once

#include "cdc.h"

struct IMAGELISTDATA;
using HIMAGELIST = IMAGELISTDATA*;
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0, ILC_COLORDDB = 0xFE, ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0, ILD_TRANSPARENT = 1;
struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1, Unused2;
    RECT rcImage;
};

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    // Cuts the bitmap into images of the list's width; returns the first index or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(HICON icon);
    int GetImageCount() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    BOOL Draw(CDC* dc, int index, POINT at, UINT style);
    CSize GetIconSize() const;
};
