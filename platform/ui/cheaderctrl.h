// The header of a report list: its own window (the list's child with id 0).
// Items with HDF_OWNERDRAW are painted by DrawItem (WM_DRAWITEM to the list,
// reflected back); its height is what it answers to HDM_LAYOUT.
#pragma once

#include "cwnd.h"

constexpr UINT HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8, HDI_BITMAP = 0x10;
constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_JUSTIFYMASK = 3, HDF_BITMAP = 0x2000,
              HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000;

constexpr UINT HDM_LAYOUT = 0x1205;
constexpr UINT ODT_HEADER = 100;

// HDM_LAYOUT: the header answers its height and place in pwpos and takes
// that height off the top of prc (the list's area).
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

struct HDITEMW {
    UINT mask;
    int cxy;
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
};
using HDITEM = HDITEMW;

struct NMHEADERW {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMW* pitem;
};
using NMHEADER = NMHEADERW;

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    int GetItemCount() const;
    BOOL GetItem(int index, HDITEMW* item) const;
    BOOL SetItem(int index, HDITEMW* item);
    BOOL GetItemRect(int index, RECT* rect) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
