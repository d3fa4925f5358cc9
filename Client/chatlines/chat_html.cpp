/*
 * Builds the markup pieces of a chat line. A LOGFONT goes through ResolveFont into a LineFont,
 * which FontOpening turns into the opening font tag, and FacePass puts pictures into the text that
 * follows. PicturePath gives the picture addresses, escaped for their attribute.
 */
#include "chat_html.h"

#include "chat_context.h"
#include "chat_escape.h"

namespace {

const char16_t kDefaultFace[] = u"宋体";
constexpr int kMaxFaces = 30;

// A face name goes into a style attribute: one that could end the attribute
// or the declaration is not a font name anyone has.
bool IsSafeFace(const CString& face)
{
    for (char16_t ch : face.str()) {
        if (ch < 0x20 || ch == 0x7F)
            return false;
        switch (ch) {
        case u'"': case u'\'': case u'<': case u'>': case u'&': case u';': case u'\\':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool IsCodeDigit(char16_t ch)
{
    // The range follows character codes, so + , - . and / pass along with the digits and "*".
    return ch >= u'*' && ch <= u'9';
}

} // namespace

CString ColorText(COLORREF colour)
{
    // A COLORREF keeps red in its low byte, so 0x00BE297E gives "7E29BE;". FontOpening relies on
    // the closing semicolon when it adds further declarations.
    return CString(FormatText(u"%02X%02X%02X;", GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

COLORREF VisibleColor(COLORREF colour, COLORREF background)
{
    return colour == background ? 0 : colour;
}

LineFont ResolveFont(const LOGFONTW* font)
{
    LineFont out;
    out.face = kDefaultFace;
    if (!font)
        return out;
    // The extra element keeps the copy zero-terminated even when the source name fills all
    // LF_FACESIZE units.
    WCHAR face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i]; ++i)
        face[i] = font->lfFaceName[i];
    CString name(face);
    if (!name.IsEmpty() && IsSafeFace(name))
        out.face = name;
    out.height = font->lfHeight == 0 ? 12 : font->lfHeight;
    out.weight = font->lfWeight;
    out.italic = font->lfItalic != 0;
    out.underline = font->lfUnderline != 0;
    return out;
}

CString FontOpening(const LineFont& font, COLORREF colour, bool underlineAllowed)
{
    CString out(FormatText(u"<font style=\" font-family:%s; font-size:%dpx; color:#", font.face.GetString(), font.height));
    out += ColorText(colour);
    if (font.weight == 700)
        out += u"font-weight:bold;";
    if (underlineAllowed && font.underline)
        out += u"text-decoration:underline;";
    out += u"\">";
    return out;
}

// Text outside the codes is copied unescaped, so escape it before this pass; escaping afterwards
// would destroy the img tags added here.
CString FacePass(const CString& section, const IChatSettings& settings)
{
    const std::u16string& s = section.str();
    CString out;
    size_t p = 0;
    int count = 0;
    while (p < s.size()) {
        size_t colon = s.find(u':', p);
        if (colon == std::u16string::npos || count >= kMaxFaces) {
            out += CString(std::u16string_view(s).substr(p));
            break;
        }
        // A code needs four characters after its colon, and the tests below index them. ":A12" has
        // three, so its colon is copied as text.
        if (s.size() - colon - 1 < 4) {
            out += CString(std::u16string_view(s).substr(p, colon + 1 - p));
            p = colon + 1;
            continue;
        }
        std::u16string code = s.substr(colon + 1, 4);
        CString picture;
        if (code[1] >= u'A' && code[1] <= u'G' && IsCodeDigit(code[2]) && IsCodeDigit(code[3]))
            picture = settings.FacePath(CString(code));
        // After a failed match the search resumes right behind the colon, not behind the four
        // characters. In "::xB07" the first colon fails on ":xB0", and the second still finds
        // "xB07".
        if (picture.IsEmpty()) {
            out += CString(std::u16string_view(s).substr(p, colon + 1 - p));
            p = colon + 1;
            continue;
        }
        out += CString(std::u16string_view(s).substr(p, colon - p));
        out += u"<img class=\"img\" src=\"";
        out += PicturePath(settings, picture);
        out += u"\"/>";
        ++count;
        p = colon + 5;
    }
    return out;
}

CString BlankMarkup(const CString& text, bool keepAmpersand)
{
    CString out(text);
    // Each character gives one blank, so the length of the text does not change.
    for (char16_t ch : {u'<', u'>', u'"', u'\b', u'\r', u'\n', u'\f', u'\t'})
        out.Replace(ch, u' ');
    if (!keepAmpersand)
        out.Replace(u'&', u' ');
    return out;
}

CString PicturePath(const IChatSettings& settings, const CString& relative)
{
    // Escaping follows the joining, so an "&" or apostrophe in the program folder is covered too.
    // No separator is added between the two parts.
    return EscapeAttribute(settings.AppPath() + relative);
}
