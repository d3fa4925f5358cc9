// A horizontal track bar drawn from pictures: the channel before the thumb
// from one picture, after it from another, and the thumb a child window of
// its own. The track bar keeps its logic (range, position, dragging, keys)
// but never paints itself; the wheel does not move it.
#pragma once

#include "csliderctrl.h"
#include "skin_bitmap.h"
#include "skin_slider_thumb.h"

class CSkinSlider : public CSliderCtrl {
public:
    CSkinSlider() = default;
    ~CSkinSlider() override;

    // Sizes the slider (without moving it) to the before-thumb picture.
    void SetChannelBitmaps(UINT afterThumbId, UINT beforeThumbId);
    // Makes the thumb window once (id not 0), one frame in size.
    void SetThumbBitmap(UINT id, int frameWidth, int frameHeight);
    void SetCursor(HCURSOR cursor) { m_cursor = cursor; }

    // The thumb's place for the current range and position, in client pixels.
    CRect GetThumbRect();
    // Paints the channel; with moveThumb the thumb window goes to its place.
    void DrawSkin(CDC* dc, BOOL moveThumb);

    CSkinSliderThumb& Thumb() { return m_thumb; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseChannels();

    CSkinSliderThumb m_thumb;
    CSkinBitmap* m_before = nullptr;
    CSkinBitmap* m_after = nullptr;
    HCURSOR m_cursor = nullptr;
    BOOL m_ownsPictures = FALSE;
    int m_crossOffset = 0;
};
