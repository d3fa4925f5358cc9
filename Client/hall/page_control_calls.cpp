/*
 * Checks a page's script calls and turns them into calls on the client bridge. PageMayDriveClient
 * judges the page's address, and CallExeClient matches the method name and converts the arguments
 * through Number and Text before it calls the operation. CallExeClient looks at the call and not
 * at the page, so the page test has to come before it.
 */
#include "page_control_calls.h"

#include "web_links.h"

#include <cmath>
#include <climits>
#include <optional>

namespace {

constexpr size_t kMaxTextChars = 8192;

// Takes an integer, a whole double or a text that reads as an integer, and gives nothing for other
// types. 3.0 and "3" give 3; 3.5 is refused.
std::optional<LONG> Number(const web::ScriptValue& v)
{
    using T = web::ScriptValue::Type;
    long long n = 0;
    if (v.type == T::Int) {
        n = v.number;
    } else if (v.type == T::Double) {
        // The range is tested before the cast, because converting a double that does not fit the
        // integer type is undefined.
        if (!std::isfinite(v.real) || std::trunc(v.real) != v.real || v.real < INT32_MIN || v.real > INT32_MAX)
            return std::nullopt;
        n = static_cast<long long>(v.real);
    } else if (v.type == T::String) {
        // A number written as text, as the dispatch interface would take it.
        const web::ScriptValue read = web::ScriptValue::NumberOrText(v.text);
        if (read.type != T::Int)
            return std::nullopt;
        n = read.number;
    } else {
        return std::nullopt;
    }
    // The value is held in 64 bits up to here, so 2147483648 is refused and does not wrap to a
    // negative number.
    if (n < INT32_MIN || n > INT32_MAX)
        return std::nullopt;
    return static_cast<LONG>(n);
}

// A text, or a null one; false for anything else.
bool Text(const web::ScriptValue& v, std::optional<std::u16string>& out)
{
    if (v.type == web::ScriptValue::Type::Null) {
        // An empty optional stands for a null text, which stays distinct from an empty string.
        out.reset();
        return true;
    }
    if (v.type != web::ScriptValue::Type::String || v.text.size() > kMaxTextChars)
        return false;
    out = v.text;
    return true;
}

// The result is made from the address of the held string, so the optional must live until the
// bridge call returns.
skelder::PageText Of(const std::optional<std::u16string>& text) { return text ? &*text : nullptr; }

} // namespace

bool PageMayDriveClient(const CString& pageUrl)
{
    const CString scheme = pageUrl.Left(8);
    if (scheme.Left(7).CompareNoCase(u"http://") != 0 && scheme.CompareNoCase(u"https://") != 0)
        return false;
    return IsCommunityAddress(pageUrl);
}

bool CallExeClient(skelder::IExeClient& client, const web::PageControlCall& call)
{
    const auto& a = call.args;
    std::optional<std::u16string> text;
    const std::u16string& m = call.method;
    if (m == u"SetPlayUrl" || m == u"AddPlayUrl" || m == u"NotifyClient") {
        std::optional<LONG> length;
        // The count is tested first, so the indexing that follows stays inside the arguments.
        if (a.size() != 2 || !Text(a[0], text) || !(length = Number(a[1])))
            return false;
        if (m == u"SetPlayUrl")
            client.SetPlayUrl(Of(text), *length);
        else if (m == u"AddPlayUrl")
            client.AddPlayUrl(Of(text), *length);
        else
            client.NotifyClient(Of(text), *length);
        return true;
    }
    if (m == u"OpenUrl") {
        std::optional<LONG> length, download;
        if (a.size() != 3 || !Text(a[0], text) || !(length = Number(a[1])) || !(download = Number(a[2])))
            return false;
        client.OpenUrl(Of(text), *length, *download);
        return true;
    }
    if (m == u"EnterRoom") {
        std::optional<LONG> channel, room, length;
        if (a.size() != 4 || !(channel = Number(a[0])) || !(room = Number(a[1])) || !Text(a[2], text) ||
            !(length = Number(a[3])))
            return false;
        client.EnterRoom(*channel, *room, Of(text), *length);
        return true;
    }
    // Names are matched exactly, including case, and an unknown one is refused.
    return false;
}
