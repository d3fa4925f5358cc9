// The input level display: a bar that fills from the left with the level,
// a fixed gradient from green through yellow to red over light blue.
#pragma once

#include "cstatic.h"
#include "memory_dc.h"

class CLevelBar : public CStatic {
public:
    CLevelBar() = default;

    void SetRange(int a, int b);
    // Below the minimum: 0; above the maximum: the maximum.
    void SetLevel(int level);
    void SetDefaults() { SetRange(0, 128); }
    int GetLevel() const { return m_level; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

    // The filled width for the level in a bar this wide (none for an empty range).
    int FilledWidth(int width) const;
    // The gradient and the background at the control's size.
    void BuildBitmaps();
    CMemoryDC& Gradient() { return m_gradient; }
    CMemoryDC& Background() { return m_background; }
    CSize PictureSize() const { return m_pictureSize; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int m_minimum = 1;
    int m_maximum = 100;
    int m_level = 0;
    CRect m_rect;
    CMemoryDC m_background, m_gradient;
    CSize m_pictureSize{0, 0};
};
