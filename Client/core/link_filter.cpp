/*
 * Replaces text patterns with spaces by searching an upper-cased copy while taking the output from
 * the original, so the remaining text keeps its case. FindLinks runs this once per prefix over the
 * same buffer, each run working on the result of the one before.
 */
#include "link_filter.h"

#include "cstring.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kSearchedChars = 1024;

char16_t UpperAscii(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 0x20) : ch;
}

std::u16string UpperCopy(const char16_t* text, size_t length)
{
    std::u16string copy(text, length);
    std::transform(copy.begin(), copy.end(), copy.begin(), UpperAscii);
    return copy;
}

} // namespace

int BlankOutNoCase(const char16_t* text, const char16_t* pattern, char16_t* output, int outputSize)
{
    if (!text || !pattern || !output || outputSize <= 0)
        return -1;
    const size_t textLength = WideLength(text);
    // Upper-casing changes no lengths, so a position in work is also valid in text. A match must
    // lie wholly within the searched part.
    const std::u16string work = UpperCopy(text, std::min(textLength, kSearchedChars));
    const std::u16string upperPattern = UpperCopy(pattern, WideLength(pattern));

    // Built aside first, so a result that does not fit leaves the output
    // untouched (it is often the text itself).
    std::u16string result;
    size_t read = 0;
    // An empty pattern would match at every position without moving read, and the loop would not
    // end.
    if (!upperPattern.empty()) {
        for (size_t hit = work.find(upperPattern); hit != std::u16string::npos;
             hit = work.find(upperPattern, read)) {
            result.append(text + read, hit - read);
            result += u' ';
            read = hit + upperPattern.size();
        }
    }
    result.append(text + read, textLength - read);
    if (result.size() + 1 > static_cast<size_t>(outputSize))
        return -1;
    std::copy(result.begin(), result.end(), output);
    output[result.size()] = 0;
    return static_cast<int>(result.size());
}

int FindLinks(char16_t* text, int length)
{
    if (!text || length < 0)
        return -1;
    static const char16_t* const kPrefixes[] = {u"http://", u"www", u"rtsp://", u"file://"};
    int result = length;
    for (const char16_t* prefix : kPrefixes)
        result = BlankOutNoCase(text, prefix, text, length + 1);
    return result;
}
