/*
 * Makes texts fit for HTML. The two functions for text between tags edit a copy by successive
 * replacements, while the two for attribute values share EscapeValue and differ only in its script
 * flag.
 */
#include "chat_escape.h"

CString EscapeHtml(const CString& text)
{
    CString out(text);
    out.Replace(u"<", u"&lt;");
    out.Replace(u">", u"&gt;");
    out.Replace(u"\"", u"&quot;");
    out.Remove(u'\r');
    out.Remove(u'\n');
    return out;
}

CString EscapeHtmlNoApostrophe(const CString& text)
{
    CString out = EscapeHtml(text);
    out.Remove(u'\'');
    return out;
}

namespace {

CString EscapeValue(const CString& text, bool script)
{
    std::u16string out;
    out.reserve(text.str().size());
    // One pass over the source means the "&" of an entity just written is not escaped again.
    for (char16_t ch : text.str()) {
        switch (ch) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        // In a script string the page shows a prime; a plain value keeps its apostrophe.
        case u'\'': out += script ? u"&prime;" : u"&#39;"; break;
        // A script string reads a backslash as an escape, so C:\a goes out as C:\\a there.
        case u'\\':
            if (script)
                out += u"\\\\";
            else
                out += ch;
            break;
        default: out += ch; break;
        }
    }
    return CString(std::move(out));
}

} // namespace

CString EscapeAttribute(const CString& text)
{
    return EscapeValue(text, false);
}

CString EscapeArgument(const CString& text)
{
    return EscapeValue(text, true);
}
