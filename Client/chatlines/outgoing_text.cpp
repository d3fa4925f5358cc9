#include "outgoing_text.h"

#include "link_filter.h"

#include <vector>

namespace {

constexpr int kMaxLines = 5;

} // namespace

CString LimitOutgoingText(const CString& text)
{
    // Each prefix shrinks to one blank, so the text never grows.
    std::vector<char16_t> buffer(text.str().begin(), text.str().end());
    buffer.push_back(0);
    int length = FindLinks(buffer.data(), text.GetLength());
    CString result = length < 0 ? text : CString(buffer.data(), length);

    while (!result.IsEmpty() && (result.str().back() == u'\r' || result.str().back() == u'\n'))
        result.str().pop_back();

    int feed = -1;
    for (int line = 0; line < kMaxLines; ++line) {
        feed = result.Find(u'\n', feed + 1);
        if (feed < 0)
            return result;
    }
    // A bare LF keeps the character in front of it.
    const int cut = (feed > 0 && result.GetAt(feed - 1) == u'\r') ? feed - 1 : feed;
    return result.Left(cut);
}
