/*
 * A printf for UTF-16 text that follows MSVC's conventions for strings and integer sizes.
 * FormatTextV walks the format, copies plain text and parses each % sequence into a Spec. Strings
 * and characters then go through AppendPadded, while numbers go through AppendNarrowNumber, which
 * has snprintf do the work and widens the result. Arguments are consumed strictly in order: a
 * starred width, a starred precision, then the value. FormatText is the variadic front.
 */
#include "format_text.h"

#include "textconv.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// One parsed conversion. A width or precision of -1 means none was given, which differs from a
// precision of 0.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum Length { None, Short, Long, LongLong, Size } length = None;
    char conv = 0;
};

// Pads to the width in UTF-16 units, always with spaces: a 0 flag has no effect on text. Width 5
// with "ab" adds three spaces, on the right when the flags hold a minus.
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

// Rebuilds the conversion as a narrow format for snprintf. The list is taken by reference because
// the caller goes on reading from it after this argument.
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
            // Shorts arrive promoted to int, so they are read as int and then cut: %hu of 65537
            // prints 1.
            if (isSigned) sv = static_cast<short>(va_arg(args, int));
            else uv = static_cast<unsigned short>(va_arg(args, unsigned int));
            break;
        default:
            // Going through 32 bits before widening makes %x of -1 print ffffffff and not sixteen
            // digits.
            if (isSigned) sv = static_cast<std::int32_t>(va_arg(args, int));
            else uv = static_cast<std::uint32_t>(va_arg(args, unsigned int));
            break;
        }
        // Whatever length was written, the value is now a long long, so the prefix must match
        // that.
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
    // Works on a copy, so the caller's list is not advanced.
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
            // A negative starred width means left alignment: -5 with 42 gives "42" and three
            // spaces.
            if (spec.width < 0) {
                spec.flags.push_back('-');
                spec.width = -spec.width;
            }
            ++p;
        } else {
            // Builds the number digit by digit; the first one replaces the -1, so "12" goes from 1
            // to 12.
            while (*p >= u'0' && *p <= u'9')
                spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                // A negative value here counts as no precision, because later tests ask for 0 or
                // more.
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
            // Matters for %hs, which takes a narrow string just as %S does.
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
            // I64 is tested before the lone I, which would otherwise leave the 6 as the
            // conversion.
            spec.length = Spec::LongLong;
            p += 3;
        } else if (*p == u'z' || *p == u'I') {
            spec.length = Spec::Size;
            ++p;
        }
        // The format ended inside a conversion, so "50%" comes out as written. Leaving the loop
        // here also keeps it from stepping past the terminator.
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
            // Precision limits the units after conversion: %.3s of "abcdef" gives "abc". The
            // source is still read up to its terminator.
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
