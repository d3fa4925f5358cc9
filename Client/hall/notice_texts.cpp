/*
 * Draws the three parts of a notice from left to right, each in its own colour, moving x on by the
 * measured width of the part just drawn.
 */
#include "notice_texts.h"

#include "dc_scopes.h"
#include "skin_manager.h"

void DrawNoticeTexts(CDC* dc, int x, int y, const NoticeTexts& texts)
{
    // A COLORREF holds red in its lowest byte, so this is red.
    constexpr COLORREF kHighlight = 0x0000FF;
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetBkMode(TRANSPARENT);
    const struct {
        const CString& text;
        COLORREF color;
    } parts[] = {{texts.before, g_SkinManager.BlueTextColor},
                 {texts.highlighted, kHighlight},
                 {texts.after, g_SkinManager.BlueTextColor}};
    for (const auto& part : parts) {
        dc->SetTextColor(part.color);
        dc->TextOut(x, y, part.text);
        // An empty part still adds its 5 pixels, so an empty highlight leaves a gap of 10.
        x += dc->GetTextExtent(part.text).cx + 5;
    }
}
