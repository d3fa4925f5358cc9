/*
 * Collects the password and the sign text as byte patterns and overwrites their matches in a copy
 * of memory. PrepareCrashSecrets runs at start and has the GBK table filled, normally on a
 * separate thread. In the handler, CollectCrashSecrets reads the two texts, AddWide and AddAnsi
 * derive the other encodings through that table, and Mask then works on the stored patterns alone.
 * The two atomic flags are the only link between the filling thread and the handler.
 */
#include "crash_secrets.h"

#include "crash_memory.h"
#include "global_data.h"
#include "textconv.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr int kLeadFirst = 0x81, kLeadCount = 126;   // 0x81..0xFE
constexpr int kTrailFirst = 0x40, kTrailCount = 191; // 0x40..0xFE
// GBK double-byte code -> UTF-16, 0 where the code means nothing.
char16_t g_gbk[kLeadCount][kTrailCount];
// Tells a waiter whether a table is on its way at all; g_gbkReady tells it that the entries may be
// read.
std::atomic<bool> g_gbkStarted{false};
std::atomic<bool> g_gbkReady{false};

// The table is made on a thread of its own beside the start; what needs it
// waits for it (a crash in the first moments, in a handler: sleeping is safe
// there), at most a few seconds.
bool GbkTableReady()
{
    // Up to 3000 pauses of 1 ms. If no fill was ever started the loop ends at once, and the
    // callers carry on without a table.
    for (int waited = 0; g_gbkStarted.load() && !g_gbkReady.load(std::memory_order_acquire) && waited < 3000; ++waited) {
        timespec pause{0, 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return g_gbkReady.load(std::memory_order_acquire);
}

// The limit keeps every form within kMaxPatternBytes: 256 UTF-16 units take 512 bytes as they are,
// at most 512 in GBK and at most 768 in UTF-8.
constexpr int kMaxChars = 256;

int ToUtf8(const char16_t* text, int length, BYTE* out, int capacity)
{
    int n = 0;
    for (int i = 0; i < length; ++i) {
        unsigned c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A surrogate without its partner is encoded alone, in three bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        BYTE bytes[4];
        int count;
        if (c < 0x80) {
            bytes[0] = static_cast<BYTE>(c), count = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<BYTE>(0xC0 | c >> 6), bytes[1] = static_cast<BYTE>(0x80 | (c & 0x3F)), count = 2;
        } else if (c < 0x10000) {
            // For example U+4E2D becomes E4 B8 AD.
            bytes[0] = static_cast<BYTE>(0xE0 | c >> 12), bytes[1] = static_cast<BYTE>(0x80 | (c >> 6 & 0x3F));
            bytes[2] = static_cast<BYTE>(0x80 | (c & 0x3F)), count = 3;
        } else {
            bytes[0] = static_cast<BYTE>(0xF0 | c >> 18), bytes[1] = static_cast<BYTE>(0x80 | (c >> 12 & 0x3F));
            bytes[2] = static_cast<BYTE>(0x80 | (c >> 6 & 0x3F)), bytes[3] = static_cast<BYTE>(0x80 | (c & 0x3F));
            count = 4;
        }
        // Stops before a character that does not fit, so the output never ends in half of one.
        if (n + count > capacity)
            break;
        for (int k = 0; k < count; ++k)
            out[n++] = bytes[k];
    }
    return n;
}

// Characters GBK cannot hold become '?', as the platform's conversion has it.
int ToGbk(const char16_t* text, int length, BYTE* out, int capacity)
{
    const bool table = GbkTableReady();
    int n = 0;
    for (int i = 0; i < length && n < capacity; ++i) {
        char16_t c = text[i];
        if (c < 0x80) {
            out[n++] = static_cast<BYTE>(c);
            continue;
        }
        int code = -1;
        // The table maps only from GBK, so the way back is a search through up to 24066 entries
        // per character. U+4E2D is found at lead 0x55, trail 0x90, which gives code 0xD6D0. Empty
        // entries are 0 and cannot match, since c is at least 0x80 here.
        for (int lead = 0; table && lead < kLeadCount && code < 0; ++lead)
            for (int trail = 0; trail < kTrailCount; ++trail)
                if (g_gbk[lead][trail] == c) {
                    code = (lead + kLeadFirst) << 8 | (trail + kTrailFirst);
                    break;
                }
        if (code < 0) {
            out[n++] = '?';
        } else if (n + 2 <= capacity) {
            out[n++] = static_cast<BYTE>(code >> 8);
            out[n++] = static_cast<BYTE>(code);
        } else {
            break;
        }
    }
    return n;
}

int FromGbk(const char* text, int length, char16_t* out, int capacity)
{
    GbkTableReady(); // unfilled, the table answers every code with U+FFFD
    int n = 0;
    for (int i = 0; i < length && n < capacity; ++i) {
        BYTE b = static_cast<BYTE>(text[i]);
        if (b < 0x80) {
            out[n++] = b;
            continue;
        }
        // Stays U+FFFD for a bad or cut-off pair. Only the first byte is then consumed, and the
        // next one is looked at afresh.
        char16_t c = 0xFFFD;
        if (b >= kLeadFirst && b < kLeadFirst + kLeadCount && i + 1 < length) {
            BYTE t = static_cast<BYTE>(text[i + 1]);
            if (t >= kTrailFirst && t < kTrailFirst + kTrailCount && g_gbk[b - kLeadFirst][t - kTrailFirst]) {
                c = g_gbk[b - kLeadFirst][t - kTrailFirst];
                ++i;
            }
        }
        out[n++] = c;
    }
    return n;
}

} // namespace

// Stores a copy, so callers may reuse their buffer at once. Empty input, a full list and a pattern
// already held are ignored: a plain ASCII text has the same bytes in UTF-8 and GBK and takes two
// places, not three.
void CCrashSecrets::AddPattern(const BYTE* bytes, int length)
{
    if (length <= 0 || m_count == kMaxPatterns)
        return;
    for (int i = 0; i < m_count; ++i)
        if (m_patterns[i].length == length && std::memcmp(m_patterns[i].bytes, bytes, length) == 0)
            return;
    Pattern& p = m_patterns[m_count++];
    p.length = length < kMaxPatternBytes ? length : kMaxPatternBytes;
    std::memcpy(p.bytes, bytes, p.length);
}

void CCrashSecrets::AddWide(const char16_t* text, int length)
{
    if (length > kMaxChars)
        length = kMaxChars;
    // The characters' own memory serves as the UTF-16LE pattern, two bytes per unit.
    AddPattern(reinterpret_cast<const BYTE*>(text), length * 2);
    BYTE narrow[kMaxPatternBytes];
    AddPattern(narrow, ToUtf8(text, length, narrow, kMaxPatternBytes));
    AddPattern(narrow, ToGbk(text, length, narrow, kMaxPatternBytes));
}

void CCrashSecrets::AddAnsi(const char* text, int length)
{
    if (length > kMaxChars)
        length = kMaxChars;
    AddPattern(reinterpret_cast<const BYTE*>(text), length);
    char16_t wide[kMaxChars];
    int chars = FromGbk(text, length, wide, kMaxChars);
    AddPattern(reinterpret_cast<const BYTE*>(wide), chars * 2);
    BYTE utf8[kMaxPatternBytes];
    AddPattern(utf8, ToUtf8(wide, chars, utf8, kMaxPatternBytes));
}

void CCrashSecrets::Mask(BYTE* bytes, size_t length) const
{
    for (int i = 0; i < m_count; ++i) {
        const Pattern& p = m_patterns[i];
        size_t n = static_cast<size_t>(p.length);
        // Written as a sum because length - n would wrap when the memory is shorter than the
        // pattern.
        for (size_t at = 0; at + n <= length; ++at)
            if (bytes[at] == p.bytes[0] && std::memcmp(bytes + at, p.bytes, n) == 0) {
                std::memset(bytes + at, kMaskByte, n);
                // Together with the loop's own step this lands just past the match: 6 bytes found
                // at 10 continue at 16.
                at += n - 1;
            }
    }
}

namespace {

void FillGbkTable()
{
    // Every double-byte code in one conversion, each followed by a line end
    // so that a code that means nothing cannot shift the ones after it.
    std::string codes;
    // Three bytes for each of the 24066 codes, 72198 in all, reserved in one go.
    codes.reserve(kLeadCount * kTrailCount * 3);
    for (int lead = 0; lead < kLeadCount; ++lead)
        for (int trail = 0; trail < kTrailCount; ++trail) {
            codes += static_cast<char>(lead + kLeadFirst);
            codes += static_cast<char>(trail + kTrailFirst);
            codes += '\n';
        }
    std::u16string wide = AnsiToWide(codes);
    size_t pos = 0;
    for (int lead = 0; lead < kLeadCount; ++lead)
        for (int trail = 0; trail < kTrailCount; ++trail) {
            size_t end = wide.find(u'\n', pos);
            if (end == std::u16string::npos)
                end = wide.size();
            // A code counts only if its line holds exactly one unit that is neither U+FFFD nor
            // ASCII. The length test comes first, so wide[pos] is not read once the lines have run
            // out.
            bool single = end == pos + 1 && wide[pos] != 0xFFFD && wide[pos] >= 0x80;
            g_gbk[lead][trail] = single ? wide[pos] : 0;
            pos = end + 1;
        }
    // The release pairs with the acquire in GbkTableReady: whoever sees true also sees the filled
    // table.
    g_gbkReady.store(true, std::memory_order_release);
}

} // namespace

void PrepareCrashSecrets()
{
    // A second call finds the flag set and leaves the table alone.
    if (g_gbkStarted.exchange(true))
        return;
    try {
        std::thread(FillGbkTable).detach();
    } catch (const std::system_error&) {
        FillGbkTable(); // no thread to spare: made here
    }
}

void CollectCrashSecrets(CCrashSecrets& secrets)
{
    secrets.Clear();
    // The password's characters live on the heap (or in the string object):
    // copied with a read that cannot fault, in case the crash broke them.
    const CString& password = g_GlobalData.LastAccount.password;
    int length = password.GetLength();
    // The length may itself be damaged: a huge one is cut here, and zero or a negative one skips
    // the read below.
    if (length > kMaxChars)
        length = kMaxChars;
    char16_t wide[kMaxChars];
    if (length > 0) {
        size_t got = crash_memory::SafeRead(wide, reinterpret_cast<std::uintptr_t>(password.GetString()),
                                            static_cast<size_t>(length) * 2);
        // Only whole units that were really copied are used; if nothing could be read, no pattern
        // is added.
        secrets.AddWide(wide, static_cast<int>(got / 2));
    }
    const char* sign = g_GlobalData.CurrentUser.signText;
    int signLength = 0;
    // The array's size bounds the search, so a text that fills it without a terminator is not
    // overrun.
    while (signLength < static_cast<int>(sizeof g_GlobalData.CurrentUser.signText) && sign[signLength])
        ++signLength;
    secrets.AddAnsi(sign, signLength);
}
