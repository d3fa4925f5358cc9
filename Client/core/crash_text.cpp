/*
 * Formats printf-style text into UTF-16 and, on top of that, gathers the pieces of a report and
 * writes them to a file descriptor. FormatCrashTextV reads the format and passes each character to
 * Out, which drops what no longer fits. Add formats into a piece on the stack and appends it to
 * the shared buffer, which Flush empties. Begin must come before the first Add, since it sets the
 * descriptor, and End must come last or the pending text is lost. Buffer and counter have no lock,
 * so only one thread may write a report at a time.
 */
#include "crash_text.h"

#include <unistd.h>

#include <cstdint>

namespace {

struct Out {
    char16_t* p;
    int left; // room before the terminator

    // A full buffer is no error: formatting runs on and further characters are dropped, which
    // leaves the last place for the terminator.
    void Put(char16_t c)
    {
        if (left > 0) {
            *p++ = c;
            --left;
        }
    }
    // A zero or negative count adds nothing, so callers pass width - length without checking it.
    void Pad(int count, char16_t c)
    {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
};

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
// Needed before the text is put out, for padding on the left.
int Utf8Length(const char* s)
{
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
        n += (*p & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// UTF-8 to UTF-16 by hand; malformed bytes become U+FFFD.
void PutUtf8(Out& out, const char* s)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned c = *p;
        // The lead byte tells how many continuation bytes follow: 110xxxxx one, 1110xxxx two,
        // 11110xxx three. Anything else from 0x80 up cannot start a character.
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (more < 0) {
            out.Put(0xFFFD);
            ++p;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes.
        unsigned value = more == 0 ? c : c & (0x3F >> more);
        int i = 1;
        for (; i <= more && (p[i] & 0xC0) == 0x80; ++i)
            value = value << 6 | (p[i] & 0x3F);
        // The sequence broke off early. The terminator is no continuation byte either, so the loop
        // above cannot run past the end. The byte that broke the sequence is not skipped but read
        // afresh as a new start.
        if (i <= more) {
            out.Put(0xFFFD);
            p += i;
            continue;
        }
        p += more + 1;
        if (value >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
            value -= 0x10000;
            out.Put(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.Put(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            out.Put(static_cast<char16_t>(value));
        }
    }
}

void PutNumber(Out& out, unsigned long long value, bool negative, unsigned base, int width, bool left, bool zero)
{
    // Enough for the 20 decimal digits of the largest 64-bit value; a base below 10 could need
    // more.
    char16_t digits[24];
    int n = 0;
    // Runs at least once, so that 0 prints as "0". The digits come out lowest first and are put
    // out backwards.
    do {
        unsigned d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
        value /= base;
    } while (value);
    int length = n + (negative ? 1 : 0);
    // Spaces go before the sign and zeros after it: -42 in width 5 is "  -42" or "-0042". The '-'
    // flag overrides '0'.
    if (!left && !zero)
        out.Pad(width - length, u' ');
    if (negative)
        out.Put(u'-');
    if (!left && zero)
        out.Pad(width - length, u'0');
    while (n)
        out.Put(digits[--n]);
    if (left)
        out.Pad(width - length, u' ');
}

} // namespace

int FormatCrashTextV(char16_t* buffer, int capacity, const char16_t* format, va_list args)
{
    if (capacity <= 0)
        return 0;
    Out out{buffer, capacity - 1};
    for (const char16_t* f = format; *f; ++f) {
        if (*f != u'%') {
            out.Put(*f);
            continue;
        }
        ++f;
        bool left = false, zero = false;
        for (; *f == u'-' || *f == u'0'; ++f)
            (*f == u'-' ? left : zero) = true;
        int width = 0;
        for (; *f >= u'0' && *f <= u'9'; ++f)
            width = width * 10 + (*f - u'0');
        // long and long long are both 64 bits here.
        bool wide = false, narrow = false;
        for (; *f == u'l' || *f == u'h'; ++f)
            (*f == u'l' ? wide : narrow) = true;
        switch (*f) {
        case u'd': {
            long long v = wide ? va_arg(args, long long) : va_arg(args, int);
            // Negated as unsigned, because the smallest long long has no positive counterpart and
            // negating it signed would overflow.
            unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
            PutNumber(out, magnitude, v < 0, 10, width, left, zero);
            break;
        }
        case u'u':
        case u'x': {
            unsigned long long v = wide ? va_arg(args, unsigned long long) : va_arg(args, unsigned);
            PutNumber(out, v, false, *f == u'x' ? 16 : 10, width, left, zero);
            break;
        }
        case u'c': {
            int c = va_arg(args, int);
            if (!left)
                out.Pad(width - 1, u' ');
            out.Put(static_cast<char16_t>(c & 0xFFFF));
            if (left)
                out.Pad(width - 1, u' ');
            break;
        }
        case u's': {
            int length = 0;
            if (narrow) {
                const char* s = va_arg(args, const char*);
                s = s ? s : "(null)";
                length = Utf8Length(s);
                if (!left)
                    out.Pad(width - length, u' ');
                PutUtf8(out, s);
            } else {
                const char16_t* s = va_arg(args, const char16_t*);
                s = s ? s : u"(null)";
                for (const char16_t* q = s; *q; ++q)
                    ++length;
                if (!left)
                    out.Pad(width - length, u' ');
                for (; *s; ++s)
                    out.Put(*s);
            }
            if (left)
                out.Pad(width - length, u' ');
            break;
        }
        case u'%':
            out.Put(u'%');
            break;
        case 0:
            // Steps back so that the loop's own ++f lands on the terminator again; without this it
            // would read past the format's end.
            --f; // a lone '%' at the end
            break;
        default:
            // An unknown letter is printed as it stands and takes no argument.
            out.Put(*f);
            break;
        }
    }
    *out.p = 0;
    // The length actually stored, not the length the full text would have had, as snprintf would
    // give.
    return static_cast<int>(out.p - buffer);
}

int FormatCrashText(char16_t* out, int capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = FormatCrashTextV(out, capacity, format, args);
    va_end(args);
    return n;
}

namespace crash_text {

namespace {

char16_t g_buffer[kBufferChars];
int g_pending = 0;
int g_fd = -1;

void Flush()
{
    // x86-64 is little-endian: the characters' memory is the file's bytes.
    const char* p = reinterpret_cast<const char*>(g_buffer);
    size_t left = static_cast<size_t>(g_pending) * sizeof(char16_t);
    // write may take only part of the bytes, so the loop goes on from there. On an error the rest
    // is dropped, which keeps a bad descriptor from looping forever.
    while (left > 0) {
        ssize_t n = write(g_fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    g_pending = 0;
}

} // namespace

void Begin(int fd)
{
    g_fd = fd;
    g_pending = 0;
}

void Add(const char16_t* format, ...)
{
    // Formatted apart first, so that a long piece (a module path) is never
    // cut by the room left in the buffer.
    char16_t piece[kBufferChars];
    va_list args;
    va_start(args, format);
    int n = FormatCrashTextV(piece, kBufferChars, format, args);
    va_end(args);
    // A piece has at most 8191 characters, so it fits after a flush. With 7000 pending and 1500
    // new, the sum of 8500 forces one although 7000 is below the threshold.
    if (g_pending > kFlushAbove || g_pending + n > kBufferChars)
        Flush();
    for (int i = 0; i < n; ++i)
        g_buffer[g_pending++] = piece[i];
}

void End() { Flush(); }

} // namespace crash_text
