// Pieces every chat line is made of: colour and font texts, the emoticon
// pass, and the cleaning of user text.
#pragma once

#include "cstring.h"
#include "logfont.h"
#include "wintypes.h"

class IChatSettings;

// "RRGGBB;" in CSS order from a COLORREF.
CString ColorText(COLORREF colour);
// The colour a line is written in: the pane's background becomes black.
COLORREF VisibleColor(COLORREF colour, COLORREF background);

struct LineFont {
    CString face;
    int height = 12;
    int weight = 0;
    bool italic = false;
    bool underline = false;
};
// The font of a line: height 0 becomes 12, an empty face or one that could
// leave its style attribute becomes 宋体; no font gives 宋体 at 12 px.
LineFont ResolveFont(const LOGFONTW* font);
// "<font style=" font-family:…; font-size:…px; color:#RRGGBB;…">".
CString FontOpening(const LineFont& font, COLORREF colour, bool underlineAllowed);

// Emoticon codes (":" and four characters) replaced by their pictures, at
// most 30; everything else is added as it stands.
CString FacePass(const CString& section, const IChatSettings& settings);
// Each of < > " & and the control characters BS CR LF FF TAB becomes a blank;
// the chat bar keeps "&".
CString BlankMarkup(const CString& text, bool keepAmpersand);

// The badge, emoticon or gift picture path as an attribute value.
CString PicturePath(const IChatSettings& settings, const CString& relative);
