// A drop list drawn from a component skin: a one-pixel frame in its frame
// colour, the chosen item's text on the record's background and the drop
// button from the strip at the right. The list itself is the control's own;
// without a skin it is the plain control.
#pragma once

#include "ccombobox.h"
#include "cgdiobject.h"
#include "hover_track_button.h"
#include "vellum_skin.h"

namespace vellum {

class CSkinComboBox : public CHoverTrack<CComboBox> {
    DECLARE_DYNAMIC(CSkinComboBox)
public:
    // colour: the background of the face.
    BOOL ApplySkinConf(const SkinComponentConf& conf, COLORREF colour);
    void SetColorFrame(COLORREF colour);
    BOOL IsSkinned() const { return m_picture.m_hObject != nullptr; }
    // The drop button's row: pressed (the list open), disabled, hover, normal.
    int ChooseRow() const;

    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_picture;
    int m_rows = 0, m_width = 0, m_rowHeight = 0;
    SkinComponentConf m_conf;
    COLORREF m_back = 0xFFFFFF;
};

} // namespace vellum

using vellum::CSkinComboBox;
