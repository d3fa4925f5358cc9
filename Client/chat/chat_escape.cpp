/*
 * Turns plain text into text fit for chat HTML, with one form for content and a stricter one for
 * quoted values.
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

CString EscapeArgument(const CString& text)
{
    std::u16string out;
    out.reserve(text.str().size());
    // A single pass, so the "&" of an entity just added is not escaped again: "<&" becomes
    // "&lt;&amp;".
    for (char16_t ch : text.str()) {
        switch (ch) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&prime;"; break;
        case u'\\': out += u"\\\\"; break;
        default: out += ch; break;
        }
    }
    return CString(std::move(out));
}
