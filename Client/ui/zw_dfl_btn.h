// The dialog button drawn from the skin's btns_default.bmp: 10-pixel caps
// copied opaque, its own colour for the text while pressed, and the
// disabled face before any other.
#pragma once

#include "zw_dlg_btn.h"

class CZWDflBtn : public CZWDlgBtn {
    DECLARE_DYNAMIC(CZWDflBtn)
public:
    CZWDflBtn();

    COLORREF m_crPressedText;

    void DrawFace(CDC* dc, int left, int top, int right, int bottom, int state) override;
    void DrawText(CDC* dc, int left, int top, int right, int bottom, int state) override;
    int ChooseState(UINT itemState) const override;

protected:
    HBITMAP SkinPicture() const override;
    void TakeSkinLook(bool always) override;
    void DrawOpaque(CDC* dc, const CRect& item, int state) override;
};
