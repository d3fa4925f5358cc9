/*
 * Answers colour requests with cached brushes, choosing text and back colours by control type. The
 * popup set is also the fallback of the static set, which handles only static controls itself. The
 * brushes are function statics, so callers must not delete them.
 */
#include "ctl_color.h"

#include "skin_manager.h"

namespace {

// A solid brush that follows a colour.
class ColorBrush {
public:
    HBRUSH Get(COLORREF color)
    {
        // The old brush goes first, since a CBrush that still holds a handle can't take a new one.
        if (!m_brush.m_hObject || m_color != color) {
            m_brush.DeleteObject();
            m_brush.CreateSolidBrush(color);
            m_color = color;
        }
        return m_brush;
    }

private:
    CBrush m_brush;
    COLORREF m_color = CLR_INVALID;
};

bool IsEditLike(UINT ctlColor) { return ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX; }

HBRUSH Transparent(CDC* dc, COLORREF text, ColorBrush& brush, COLORREF back)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    return brush.Get(back);
}

} // namespace

HBRUSH PopupCtlColorBrush(CDC* dc, CWnd*, UINT ctlColor)
{
    // One brush per role: sharing one would delete and remake it whenever the requests alternate
    // between two colours.
    static ColorBrush edit, body, other;
    const CSkinManager& s = g_SkinManager;
    if (IsEditLike(ctlColor))
        return Transparent(dc, s.EditTextColor, edit, s.ListBackColor);
    if (ctlColor == CTLCOLOR_STATIC)
        return Transparent(dc, s.StaticTextColor, body, s.DialogColor);
    return other.Get(s.FrameBackColor);
}

HBRUSH SettingsCtlColorBrush(CDC* dc, CWnd*, UINT ctlColor)
{
    // Statics and the page itself have the same colour, so they share a brush.
    static ColorBrush edit, page;
    const CSkinManager& s = g_SkinManager;
    if (IsEditLike(ctlColor))
        return Transparent(dc, s.EditTextColor, edit, s.ListBackColor);
    if (ctlColor == CTLCOLOR_STATIC)
        return Transparent(dc, s.StaticTextColor, page, s.SettingsPageColor);
    return page.Get(s.SettingsPageColor);
}

HBRUSH StaticCtlColorBrush(CDC* dc, CWnd* window, UINT ctlColor)
{
    static ColorBrush frame;
    if (ctlColor == CTLCOLOR_STATIC)
        return Transparent(dc, g_SkinManager.StaticTextColor, frame, g_SkinManager.FrameBackColor);
    return PopupCtlColorBrush(dc, window, ctlColor);
}
