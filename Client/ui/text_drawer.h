// A decorated text line: one main effect and, when on, a drop shadow drawn
// first by a second effect at an offset (optionally composed through a
// shadow canvas), with the room the whole needs.
#pragma once

#include "text_effects.h"

#include <functional>
#include <memory>

// Holds one main text effect, the effects and settings of a shadow, and an optional canvas bitmap,
// all of which stay in place between calls. A caller picks the main effect first, since drawing
// gives false without one, then draws or measures as often as it likes. The public calls come in
// family and GDI font forms, for a rectangle or a point. The private Draw and Measure take such a
// form as a callback on a CTextEffect, so the same form can be put to the main effect and to a
// shadow effect alike.
class CTextDrawer {
public:
    CTextDrawer() = default;
    // The effects and the canvas have a single owner here, so a drawer is not copied; share it by
    // pointer or reference.
    CTextDrawer(const CTextDrawer&) = delete;
    CTextDrawer& operator=(const CTextDrawer&) = delete;

    virtual void UseGlow(Gdiplus::Brush* text, Gdiplus::ARGB glow, int thickness);
    virtual void UseGlow(Gdiplus::ARGB text, Gdiplus::ARGB glow, int thickness);
    virtual void UseOutline(Gdiplus::Brush* text, Gdiplus::ARGB outline, int thickness);
    virtual void UseOutline(Gdiplus::ARGB text, Gdiplus::ARGB outline, int thickness);
    virtual void UseDoubleOutline(Gdiplus::Brush* text, Gdiplus::ARGB c1, Gdiplus::ARGB c2, int t1, int t2);
    virtual void UseDoubleOutline(Gdiplus::ARGB text, Gdiplus::ARGB c1, Gdiplus::ARGB c2, int t1, int t2);
    virtual void UseOutlineGlow(Gdiplus::Brush* text, Gdiplus::ARGB c1, Gdiplus::ARGB c2, int t1, int t2);
    virtual void UseOutlineGlow(Gdiplus::ARGB text, Gdiplus::ARGB c1, Gdiplus::ARGB c2, int t1, int t2);
    virtual void UseGradientOutline(Gdiplus::Brush* text, Gdiplus::ARGB start, Gdiplus::ARGB end, int thickness);
    virtual void UseGradientOutline(Gdiplus::ARGB text, Gdiplus::ARGB start, Gdiplus::ARGB end, int thickness);
    virtual void UsePlainText(Gdiplus::Brush* text);
    virtual void UsePlainText(Gdiplus::ARGB text);
    virtual void UseOutlineOnly(Gdiplus::ARGB outline, int thickness, bool roundJoins);
    virtual void CreateShadowCanvas(Gdiplus::ARGB color, int width, int height);
    virtual void SetShadowCanvas(Gdiplus::Bitmap* canvas);
    virtual void ClearEffect();
    virtual void ClearShadow();
    // Flips the flag and nothing else: the shadow's effect, colour and offsets survive being
    // switched off and are there again when it is switched on.
    virtual void EnableShadow(bool on) { m_bShadow = on; }
    // A sharp shadow: an outline of the colour.
    virtual void SetShadow(Gdiplus::ARGB color, int thickness, int offsetX, int offsetY);
    // A soft one: glow rings of the colour with a clear fill.
    void SetDiffusedShadow(Gdiplus::ARGB color, int thickness, int offsetX, int offsetY);

    // The result is the main effect's (false without one).
    virtual bool DrawStringInRect(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                                  LPCWSTR text, const Gdiplus::Rect& layout, const Gdiplus::StringFormat* format);
    virtual bool DrawStringAt(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                              LPCWSTR text, const Gdiplus::Point& at, const Gdiplus::StringFormat* format);
    virtual bool DrawGdiStringInRect(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y,
                                     int width, int height);
    virtual bool DrawGdiStringAt(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y);
    // The main effect's size, or the shadow's (with its offsets) when that
    // is at least as wide and as high.
    virtual bool MeasureInRect(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                               LPCWSTR text, const Gdiplus::Rect& layout, const Gdiplus::StringFormat* format,
                               float* startX, float* startY, float* width, float* height);
    virtual bool MeasureAt(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                           LPCWSTR text, const Gdiplus::Point& at, const Gdiplus::StringFormat* format,
                           float* startX, float* startY, float* width, float* height);
    virtual bool MeasureGdiInRect(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                  int height, float* startX, float* startY, float* w, float* h);
    virtual bool MeasureGdiAt(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y,
                              float* startX, float* startY, float* w, float* h);
    virtual bool MeasureGdiInkInRect(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y,
                                     int width, int height, float* startX, float* startY, float* w, float* h);
    virtual bool MeasureGdiInkAt(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y,
                                 float* startX, float* startY, float* w, float* h);
    virtual ~CTextDrawer() = default;

    // Each may be null. Replacing one deletes the old effect through CTextEffect's virtual
    // destructor, and with it the brush its TextFill holds, so a brush kept by an effect must not
    // be used after that.
    std::unique_ptr<CTextEffect> m_pEffect, m_pShadowEffect, m_pShadowMaskEffect;
    int m_nShadowOffsetX = 0, m_nShadowOffsetY = 0;
    Gdiplus::ARGB m_crShadow = 0xFF000000;
    // Owned: the bitmap is deleted when it is replaced or when the drawer goes.
    std::unique_ptr<Gdiplus::Bitmap> m_pShadowCanvas;
    // Off at the start, so a new drawer has no shadow.
    bool m_bShadow = false;
    bool m_bDiffusedShadow = false;
    int m_nShadowThickness = 2;

private:
    // One drawing form: draw(effect, graphics, dx, dy) draws moved by (dx, dy).
    using DrawForm = std::function<bool(CTextEffect&, Gdiplus::Graphics*, int, int)>;
    // The callback gets the effect, the target and the shift as arguments, so one form can draw
    // the same text unshifted for the main effect and moved for the shadow, on another Graphics if
    // need be.
    bool Draw(Gdiplus::Graphics* g, const DrawForm& draw);
    void ShadowPass(Gdiplus::Graphics* g, const DrawForm& draw);
    using MeasureForm = std::function<bool(CTextEffect&, float*, float*, float*, float*)>;
    // The four floats of the callback are those of the CTextEffect measuring methods: start x,
    // start y, width, height, in device pixels with the effect's thickness already in the size.
    bool Measure(Gdiplus::Graphics* g, const MeasureForm& measure, float* startX, float* startY, float* w, float* h);
    // Effect cannot be deduced from the arguments, so a call has to name it. The arguments go by
    // value: a Brush pointer is copied as a pointer, not cloned.
    template <class Effect, class... Args>
    void Use(Args... args);
};
