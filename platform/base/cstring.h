// CString: the UTF-16 string the client's code is written against, a thin
// value type over std::u16string with the MFC calls the client uses.
#pragma once

#include "wintypes.h"

#include "format_text.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char16_t* text) : m_text(text ? text : u"") {}
    CString(const char16_t* text, int length) : m_text(text ? std::u16string(text, length > 0 ? length : 0) : u"") {}
    CString(std::u16string text) : m_text(std::move(text)) {}
    CString(std::u16string_view text) : m_text(text) {}
    CString(char16_t ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char16_t* GetString() const { return m_text.c_str(); }
    operator const char16_t*() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    std::u16string& str() { return m_text; }

    char16_t GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    void SetAt(int index, char16_t ch) { m_text.at(static_cast<size_t>(index)) = ch; }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int Replace(const char16_t* from, const char16_t* to);
    int Replace(char16_t from, char16_t to);
    int Remove(char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(char16_t ch);
    CString& TrimLeft(char16_t ch);
    CString& TrimRight(char16_t ch);

    int Compare(const char16_t* other) const;
    int CompareNoCase(const char16_t* other) const;

    void Format(const char16_t* format, ...);
    void AppendFormat(const char16_t* format, ...);

    // Direct buffer access as in MFC: GetBuffer(n) gives room for n units plus
    // a terminator; ReleaseBuffer(-1) takes the length up to the first NUL.
    char16_t* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(const char16_t* text);
    CString& operator+=(const CString& other);
    CString& operator+=(const char16_t* text);
    CString& operator+=(char16_t ch);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char16_t* b) { return CString(a.m_text + (b ? b : u"")); }
    friend CString operator+(const char16_t* a, const CString& b) { return CString((a ? a : u"") + b.m_text); }
    friend CString operator+(const CString& a, char16_t b) { return CString(a.m_text + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.m_text == (b ? b : u""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

private:
    std::u16string m_text;
};

// Case rules used throughout: ASCII letters and the Latin-1/Latin Extended,
// Greek and Cyrillic ranges fold as the Windows upper-case table does.
char16_t ToUpperChar(char16_t ch);
char16_t ToLowerChar(char16_t ch);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// Length of a NUL-terminated UTF-16 string (0 for null).
size_t WideLength(const char16_t* text);
// Copies at most size-1 units and always terminates (no-op for size 0).
void WideCopy(char16_t* dest, size_t size, const char16_t* src);
