/*
 * Writes values as JavaScript source and builds the script that calls a page's function with them.
 * FunctionCallScript passes each argument through ScriptLiteral, which gives strings to
 * QuoteScriptText, so text reaches the page as data and not as code. NumberOrText works on the way
 * in and decides whether a text becomes an Int or a String value.
 */
#include "script_value.h"

#include <cmath>
#include <cstdio>

namespace web {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

ScriptValue ScriptValue::NumberOrText(const std::u16string& text)
{
    size_t at = 0, end = text.size();
    while (at < end && IsBlank(text[at]))
        ++at;
    while (end > at && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (at < end && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    // Empty text, blanks alone or a lone sign stay text, with their blanks kept.
    if (at == end)
        return String(text);
    long long value = 0;
    for (size_t i = at; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return String(text);
        value = value * 10 + (text[i] - u'0');
        // Checked at every digit, so a long row of digits cannot overflow value. The bound is one
        // above the largest positive number because "-2147483648" is allowed; "2147483648" is
        // turned down after the sign is applied.
        if (value > 2147483648LL)
            return String(text);
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return String(text);
    return Int(value);
}

std::u16string QuoteScriptText(const std::u16string& text)
{
    static const char16_t* hex = u"0123456789abcdef";
    std::u16string out = u"\"";
    for (char16_t c : text) {
        switch (c) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default:
            // Controls, the two line separators JavaScript ends lines at, and
            // "<" (so a literal inside a page never closes its script element).
            if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == u'<' || c == u'>') {
                out += u"\\u00";
                if (c > 0xFF) {
                    out.resize(out.size() - 2);
                    out += hex[(c >> 12) & 0xF];
                    out += hex[(c >> 8) & 0xF];
                }
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

std::u16string ScriptLiteral(const ScriptValue& value)
{
    switch (value.type) {
    case ScriptValue::Type::Null: return u"null";
    case ScriptValue::Type::Bool: return value.number ? u"true" : u"false";
    case ScriptValue::Type::Int: {
        std::string s = std::to_string(value.number);
        return std::u16string(s.begin(), s.end());
    }
    case ScriptValue::Type::Double: {
        // NaN and the infinities have no JSON form.
        if (!std::isfinite(value.real))
            return u"null";
        char buffer[40];
        // Seventeen significant digits are enough to read back the same double.
        std::snprintf(buffer, sizeof buffer, "%.17g", value.real);
        std::string s = buffer;
        return std::u16string(s.begin(), s.end());
    }
    case ScriptValue::Type::String: return QuoteScriptText(value.text);
    }
    return u"null";
}

std::u16string FunctionCallScript(const std::u16string& name, const std::vector<ScriptValue>& args)
{
    std::u16string list;
    for (const ScriptValue& a : args) {
        if (!list.empty())
            list += u',';
        list += ScriptLiteral(a);
    }
    const std::u16string quoted = QuoteScriptText(name);
    return u"(function(){var f=window[" + quoted + u"];if(typeof f==='function')f(" + list + u");})();";
}

} // namespace web
