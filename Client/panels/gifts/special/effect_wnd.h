// The big-screen room's effect: a popup that grows the picture
// FreeStageEffect.png out of its own rectangle, 2 px a side every 50 ms,
// until it fills the window; its owner places, shows and destroys it. Where
// the picture draws nothing the window is see-through (key colour).
#pragma once

#include "cwnd.h"
#include "effect_rect.h"
#include "skin_picture.h"

class CEffectWnd : public CWnd {
    DECLARE_DYNAMIC(CEffectWnd)
public:
    static constexpr UINT_PTR kGrowTimer = 1000;
    static constexpr UINT kGrowMs = 50;

    // Before Create: the full size, the picture starting 15 px inside.
    void SetSize(int width, int height) { m_rects = EffectStart(width, height); }
    BOOL Create(CWnd* owner);
    const EffectRects& Rects() const { return m_rects; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    EffectRects m_rects;
    UINT_PTR m_nTimer = 0;
};
