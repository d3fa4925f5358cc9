/*
 * Rebuilds HTML from its parsed parts instead of editing it in place. SanitizeServerHtml walks the
 * input, ParseTag splits a tag into name and attributes, and the name lists and KeepAttribute
 * decide what is written out again. A stack of open element names makes the output balanced: a
 * closing tag is written just for an element opened here, and whatever is left on the stack is
 * closed at the end.
 */
#include "html_sanitizer.h"

#include "chat_escape.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

struct Attribute {
    std::u16string name;
    std::u16string value;
};

// A tag in neither list loses just the tag; the text between its opening and closing stays.
const std::u16string_view kTextTags[] = {u"b",   u"i",   u"u",   u"s",  u"em",    u"strong", u"font", u"span",
                                         u"p",   u"div", u"br",  u"small", u"big", u"sub",    u"sup",  u"center",
                                         u"img", u"a"};
// Their content goes with them.
const std::u16string_view kDroppedWithContent[] = {u"script", u"style", u"iframe", u"object", u"embed",
                                                   u"textarea", u"title", u"noscript", u"xml"};

bool In(std::u16string_view name, const std::u16string_view* begin, const std::u16string_view* end)
{
    return std::find(begin, end, name) != end;
}

// Folds A to Z alone and keeps the length, so a position found in the lowered copy is valid in the
// original too. The search for the end of dropped content relies on this.
std::u16string Lower(std::u16string text)
{
    for (char16_t& ch : text) {
        if (ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch - u'A' + u'a');
    }
    return text;
}

bool IsSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\f';
}

bool IsNameChar(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-';
}

bool IsWebLink(const std::u16string& value)
{
    std::u16string v = Lower(value);
    v.erase(0, v.find_first_not_of(u" \t\r\n"));
    return v.rfind(u"http://", 0) == 0 || v.rfind(u"https://", 0) == 0;
}

// One hit refuses the whole style value. Backslash and ampersand are refused because a CSS escape
// or a character reference could spell one of the words in a form this search would not find.
bool IsSafeStyle(const std::u16string& value)
{
    const std::u16string v = Lower(value);
    return v.find(u"expression") == std::u16string::npos && v.find(u"url(") == std::u16string::npos &&
           v.find(u"javascript") == std::u16string::npos && v.find(u'\\') == std::u16string::npos &&
           v.find(u'&') == std::u16string::npos;
}

bool KeepAttribute(const std::u16string& tag, const Attribute& a)
{
    // Style is decided before the tag rules, so pictures and links never keep one. An attribute no
    // rule names, such as onclick, is dropped.
    if (a.name == u"style")
        return tag != u"img" && tag != u"a" && IsSafeStyle(a.value);
    if (tag == u"font")
        return a.name == u"color" || a.name == u"size" || a.name == u"face";
    if (tag == u"img")
        return (a.name == u"src" && IsWebLink(a.value)) || a.name == u"width" || a.name == u"height" ||
               a.name == u"alt" || a.name == u"title";
    if (tag == u"a")
        return (a.name == u"href" && IsWebLink(a.value)) || a.name == u"title" ||
               (a.name == u"target" && Lower(a.value) == u"_blank");
    return a.name == u"title" || a.name == u"align";
}

// Parses a tag at s[p] == '<'; false when it is no tag (the '<' is text).
bool ParseTag(const std::u16string& s, size_t& p, std::u16string& name, bool& closing,
              std::vector<Attribute>& attributes)
{
    size_t q = p + 1;
    closing = q < s.size() && s[q] == u'/';
    if (closing)
        ++q;
    const size_t nameStart = q;
    while (q < s.size() && IsNameChar(s[q]))
        ++q;
    // No name follows, as in "a < b", so the sign is ordinary text.
    if (q == nameStart)
        return false;
    name = Lower(s.substr(nameStart, q - nameStart));
    attributes.clear();
    while (q < s.size() && s[q] != u'>') {
        // A slash between attributes counts as a blank, which is how the self-closing form of br
        // is read as a plain br.
        if (IsSpace(s[q]) || s[q] == u'/') {
            ++q;
            continue;
        }
        const size_t an = q;
        while (q < s.size() && !IsSpace(s[q]) && s[q] != u'=' && s[q] != u'>' && s[q] != u'/')
            ++q;
        Attribute a;
        a.name = Lower(s.substr(an, q - an));
        while (q < s.size() && IsSpace(s[q]))
            ++q;
        if (q < s.size() && s[q] == u'=') {
            ++q;
            while (q < s.size() && IsSpace(s[q]))
                ++q;
            if (q < s.size() && (s[q] == u'"' || s[q] == u'\'')) {
                const char16_t quote = s[q++];
                const size_t end = s.find(quote, q);
                // Quote never closed. Until the end only the local q has moved, so the caller
                // still stands at the sign, escapes it and reads the rest as text.
                if (end == std::u16string::npos)
                    return false;
                a.value = s.substr(q, end - q);
                q = end + 1;
            } else {
                // An unquoted value ends at a blank or ">"; a slash belongs to it, as web
                // addresses need.
                const size_t vs = q;
                while (q < s.size() && !IsSpace(s[q]) && s[q] != u'>')
                    ++q;
                a.value = s.substr(vs, q - vs);
            }
        }
        // A stray "=" gives an empty name. It is consumed with its value and dropped, so the loop
        // still moves on.
        if (!a.name.empty())
            attributes.push_back(std::move(a));
    }
    if (q >= s.size())
        return false;
    p = q + 1;
    return true;
}

} // namespace

CString SanitizeServerHtml(const CString& html)
{
    const std::u16string& s = html.str();
    std::u16string out;
    std::vector<std::u16string> open;
    size_t p = 0;
    while (p < s.size()) {
        const char16_t ch = s[p];
        if (ch == u'>') {
            out += u"&gt;";
            ++p;
            continue;
        }
        // Everything else is copied as it stands, ampersands included, so character references in
        // the input keep their meaning.
        if (ch != u'<') {
            out += ch;
            ++p;
            continue;
        }
        if (s.compare(p, 4, u"<!--") == 0) {
            // A comment without an end swallows the rest of the input.
            const size_t end = s.find(u"-->", p + 4);
            p = end == std::u16string::npos ? s.size() : end + 3;
            continue;
        }
        std::u16string name;
        bool closing = false;
        std::vector<Attribute> attributes;
        if (!ParseTag(s, p, name, closing, attributes)) {
            out += u"&lt;";
            ++p;
            continue;
        }
        if (In(name, std::begin(kDroppedWithContent), std::end(kDroppedWithContent))) {
            // ParseTag has already moved p behind the tag, so a lone closing tag of this group
            // just disappears.
            if (!closing) {
                const std::u16string lower = Lower(s.substr(p));
                const size_t end = lower.find(u"</" + name);
                if (end == std::u16string::npos) {
                    p = s.size();
                } else {
                    // The offset in end counts from p, hence the sum. Without a closing tag, or
                    // without its ">", the rest is dropped.
                    const size_t close = s.find(u'>', p + end);
                    p = close == std::u16string::npos ? s.size() : close + 1;
                }
            }
            continue;
        }
        if (!In(name, std::begin(kTextTags), std::end(kTextTags)))
            continue;
        // These two have no content and never go on the stack, so a closing br finds no partner
        // and is dropped.
        const bool empty = name == u"br" || name == u"img";
        if (closing) {
            // Searched from the innermost element outward. With div, b and i open, a closing b has
            // depth 2: i and b are closed and div stays open. A closing tag without a partner is
            // dropped, as it could otherwise end an element around this HTML.
            auto it = std::find(open.rbegin(), open.rend(), name);
            if (it == open.rend())
                continue;
            // Close what was opened inside it too.
            const size_t depth = static_cast<size_t>(it - open.rbegin()) + 1;
            for (size_t i = 0; i < depth; ++i) {
                out += u"</" + open.back() + u">";
                open.pop_back();
            }
            continue;
        }
        out += u"<" + name;
        for (const Attribute& a : attributes) {
            // Values are always written in double quotes and escaped for that, whichever quoting
            // the input used.
            if (KeepAttribute(name, a))
                out += u" " + a.name + u"=\"" + EscapeAttribute(CString(a.value)).str() + u"\"";
        }
        out += empty ? u"/>" : u">";
        if (!empty)
            open.push_back(name);
    }
    while (!open.empty()) {
        out += u"</" + open.back() + u">";
        open.pop_back();
    }
    return CString(std::move(out));
}
