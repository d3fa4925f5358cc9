/*
 * Converts text between UTF-16 and either UTF-8 or GBK, first into a string and then, for the two
 * Win32-style calls, into the caller's buffer. UTF-8 is handled by loops around the one-character
 * helpers; GBK goes through iconv, and when no descriptor can be opened ASCII alone survives. Both
 * ways replace what they cannot convert and go on, reporting it through an optional flag that
 * becomes an error or an output value in the Win32-style calls. The iconv descriptors live on
 * between calls of a thread, so each conversion starts by resetting their state.
 */
#include "textconv.h"

#include "utf8_char.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes UTF-8; malformed reports whether any sequence was malformed.
std::u16string DecodeUtf8(std::string_view in, bool* malformed)
{
    std::u16string out;
    out.reserve(in.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        size_t used;
        if (DecodeUtf8Char(bytes + i, in.size() - i, cp, used) != Utf8Char::Ok && malformed)
            *malformed = true;
        // The loop relies on used being at least 1 for a malformed sequence too; zero would keep
        // it on the same byte for ever.
        i += used;
        // Above the 16-bit range a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view in, bool* replaced)
{
    std::string out;
    // Three bytes a unit is the upper bound: a single unit needs at most three, and a pair needs
    // four for its two units.
    out.reserve(in.size() * 3);
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // The bounds test comes before in[i + 1] is read, so a high surrogate at the very end
        // falls to the next branch as unpaired. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
            if (replaced)
                *replaced = true;
        }
        unsigned char bytes[4];
        out.append(reinterpret_cast<const char*>(bytes), EncodeUtf8Char(cp, bytes));
    }
    return out;
}

// One iconv descriptor per thread and direction: descriptors are not
// thread-safe, and opening one per call is needlessly slow.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    // The object owns its descriptor; a copy would close it a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

iconv_t GbkToUtf16()
{
    // Naming the byte order keeps iconv from writing a byte order mark. The units are then used
    // directly as char16_t, which presumes a little-endian machine.
    thread_local Iconv cd("UTF-16LE", "CP936");
    return cd.ok() ? cd.get() : nullptr;
}

iconv_t Utf16ToGbk()
{
    thread_local Iconv cd("CP936", "UTF-16LE");
    return cd.ok() ? cd.get() : nullptr;
}

std::u16string DecodeGbk(std::string_view in, bool* malformed)
{
    std::u16string out;
    iconv_t cd = GbkToUtf16();
    if (!cd) {
        for (unsigned char c : in)
            out.push_back(c < 0x80 ? c : kReplacement);
        return out;
    }
    // The descriptor is shared by the thread's calls, so state left by an earlier conversion is
    // cleared first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::u16string buf(in.size() + 4, u'\0');
    while (srcLeft > 0) {
        char* dst = reinterpret_cast<char*>(buf.data());
        size_t dstLeft = buf.size() * sizeof(char16_t);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        size_t produced = (buf.size() * sizeof(char16_t) - dstLeft) / sizeof(char16_t);
        out.append(buf.data(), produced);
        // Success means iconv has consumed all the input; only the error cases go round again.
        if (r != static_cast<size_t>(-1))
            break;
        // The output filled up, but src and srcLeft already stand behind what was converted, so
        // the next round reuses buf from its start without losing or repeating text.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (incomplete sequence at the end): replace one byte.
        if (malformed)
            *malformed = true;
        // For the bytes 41 B0 the first round yields 'A' and stops at the lone lead byte; B0
        // becomes U+FFFD and srcLeft reaches 0. Skipping one byte guarantees progress and lets
        // decoding resume at the very next one.
        out.push_back(kReplacement);
        ++src;
        --srcLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::string EncodeGbk(std::u16string_view in, char defaultChar, bool* usedDefault)
{
    std::string out;
    iconv_t cd = Utf16ToGbk();
    if (!cd) {
        for (char16_t c : in)
            out.push_back(c < 0x80 ? static_cast<char>(c) : defaultChar);
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
    size_t srcLeft = in.size() * sizeof(char16_t);
    std::string buf(in.size() * 2 + 8, '\0');
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (usedDefault)
            *usedDefault = true;
        // What was converted before the failure is already in out, so the substitute lands in its
        // right place. 'A', D83D DE00, 'B' becomes "A?B", with one substitute for the whole pair.
        out.push_back(defaultChar);
        // Skip the unit that failed, and its low surrogate when it is a pair.
        const char16_t* unit = reinterpret_cast<const char16_t*>(src);
        size_t skip = 1;
        if (srcLeft >= 4 && unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF)
            skip = 2;
        skip = std::min(skip * sizeof(char16_t), srcLeft);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

bool IsUtf8(UINT codePage)
{
    // Every other code page number, CP_ACP included, is treated as GBK by the callers.
    return codePage == CP_UTF8;
}

} // namespace

std::string WideToUtf8(std::u16string_view text)
{
    return EncodeUtf8(text, nullptr);
}

std::u16string Utf8ToWide(std::string_view text)
{
    return DecodeUtf8(text, nullptr);
}

std::string WideToAnsi(std::u16string_view text)
{
    return EncodeGbk(text, '?', nullptr);
}

std::u16string AnsiToWide(std::string_view text)
{
    return DecodeGbk(text, nullptr);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceBytes, char16_t* target,
                        int targetChars)
{
    if (!source || sourceBytes == 0 || sourceBytes < -1 || targetChars < 0)
        return 0;
    // With -1 the terminator becomes part of the input: "ab" converts three bytes and the result
    // counts three. An explicit length adds no NUL to the output.
    size_t n = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
    bool malformed = false;
    std::string_view in(source, n);
    std::u16string out = IsUtf8(codePage) ? DecodeUtf8(in, &malformed) : DecodeGbk(in, &malformed);
    // This precedes the size query, so strict mode gives 0 for malformed input even when only the
    // size was asked for.
    if (malformed && (flags & MB_ERR_INVALID_CHARS))
        return 0;
    if (targetChars == 0)
        return static_cast<int>(out.size());
    // The text was converted in full beforehand, so a target that is too small is refused before a
    // single unit is written to it.
    if (!target || out.size() > static_cast<size_t>(targetChars))
        return 0;
    std::memcpy(target, out.data(), out.size() * sizeof(char16_t));
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const char16_t* source, int sourceChars, char* target,
                        int targetBytes, const char* defaultChar, BOOL* usedDefaultChar)
{
    // Cleared before the argument checks, so the caller finds FALSE after a rejected call as well.
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (!source || sourceChars == 0 || sourceChars < -1 || targetBytes < 0)
        return 0;
    size_t n = 0;
    if (sourceChars == -1) {
        while (source[n])
            ++n;
        ++n;
    } else {
        n = static_cast<size_t>(sourceChars);
    }
    std::u16string_view in(source, n);
    bool used = false;
    // The default character matters for GBK alone. Just its first byte is used, and a null or
    // empty string falls back to '?'.
    std::string out = IsUtf8(codePage) ? EncodeUtf8(in, nullptr)
                                       : EncodeGbk(in, defaultChar && *defaultChar ? *defaultChar : '?', &used);
    // Set before the size checks, so a size query also tells whether a substitute would be needed.
    if (usedDefaultChar)
        *usedDefaultChar = used ? TRUE : FALSE;
    if (targetBytes == 0)
        return static_cast<int>(out.size());
    if (!target || out.size() > static_cast<size_t>(targetBytes))
        return 0;
    std::memcpy(target, out.data(), out.size());
    return static_cast<int>(out.size());
}
