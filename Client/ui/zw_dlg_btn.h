// The standard dialog button: the skin's dlg_btn.bmp (four state rows:
// normal, hover, pressed, disabled) stretched to any width in three slices,
// 15-pixel caps and a tiled middle. The picture is never the button's own:
// it holds a share of the skin's (or the caller's) picture.
#pragma once

#include "skin_button_ex.h"

class CZWDlgBtn : public CSkinButtonEx {
    DECLARE_DYNAMIC(CZWDlgBtn)
public:
    int m_bLeftAlign = 0;
    int m_bCustomBk = 0;

    // Keeps the window's width (the picture's while the window is 0 wide);
    // the height becomes the row height. The caller keeps its picture.
    int SetBitmap(HBITMAP bitmap, COLORREF key, int rows);
    void SetBkColor(COLORREF color) override;
    void UseSkinBitmap(int use) override;

    virtual void DrawTransparent(CDC* dc, int left, int top, int right, int bottom, int state);
    virtual void DrawFace(CDC* dc, int left, int top, int right, int bottom, int state);
    virtual void DrawText(CDC* dc, int left, int top, int right, int bottom, int state);
    virtual void AttachDefaultSkin(RECT* item);

    // 0 normal, 1 hover, 2 pressed, 3 disabled, for an item state (ODS_*).
    virtual int ChooseState(UINT itemState) const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The skin picture and the colours that go with it.
    virtual HBITMAP SkinPicture() const;
    virtual void TakeSkinLook(bool always);
    // Without transparent drawing: the face as it is, then the text.
    virtual void DrawOpaque(CDC* dc, const CRect& item, int state);
    // A share of the skin picture (four rows) at the width, one row high.
    void AttachSkinPicture(int width);
    void DetachPicture();
};
