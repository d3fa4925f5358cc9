#include "cstring.h"

#include "textconv.h"

#include <algorithm>
#include <cstdio>
#include <vector>

char16_t ToUpperChar(char16_t ch)
{
    if (ch < 0x80)
        return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 0x20) : ch;
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
        return static_cast<char16_t>(ch - 0x20);
    if (ch == 0xFF)
        return 0x178;
    if (ch >= 0x100 && ch <= 0x17F) {
        bool lowerIsOdd = (ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E);
        if (ch == 0x131 || ch == 0x138 || ch == 0x149 || ch == 0x17F)
            return ch;
        bool isLower = lowerIsOdd ? (ch % 2 == 0) : (ch % 2 == 1);
        return isLower ? static_cast<char16_t>(ch - 1) : ch;
    }
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2)
        return static_cast<char16_t>(ch - 0x20);
    if (ch >= 0x430 && ch <= 0x44F)
        return static_cast<char16_t>(ch - 0x20);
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
    size_t n = std::min(WideLength(src), size - 1);
    std::copy(src, src + n, dest);
    dest[n] = 0;
}

// ---- formatter ----

namespace {

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum Length { None, Short, Long, LongLong, Size } length = None;
    char conv = 0;
};

void AppendPadded(std::u16string& out, std::u16string_view body, const Spec& spec)
{
    bool left = spec.flags.find('-') != std::string::npos;
    size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > body.size() ? spec.width - body.size() : 0;
    if (!left)
        out.append(pad, u' ');
    out.append(body);
    if (left)
        out.append(pad, u' ');
}

void AppendNarrowNumber(std::u16string& out, const Spec& spec, va_list& args)
{
    std::string fmt = "%" + spec.flags;
    if (spec.width >= 0)
        fmt += std::to_string(spec.width);
    if (spec.precision >= 0)
        fmt += "." + std::to_string(spec.precision);
    char buf[128];
    char c = spec.conv;
    bool isSigned = (c == 'd' || c == 'i');
    if (c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G') {
        fmt += c;
        std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, double));
    } else if (c == 'p') {
        fmt += 'p';
        std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, void*));
    } else {
        // Integers are formatted at their declared width, as MSVC does:
        // plain and 'l' arguments are 32-bit.
        long long sv = 0;
        unsigned long long uv = 0;
        switch (spec.length) {
        case Spec::LongLong:
            if (isSigned) sv = va_arg(args, long long);
            else uv = va_arg(args, unsigned long long);
            break;
        case Spec::Size:
            if (isSigned) sv = va_arg(args, std::intptr_t);
            else uv = va_arg(args, std::uintptr_t);
            break;
        case Spec::Short:
            if (isSigned) sv = static_cast<short>(va_arg(args, int));
            else uv = static_cast<unsigned short>(va_arg(args, unsigned int));
            break;
        default:
            if (isSigned) sv = static_cast<std::int32_t>(va_arg(args, int));
            else uv = static_cast<std::uint32_t>(va_arg(args, unsigned int));
            break;
        }
        fmt += "ll";
        fmt += c;
        if (isSigned)
            std::snprintf(buf, sizeof buf, fmt.c_str(), sv);
        else
            std::snprintf(buf, sizeof buf, fmt.c_str(), uv);
    }
    for (const char* p = buf; *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
}

} // namespace

std::u16string FormatTextV(const char16_t* format, va_list argsIn)
{
    std::u16string out;
    if (!format)
        return out;
    va_list args;
    va_copy(args, argsIn);
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            out.push_back(*p);
            continue;
        }
        const char16_t* start = p;
        ++p;
        if (*p == u'%') {
            out.push_back(u'%');
            continue;
        }
        Spec spec;
        while (*p == u'-' || *p == u'+' || *p == u'0' || *p == u' ' || *p == u'#')
            spec.flags.push_back(static_cast<char>(*p++));
        if (*p == u'*') {
            spec.width = va_arg(args, int);
            if (spec.width < 0) {
                spec.flags.push_back('-');
                spec.width = -spec.width;
            }
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9')
                spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                spec.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9')
                    spec.precision = spec.precision * 10 + (*p++ - u'0');
            }
        }
        bool narrowString = false;
        if (*p == u'h') {
            spec.length = Spec::Short;
            narrowString = true;
            ++p;
        } else if (*p == u'l') {
            spec.length = Spec::Long;
            ++p;
            if (*p == u'l') {
                spec.length = Spec::LongLong;
                ++p;
            }
        } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
            spec.length = Spec::LongLong;
            p += 3;
        } else if (*p == u'z' || *p == u'I') {
            spec.length = Spec::Size;
            ++p;
        }
        if (!*p) {
            out.append(start, p);
            break;
        }
        spec.conv = static_cast<char>(*p);
        switch (*p) {
        case u's':
        case u'S': {
            std::u16string text;
            if (*p == u'S' || narrowString) {
                const char* s = va_arg(args, const char*);
                text = s ? AnsiToWide(s) : u"(null)";
            } else {
                const char16_t* s = va_arg(args, const char16_t*);
                text = s ? s : u"(null)";
            }
            if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
                text.resize(spec.precision);
            AppendPadded(out, text, spec);
            break;
        }
        case u'c':
        case u'C': {
            char16_t ch = static_cast<char16_t>(va_arg(args, int));
            AppendPadded(out, std::u16string_view(&ch, 1), spec);
            break;
        }
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
        case u'e': case u'E': case u'f': case u'F': case u'g': case u'G': case u'p':
            AppendNarrowNumber(out, spec, args);
            break;
        default:
            // Unknown conversion: kept as written, no argument consumed.
            out.append(start, p + 1);
            break;
        }
    }
    va_end(args);
    return out;
}

std::u16string FormatText(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string s = FormatTextV(format, args);
    va_end(args);
    return s;
}

// ---- CString ----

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
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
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
    if (fromLen == 0)
        return 0;
    std::u16string_view replacement(to ? to : u"");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from, pos, fromLen)) != std::u16string::npos) {
        m_text.replace(pos, fromLen, replacement);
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
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), text ? text : u"");
    return GetLength();
}

int CString::Delete(int index, int count)
{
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
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* other) const
{
    return ::CompareNoCase(m_text, other ? std::u16string_view(other) : std::u16string_view());
}

void CString::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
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
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(WideLength(m_text.c_str()));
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
