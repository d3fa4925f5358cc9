/*
 * Draws text through one replaceable effect, with an optional shadow beneath, and measures the
 * result. The Use functions choose the main effect, SetShadow or SetDiffusedShadow prepares a pair
 * of shadow effects, and a canvas holding the background enables the masked shadow. The public
 * drawing and measuring functions wrap one effect call in a lambda and hand it to Draw or Measure,
 * which run it for the main and shadow effects. Without a main effect both return false, even if a
 * shadow was drawn or measured.
 */
#include "text_drawer.h"

using namespace Gdiplus;

// The new effect gets its parameters before it replaces the old one, which the assignment deletes.
template <class Effect, class... Args>
void CTextDrawer::Use(Args... args)
{
    auto effect = std::make_unique<Effect>();
    effect->SetParameters(args...);
    m_pEffect = std::move(effect);
}

void CTextDrawer::UseGlow(Brush* text, ARGB glow, int thickness) { Use<CGlowEffect>(text, glow, thickness); }
void CTextDrawer::UseGlow(ARGB text, ARGB glow, int thickness) { Use<CGlowEffect>(text, glow, thickness); }
void CTextDrawer::UseOutline(Brush* text, ARGB outline, int thickness) { Use<COutlineEffect>(text, outline, thickness); }
void CTextDrawer::UseOutline(ARGB text, ARGB outline, int thickness) { Use<COutlineEffect>(text, outline, thickness); }
void CTextDrawer::UseDoubleOutline(Brush* text, ARGB c1, ARGB c2, int t1, int t2)
{
    Use<CDoubleOutlineEffect>(text, c1, c2, t1, t2);
}
void CTextDrawer::UseDoubleOutline(ARGB text, ARGB c1, ARGB c2, int t1, int t2)
{
    Use<CDoubleOutlineEffect>(text, c1, c2, t1, t2);
}
void CTextDrawer::UseOutlineGlow(Brush* text, ARGB c1, ARGB c2, int t1, int t2)
{
    Use<COutlineGlowEffect>(text, c1, c2, t1, t2);
}
void CTextDrawer::UseOutlineGlow(ARGB text, ARGB c1, ARGB c2, int t1, int t2)
{
    Use<COutlineGlowEffect>(text, c1, c2, t1, t2);
}
void CTextDrawer::UseGradientOutline(Brush* text, ARGB start, ARGB end, int thickness)
{
    Use<CGradientOutlineEffect>(text, start, end, thickness);
}
void CTextDrawer::UseGradientOutline(ARGB text, ARGB start, ARGB end, int thickness)
{
    Use<CGradientOutlineEffect>(text, start, end, thickness);
}
void CTextDrawer::UsePlainText(Brush* text) { Use<CPlainTextEffect>(text); }
void CTextDrawer::UsePlainText(ARGB text) { Use<CPlainTextEffect>(text); }
void CTextDrawer::UseOutlineOnly(ARGB outline, int thickness, bool roundJoins)
{
    Use<COutlineOnlyEffect>(outline, thickness, roundJoins);
}

// A canvas of one colour stands for a plain background. If the bitmap cannot be made, the previous
// canvas stays.
void CTextDrawer::CreateShadowCanvas(ARGB color, int width, int height)
{
    auto canvas = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (canvas->GetLastStatus() != Ok)
        return;
    Graphics g(canvas.get());
    g.Clear(Color(color));
    m_pShadowCanvas = std::move(canvas);
}

// Takes ownership and deletes the previous canvas. The test keeps a second call with the same
// pointer from deleting the canvas it passes in; null drops the canvas and with it the masked
// shadow.
void CTextDrawer::SetShadowCanvas(Gdiplus::Bitmap* canvas)
{
    if (canvas != m_pShadowCanvas.get())
        m_pShadowCanvas.reset(canvas);
}

void CTextDrawer::ClearEffect() { m_pEffect.reset(); }

void CTextDrawer::ClearShadow()
{
    // The canvas, colour and offsets stay; Draw skips both shadow steps because their effects are
    // null.
    m_pShadowEffect.reset();
    m_pShadowMaskEffect.reset();
}

void CTextDrawer::SetShadow(ARGB color, int thickness, int offsetX, int offsetY)
{
    // The shadow effect has a fully transparent body and an outline in the shadow colour; the mask
    // is the reverse, a white body with a transparent outline of no thickness. ShadowPass fills
    // the body through the mask.
    auto shadow = std::make_unique<COutlineEffect>();
    shadow->SetParameters(ARGB(0), color, thickness);
    auto mask = std::make_unique<COutlineEffect>();
    mask->SetParameters(ARGB(0xFFFFFFFF), ARGB(0), 0);
    m_pShadowEffect = std::move(shadow);
    m_pShadowMaskEffect = std::move(mask);
    m_crShadow = color;
    m_nShadowOffsetX = offsetX;
    m_nShadowOffsetY = offsetY;
    m_bDiffusedShadow = false;
}

void CTextDrawer::SetDiffusedShadow(ARGB color, int thickness, int offsetX, int offsetY)
{
    auto shadow = std::make_unique<CShadowGlowEffect>();
    shadow->SetParameters(ARGB(0), color, thickness, true);
    // The mask carries the shadow's alpha in its red channel.
    ARGB maskColor = 0xFF000000u | ((color >> 24) << 16) | 0x00FFFFu;
    // For colour 0x80102030 the mask colour is 0xFF80FFFF. Its blue is 0xFF for any shadow colour,
    // and blue is what ShadowPass tests; the blending alpha comes from m_crShadow.
    auto mask = std::make_unique<CShadowGlowEffect>();
    mask->SetParameters(maskColor, ARGB(0), 0, true);
    m_pShadowEffect = std::move(shadow);
    m_pShadowMaskEffect = std::move(mask);
    m_crShadow = color;
    m_nShadowOffsetX = offsetX;
    m_nShadowOffsetY = offsetY;
    m_nShadowThickness = thickness;
    m_bDiffusedShadow = true;
}

bool CTextDrawer::Draw(Graphics* g, const DrawForm& draw)
{
    // The order is the depth: the shadow first, then the composed canvas over it, the main text
    // last. Only the main effect's result is returned, so a failed shadow goes unreported.
    if (m_bShadow && m_pShadowEffect)
        draw(*m_pShadowEffect, g, m_nShadowOffsetX, m_nShadowOffsetY);
    if (m_bShadow && m_pShadowCanvas && m_pShadowMaskEffect)
        ShadowPass(g, draw);
    return m_pEffect && draw(*m_pEffect, g, 0, 0);
}

// The shadow composed on copies of the canvas: where the mask has the text,
// the canvas is blended with the opaque shadow colour at its alpha.
void CTextDrawer::ShadowPass(Graphics* g, const DrawForm& draw)
{
    const int w = static_cast<int>(m_pShadowCanvas->GetWidth()), h = static_cast<int>(m_pShadowCanvas->GetHeight());
    // The mask starts black, result keeps the untouched canvas as the base for blending, and
    // shadow receives the shadow effect and then the blended pixels.
    Gdiplus::Bitmap mask(w, h), result(w, h), shadow(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c;
            m_pShadowCanvas->GetPixel(x, y, &c);
            mask.SetPixel(x, y, Color(0xFF000000));
            result.SetPixel(x, y, c);
            shadow.SetPixel(x, y, c);
        }
    {
        // Both copies take g's settings, so that the text is rendered on them as it is on g. The
        // block ends these Graphics objects before the pixels are read back.
        Graphics gm(&mask), gs(&shadow);
        for (Graphics* copy : {&gm, &gs}) {
            copy->SetCompositingMode(g->GetCompositingMode());
            copy->SetCompositingQuality(g->GetCompositingQuality());
            copy->SetInterpolationMode(g->GetInterpolationMode());
            copy->SetSmoothingMode(g->GetSmoothingMode());
            copy->SetTextRenderingHint(g->GetTextRenderingHint());
            copy->SetPageUnit(g->GetPageUnit());
            copy->SetPageScale(g->GetPageScale());
        }
        draw(*m_pShadowMaskEffect, &gm, m_nShadowOffsetX, m_nShadowOffsetY);
        draw(*m_pShadowEffect, &gs, m_nShadowOffsetX, m_nShadowOffsetY);
    }
    const ARGB opaque = m_crShadow | 0xFF000000u;
    const int alpha = static_cast<int>(m_crShadow >> 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color m;
            mask.GetPixel(x, y, &m);
            // Black means no text here. Any blue above 0 counts in full, so a partly covered edge
            // pixel is blended like one inside.
            if (m.GetB() == 0)
                continue;
            Color base;
            result.GetPixel(x, y, &base);
            ARGB c = base.GetValue();
            // A diffused shadow of thickness 4 blends three times (t from 2 to 4); thickness 1
            // does not blend and leaves the canvas colour. The result replaces whatever the shadow
            // effect drew on that pixel.
            if (m_bDiffusedShadow)
                for (int t = 2; t <= m_nShadowThickness; ++t)
                    c = BlendPixel(c, opaque, alpha);
            else
                c = BlendPixel(c, opaque, alpha);
            shadow.SetPixel(x, y, Color(c));
        }
    g->DrawImage(&shadow, 0, 0, w, h);
}

bool CTextDrawer::DrawStringInRect(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                                   const Gdiplus::Rect& layout, const StringFormat* format)
{
    // The shift is for the shadow; the main text comes with 0, 0. The rectangle moves but keeps
    // its size, so both are laid out in the same space.
    return Draw(g, [&](CTextEffect& e, Graphics* on, int dx, int dy) {
        Gdiplus::Rect moved{layout.X + dx, layout.Y + dy, layout.Width, layout.Height};
        return e.DrawStringInRect(on, family, style, size, text, moved, format);
    });
}

bool CTextDrawer::DrawStringAt(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                               const Gdiplus::Point& at, const StringFormat* format)
{
    // Capturing by reference works because Draw runs the lambda before it returns.
    return Draw(g, [&](CTextEffect& e, Graphics* on, int dx, int dy) {
        return e.DrawStringAt(on, family, style, size, text, Gdiplus::Point{at.X + dx, at.Y + dy}, format);
    });
}

bool CTextDrawer::DrawGdiStringInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                      int height)
{
    return Draw(g, [&](CTextEffect& e, Graphics* on, int dx, int dy) {
        return e.DrawGdiStringInRect(on, font, text, x + dx, y + dy, width, height);
    });
}

bool CTextDrawer::DrawGdiStringAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y)
{
    return Draw(g, [&](CTextEffect& e, Graphics* on, int dx, int dy) {
        return e.DrawGdiStringAt(on, font, text, x + dx, y + dy);
    });
}

// The start point comes from the main effect alone; the size is one width and height pair, from
// the text or from the shadow with its offset added.
bool CTextDrawer::Measure(Graphics* g, const MeasureForm& measure, float* startX, float* startY, float* w, float* h)
{
    float sx = 0, sy = 0, width = 0, height = 0;
    bool measured = m_pEffect && measure(*m_pEffect, &sx, &sy, &width, &height);
    if (m_bShadow && m_pShadowEffect) {
        float ignored = 0, sw = 0, sh = 0, ox = 0, oy = 0;
        // The offset is converted to device pixels before it is added; if either call fails, the
        // shadow is left out of the size.
        if (measure(*m_pShadowEffect, &ignored, &ignored, &sw, &sh) &&
            ToDevicePixels(g, static_cast<float>(m_nShadowOffsetX), static_cast<float>(m_nShadowOffsetY), &ox, &oy)) {
            sw += ox;
            sh += oy;
            // One pair whole: the main size unless the shadow's is as large both ways.
            if (!(width > sw || height > sh)) {
                // Text of 100 by 20 against a shadow of 101 by 25 gives 101 by 25; against 98 by
                // 30 it stays 100 by 20, as its width is larger.
                width = sw;
                height = sh;
            }
        }
    }
    // Null outputs are skipped. The others are written even when false is returned, as zeros if
    // neither an effect nor a shadow is set.
    if (startX)
        *startX = sx;
    if (startY)
        *startY = sy;
    if (w)
        *w = width;
    if (h)
        *h = height;
    return measured;
}

bool CTextDrawer::MeasureInRect(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                                const Gdiplus::Rect& layout, const StringFormat* format, float* startX, float* startY,
                                float* width, float* height)
{
    // Unlike drawing, the layout is not shifted for the shadow; Measure adds the offset to the
    // size instead.
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureInRect(g, family, style, size, text, layout, format, a, b, c, d);
    }, startX, startY, width, height);
}

bool CTextDrawer::MeasureAt(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                            const Gdiplus::Point& at, const StringFormat* format, float* startX, float* startY,
                            float* width, float* height)
{
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureAt(g, family, style, size, text, at, format, a, b, c, d);
    }, startX, startY, width, height);
}

bool CTextDrawer::MeasureGdiInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                   int height, float* startX, float* startY, float* w, float* h)
{
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureGdiInRect(g, font, text, x, y, width, height, a, b, c, d);
    }, startX, startY, w, h);
}

bool CTextDrawer::MeasureGdiAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, float* startX,
                               float* startY, float* w, float* h)
{
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureGdiAt(g, font, text, x, y, a, b, c, d);
    }, startX, startY, w, h);
}

bool CTextDrawer::MeasureGdiInkInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                      int height, float* startX, float* startY, float* w, float* h)
{
    // Goes through the same merge, so an active shadow can enlarge this size too.
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureGdiInkInRect(g, font, text, x, y, width, height, a, b, c, d);
    }, startX, startY, w, h);
}

bool CTextDrawer::MeasureGdiInkAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, float* startX,
                                  float* startY, float* w, float* h)
{
    return Measure(g, [&](CTextEffect& e, float* a, float* b, float* c, float* d) {
        return e.MeasureGdiInkAt(g, font, text, x, y, a, b, c, d);
    }, startX, startY, w, h);
}
