/*
 * Runs the two converters between UTF-8 text and fixed-size text fields over tables of inputs.
 * Each helper fills a field with non-zero bytes, converts into it and splits the result at the
 * first NUL into the text and the rest. The tests compare the text with the expected one and
 * require the rest to be zero, so bytes left from before the conversion would show.
 */
#include "codec/room_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string WideOf(const std::string& utf8, size_t fieldBytes, std::string* rest = nullptr)
{
    std::string field(fieldBytes, '\x7f'); // dirty, so a missing zero-fill shows
    Utf8ToWideField(reinterpret_cast<BYTE*>(field.data()), field.size(), reinterpret_cast<const BYTE*>(utf8.data()),
                    utf8.size());
    std::u16string out;
    size_t i = 0;
    for (; i + 1 < field.size(); i += 2) {
        // Units are stored low byte first. The cast to BYTE keeps a char above 0x7F from being
        // sign-extended into the high byte.
        char16_t unit = static_cast<char16_t>(static_cast<BYTE>(field[i]) | (static_cast<BYTE>(field[i + 1]) << 8));
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    if (rest)
        *rest = field.substr(i);
    return out;
}

std::string Utf8Of(const std::u16string& wide, size_t fieldBytes, std::string* rest = nullptr)
{
    std::string field(fieldBytes, '\x7f');
    WideToUtf8Field(reinterpret_cast<BYTE*>(field.data()), field.size(),
                    reinterpret_cast<const BYTE*>(wide.data()), wide.size() * 2);
    size_t nul = field.find('\0');
    // Without a NUL the rest is empty, since substr would throw for npos as a start; as a length,
    // below, npos takes the whole field.
    if (rest)
        *rest = nul == std::string::npos ? "" : field.substr(nul);
    return field.substr(0, nul);
}

} // namespace

TEST(RoomText, Utf8FieldsBecomeUtf16CutToFitWithTheirNul)
{
    // The 8-byte field holds four units: "ab" and a surrogate pair need five with the NUL, so the
    // pair is dropped whole, while "a" and a pair need exactly four.
    struct Case {
        const char* what;
        std::string utf8;
        size_t fieldBytes;
        std::u16string expected;
    } cases[] = {
        {"a full field of ASCII keeps 31 units", std::string(64, 'a'), 64, std::u16string(31, u'a')},
        {"Chinese", "测试用户", 64, u"测试用户"},
        {"the text ends at its NUL", std::string("ab\0cd", 5), 64, u"ab"},
        {"a pair that does not fit is not split", "ab\xF0\x9F\x98\x80", 8, u"ab"},
        {"a pair that fits", "a\xF0\x9F\x98\x80", 8, u"a\U0001F600"},
        {"malformed bytes become U+FFFD", "a\xFFz", 64, u"a\uFFFDz"},
        {"a character cut by the sender's field is dropped", "ab\xE6\xB5", 64, u"ab"},
        {"an empty field", "", 64, u""},
    };
    for (const Case& c : cases) {
        std::string rest;
        EXPECT_EQ(WideOf(c.utf8, c.fieldBytes, &rest), c.expected) << c.what;
        EXPECT_EQ(rest, std::string(rest.size(), '\0')) << c.what << ": the rest of the field is zeroed";
    }
}

TEST(RoomText, Utf16FieldsBecomeUtf8CutAtWholeCharacters)
{
    // Each Chinese character takes three bytes, so 7 bytes hold two of them and the NUL.
    struct Case {
        const char* what;
        std::u16string wide;
        size_t fieldBytes;
        std::string expected;
    } cases[] = {
        {"63 bytes and the NUL fill a 64-byte field", std::u16string(70, u'x'), 64, std::string(63, 'x')},
        {"a character that does not fit is left out", u"中文字", 7, "中文"},
        {"the text ends at its NUL", std::u16string(u"ab\0cd", 5), 16, "ab"},
        {"an unpaired surrogate becomes U+FFFD", std::u16string(1, char16_t(0xD800)) + u"a", 16, "\xEF\xBF\xBD" "a"},
        {"a pair", u"\U0001F600", 16, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        std::string rest;
        EXPECT_EQ(Utf8Of(c.wide, c.fieldBytes, &rest), c.expected) << c.what;
        EXPECT_EQ(rest, std::string(rest.size(), '\0')) << c.what;
    }
}
