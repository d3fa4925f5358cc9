/*
 * Implements CString's editing, searching, trimming and formatting on the one std::u16string it
 * holds, plus free helpers for case folding, comparison and terminated strings. Folding maps one
 * UTF-16 unit to one unit, so changing case keeps the length. Positions and counts are in units,
 * and slicing clamps them to the text instead of failing. Direct writes need an order: GetBuffer,
 * then the write, then ReleaseBuffer to set the length again.
 */
#include "cstring.h"

#include <algorithm>

char16_t ToUpperChar(char16_t ch)
{
    if (ch < 0x80)
        return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 0x20) : ch;
    // 0xF7 is the division sign; the offset would turn it into 0xD7, the multiplication sign.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
        return static_cast<char16_t>(ch - 0x20);
    // The capital of 0xFF lies outside Latin-1, so the fixed offset cannot reach it.
    if (ch == 0xFF)
        return 0x178;
    if (ch >= 0x100 && ch <= 0x17F) {
        // True where capitals are odd and small letters even, so 0x13A becomes 0x139; elsewhere in
        // the block it is the reverse, and 0x101 becomes 0x100.
        bool lowerIsOdd = (ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E);
        // These have no partner next to them; the parity rule would turn 0x131 into 0x130, a
        // different letter.
        if (ch == 0x131 || ch == 0x138 || ch == 0x149 || ch == 0x17F)
            return ch;
        bool isLower = lowerIsOdd ? (ch % 2 == 0) : (ch % 2 == 1);
        return isLower ? static_cast<char16_t>(ch - 1) : ch;
    }
    // 0x3C2, the final sigma, stays as it is because 0x3A2 is not a letter.
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2)
        return static_cast<char16_t>(ch - 0x20);
    if (ch >= 0x430 && ch <= 0x44F)
        return static_cast<char16_t>(ch - 0x20);
    // This Cyrillic row lies 0x50 above its capitals, not 0x20: 0x451 becomes 0x401.
    if (ch >= 0x450 && ch <= 0x45F)
        return static_cast<char16_t>(ch - 0x50);
    if (ch >= 0xFF41 && ch <= 0xFF5A)
        return static_cast<char16_t>(ch - 0x20);
    return ch;
}

char16_t ToLowerChar(char16_t ch)
{
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 0x20) : ch;
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return static_cast<char16_t>(ch + 0x20);
    // Must come before the block below, whose parity rule would take 0x178 for a capital and
    // return 0x179.
    if (ch == 0x178)
        return 0xFF;
    if (ch >= 0x100 && ch <= 0x17F) {
        if (ch == 0x130 || ch == 0x138 || ch == 0x149 || ch == 0x17F)
            return ch;
        bool upperIsOdd = (ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E);
        bool isUpper = upperIsOdd ? (ch % 2 == 1) : (ch % 2 == 0);
        return isUpper ? static_cast<char16_t>(ch + 1) : ch;
    }
    if (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2)
        return static_cast<char16_t>(ch + 0x20);
    if (ch >= 0x410 && ch <= 0x42F)
        return static_cast<char16_t>(ch + 0x20);
    if (ch >= 0x400 && ch <= 0x40F)
        return static_cast<char16_t>(ch + 0x50);
    if (ch >= 0xFF21 && ch <= 0xFF3A)
        return static_cast<char16_t>(ch + 0x20);
    return ch;
}

// Orders by upper-cased units, so an underscore (0x5F) sorts after the letters A to Z. When one
// text is a prefix of the other, the shorter comes first.
int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = ToUpperChar(a[i]);
        char16_t y = ToUpperChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Unequal lengths can never match, so the size test spares the folding.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

size_t WideLength(const char16_t* text)
{
    if (!text)
        return 0;
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void WideCopy(char16_t* dest, size_t size, const char16_t* src)
{
    if (!dest || size == 0)
        return;
    // The size counts units including the terminator: size 4 and "hello" give "hel". A null source
    // has length 0 and leaves an empty string.
    size_t n = std::min(WideLength(src), size - 1);
    std::copy(src, src + n, dest);
    dest[n] = 0;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, count));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - count));
}

CString CString::Mid(int first) const
{
    // The count is deliberately too large; the other overload trims it to what remains.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Clamped after first, since the limit depends on it: Mid(3, 10) of "hello" gives "lo".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(first, count));
}

int CString::Find(char16_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t pos = m_text.find(ch, start);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char16_t* sub, int start) const
{
    // Unlike the search for a single unit, a start equal to the length is allowed, so an empty
    // substring is found at the end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t pos = m_text.find(sub, start);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char16_t ch) const
{
    size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(const char16_t* from, const char16_t* to)
{
    size_t fromLen = WideLength(from);
    // An empty pattern would match at every position, so it replaces nothing.
    if (fromLen == 0)
        return 0;
    std::u16string_view replacement(to ? to : u"");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from, pos, fromLen)) != std::u16string::npos) {
        m_text.replace(pos, fromLen, replacement);
        // Resumes behind the inserted text, so replacing "a" with "aa" ends and does not match its
        // own output.
        pos += replacement.size();
        ++count;
    }
    return count;
}

int CString::Replace(char16_t from, char16_t to)
{
    int count = 0;
    for (auto& c : m_text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char16_t ch)
{
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, const char16_t* text)
{
    // An index outside the text inserts at the nearer end, whereas Delete ignores one.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), text ? text : u"");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count beyond the end removes just what is left, as erase cuts it.
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::MakeUpper()
{
    for (auto& c : m_text)
        c = ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& c : m_text)
        c = ToLowerChar(c);
    return *this;
}

namespace {
bool IsSpace(char16_t c)
{
    // 0x3000 is the ideographic space of East Asian text.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x3000;
}
} // namespace

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && IsSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && IsSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::Trim()
{
    // The right end goes first, so the erase at the front has fewer units to move.
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft(char16_t ch)
{
    size_t i = 0;
    while (i < m_text.size() && m_text[i] == ch)
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight(char16_t ch)
{
    while (!m_text.empty() && m_text.back() == ch)
        m_text.pop_back();
    return *this;
}

CString& CString::Trim(char16_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

int CString::Compare(const char16_t* other) const
{
    int r = m_text.compare(other ? other : u"");
    // The library promises only the sign of its result; callers get exactly -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const
{
    // The leading :: picks the free function; without it the name would find this method.
    return ::CompareNoCase(m_text, other ? std::u16string_view(other) : std::u16string_view());
}

void CString::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // The new text is complete before the assignment, so an argument may point into this string's
    // own buffer.
    m_text = FormatTextV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    m_text += FormatTextV(format, args);
    va_end(args);
}

char16_t* CString::GetBuffer(int minLength)
{
    // Growing fills with zeros, and GetLength reports the grown size until ReleaseBuffer: after
    // GetBuffer(260) and writing "abc" it is 260, then 3.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(WideLength(m_text.c_str()));
    // The cap means a release can shorten the text but never lengthen it.
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString& CString::operator=(const char16_t* text)
{
    m_text = text ? text : u"";
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char16_t* text)
{
    m_text += text ? text : u"";
    return *this;
}

CString& CString::operator+=(char16_t ch)
{
    m_text += ch;
    return *this;
}
