// An owner-drawn button shown from a strip of frames, left to right:
// 0 normal, 1 pressed, 2 hover, 3 disabled. Its window region leaves out the
// pixels of the first frame that have the strip's key colour (its top-left
// pixel). Without a strip it draws nothing.
#pragma once

#include "cgdiobject.h"
#include "hover_track_button.h"

class CHoverButton : public CHoverTrackButton {
    DECLARE_DYNAMIC(CHoverButton)
public:
    // Resizes the button (without moving it) to one frame.
    BOOL LoadStripBitmap(const CString& path, int frames);
    void SetRegionFromBitmap();
    // The frame for an item state (ODS_*) and the hover flag.
    static int ChooseFrame(UINT itemState, bool hover);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_strip;
    int m_frameWidth = 0, m_frameHeight = 0, m_frames = 0;
};
