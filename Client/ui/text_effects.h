// Text drawn as glyph outlines and decorated: outlines, glows, double and
// gradient outlines, an outline alone, or the plain fill. Each effect builds
// the text's path (from a font family, or from a GDI font through the
// Graphics' DC), strokes and fills it, and measures the room it needs.
#pragma once

#include "gdiplus.h"
#include "logfont.h"

#include <vector>

// Glyph outlines of a GDI font at (x, y), or centred in the rectangle.
bool GetTextPathFromFont(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, LPCWSTR text,
                         const LOGFONTW& font, int x, int y);
bool GetTextPathFromFont(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, LPCWSTR text,
                         const LOGFONTW& font, int x, int y, int width, int height);
// Extents over every path point (curve control points too), against the
// origin the text was placed at; in the Graphics' units.
struct TextExtent {
    float startX = 0, startY = 0, width = 0, height = 0;
};
TextExtent MeasureTextPath(const Gdiplus::GraphicsPath& path, float originX, float originY);
// The ink: from the least to the greatest point.
TextExtent MeasureTextPathInk(const Gdiplus::GraphicsPath& path);
// Page units to device pixels (horizontal with the horizontal dpi); false
// for the world unit.
bool ToDevicePixels(const Gdiplus::Graphics* graphics, float width, float height, float* widthOut,
                    float* heightOut);
// Per channel (base * (255 - alpha) + colour * alpha) / 256, alpha 255; alpha
// 0 gives the base and 255 the colour unchanged.
Gdiplus::ARGB BlendPixel(Gdiplus::ARGB base, Gdiplus::ARGB colour, int alpha);

class CTextEffect {
public:
    virtual ~CTextEffect() = default;
    virtual CTextEffect* Clone() const = 0;
    virtual bool DrawStringInRect(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                                  LPCWSTR text, const Gdiplus::Rect& layout, const Gdiplus::StringFormat* format);
    virtual bool DrawStringAt(Gdiplus::Graphics* g, const Gdiplus::FontFamily* family, int style, int size,
                              LPCWSTR text, const Gdiplus::Point& at, const Gdiplus::StringFormat* format);
    virtual bool DrawGdiStringInRect(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y,
                                     int width, int height);
    virtual bool DrawGdiStringAt(Gdiplus::Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y);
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

protected:
    // The effect on a path already built.
    virtual bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) = 0;
    // What the decoration adds around the glyphs.
    virtual int Thickness() const { return 0; }

private:
    bool Measured(Gdiplus::Graphics* g, const TextExtent& e, float* startX, float* startY, float* w, float* h) const;
};

// The text's fill: a solid colour, or a brush the effect owns.
struct TextFill {
    TextFill() = default;
    TextFill(const TextFill& other);
    TextFill& operator=(const TextFill&) = delete;
    ~TextFill();
    void SetColor(Gdiplus::ARGB color);
    // Takes the brush over; a previous different one is deleted.
    void SetBrush(Gdiplus::Brush* brush);
    bool Fill(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) const;
    Gdiplus::ARGB m_color = 0xFF000000;
    Gdiplus::Brush* m_pBrush = nullptr;
    BYTE m_bUseColor = 1;
};

class CThickTextEffect : public CTextEffect {
public:
    int m_nThickness = 2;

protected:
    int Thickness() const override { return m_nThickness; }
};

class COutlineEffect : public CThickTextEffect {
public:
    CTextEffect* Clone() const override { return new COutlineEffect(*this); }
    void SetParameters(Gdiplus::ARGB text, Gdiplus::ARGB outline, int thickness);
    void SetParameters(Gdiplus::Brush* text, Gdiplus::ARGB outline, int thickness);
    TextFill m_fill;
    Gdiplus::ARGB m_crOutline = 0xFF000000;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// Rings of widths 1..thickness laid one over the other: a translucent glow
// builds up towards the glyphs.
class CGlowEffect : public CThickTextEffect {
public:
    CTextEffect* Clone() const override { return new CGlowEffect(*this); }
    void SetParameters(Gdiplus::ARGB text, Gdiplus::ARGB glow, int thickness);
    void SetParameters(Gdiplus::Brush* text, Gdiplus::ARGB glow, int thickness);
    TextFill m_fill;
    Gdiplus::ARGB m_crGlow = 0xFF000000;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// The glow's rings, then the text colour's fill once, or once per ring.
class CShadowGlowEffect : public CThickTextEffect {
public:
    CTextEffect* Clone() const override { return new CShadowGlowEffect(*this); }
    void SetParameters(Gdiplus::ARGB text, Gdiplus::ARGB glow, int thickness, bool singleFill);
    void SetParameters(Gdiplus::Brush* text, Gdiplus::ARGB glow, int thickness, bool singleFill);
    TextFill m_fill; // its brush is kept, never drawn with
    Gdiplus::ARGB m_crGlow = 0xFF000000;
    BYTE m_bSingleFill = 0;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// Two colours and two thicknesses: the outer one in colour 2 around an
// outline of thickness 1 in colour 1.
class CTwoToneEffect : public CTextEffect {
public:
    void SetParameters(Gdiplus::ARGB text, Gdiplus::ARGB color1, Gdiplus::ARGB color2, int thickness1, int thickness2);
    void SetParameters(Gdiplus::Brush* text, Gdiplus::ARGB color1, Gdiplus::ARGB color2, int thickness1,
                       int thickness2);
    TextFill m_fill;
    Gdiplus::ARGB m_crColor1 = 0xFF000000, m_crColor2 = 0xFF000000;
    int m_nThickness1 = 2, m_nThickness2 = 2;

protected:
    int Thickness() const override { return m_nThickness1 + m_nThickness2; }
};

// Pens of widths thickness 1 .. thickness 1 + thickness 2 in colour 2, then
// thickness 1 in colour 1.
class COutlineGlowEffect : public CTwoToneEffect {
public:
    CTextEffect* Clone() const override { return new COutlineGlowEffect(*this); }

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// One pen of thickness 1 + thickness 2 in colour 2, then thickness 1 in colour 1.
class CDoubleOutlineEffect : public CTwoToneEffect {
public:
    CTextEffect* Clone() const override { return new CDoubleOutlineEffect(*this); }

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// Pens from the widest (in the colour nearest the end) to width 1.
class CGradientOutlineEffect : public CThickTextEffect {
public:
    CTextEffect* Clone() const override { return new CGradientOutlineEffect(*this); }
    // Start and end colours are made opaque.
    void SetParameters(Gdiplus::ARGB text, Gdiplus::ARGB start, Gdiplus::ARGB end, int thickness);
    void SetParameters(Gdiplus::Brush* text, Gdiplus::ARGB start, Gdiplus::ARGB end, int thickness);
    // thickness colours sampled left to right from the gradient.
    std::vector<Gdiplus::ARGB> ColorTable() const;
    TextFill m_fill;
    Gdiplus::ARGB m_crStart = 0xFF000000, m_crEnd = 0xFF000000;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

class CPlainTextEffect : public CTextEffect {
public:
    CTextEffect* Clone() const override { return new CPlainTextEffect(*this); }
    void SetParameters(Gdiplus::ARGB text);
    void SetParameters(Gdiplus::Brush* text);
    TextFill m_fill;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};

// The outline without a fill; succeeds whenever the path was built.
class COutlineOnlyEffect : public CThickTextEffect {
public:
    CTextEffect* Clone() const override { return new COutlineOnlyEffect(*this); }
    void SetParameters(Gdiplus::ARGB outline, int thickness, bool roundJoins);
    Gdiplus::ARGB m_crOutline = 0xFF000000;
    BYTE m_bRoundJoins = 0;

protected:
    bool Render(Gdiplus::Graphics* g, const Gdiplus::GraphicsPath& path) override;
};
