/*
 * Builds one character format from the user's chat format and applies it twice: as the default for
 * text still to come and, when the entry already holds text, to that text as well.
 */
#include "chat_entry_format.h"

#include <cstring>

void ApplyChatEntryFormat(CChatRichEdit& edit, const TextFormat* format, long limit)
{
    CHARFORMAT2 cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE;
    cf.crTextColor = format ? format->color : 0;
    if (format && format->font.lfFaceName[0]) {
        std::memcpy(cf.szFaceName, format->font.lfFaceName, sizeof cf.szFaceName);
        cf.szFaceName[31] = 0;
        // A negative lfHeight asks for a character height and a positive one for a cell height;
        // only the magnitude counts here, so -16 and 16 both give 16 pixels.
        const int height = format->font.lfHeight < 0 ? -format->font.lfHeight : format->font.lfHeight;
        cf.yHeight = edit.PixelsToTwips(height > 0 ? height : 12);
        cf.dwEffects = (format->font.lfWeight == 700 ? CFE_BOLD : 0) | (format->font.lfItalic ? CFE_ITALIC : 0) |
                       (format->font.lfUnderline ? CFE_UNDERLINE : 0);
    } else {
        std::memcpy(cf.szFaceName, u"宋体", sizeof(u"宋体"));
        // In twips, twenty to the point: 195 / 20 = 9.75.
        cf.yHeight = 195;
    }
    edit.SetDefaultCharFormat(cf);
    edit.LimitText(limit);
    if (edit.GetTextLength() > 0) {
        edit.SetSel(0, -1);
        edit.SetSelectionCharFormat(cf);
    }
}
