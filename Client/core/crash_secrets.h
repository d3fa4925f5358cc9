// The member's password and sign text must not reach a crash report. The
// report masks every copy of them in the memory it dumps, in each encoding
// the client keeps text in: UTF-16LE, GBK and UTF-8. Everything here but
// PrepareCrashSecrets works inside a signal handler.
#pragma once

#include "wintypes.h"

#include <cstddef>

class CCrashSecrets {
public:
    static constexpr int kMaxPatterns = 12;
    static constexpr int kMaxPatternBytes = 1024;
    static constexpr BYTE kMaskByte = '*';

    void Clear() { m_count = 0; }
    // A text known as UTF-16 (a CString's characters) or as GBK bytes (a
    // narrow field of a record); the other two forms are derived.
    void AddWide(const char16_t* text, int length);
    void AddAnsi(const char* text, int length);
    int Count() const { return m_count; }

    // Overwrites every occurrence of a pattern with kMaskByte.
    void Mask(BYTE* bytes, size_t length) const;

private:
    void AddPattern(const BYTE* bytes, int length);

    struct Pattern {
        int length;
        BYTE bytes[kMaxPatternBytes];
    };
    Pattern m_patterns[kMaxPatterns];
    int m_count = 0;
};

// Once at start (not in a handler): starts making the GBK table the derived
// forms need, which they wait for.
void PrepareCrashSecrets();
// The secrets of the global data object as they are now: the saved
// password and the current user's sign text. Reads that cannot fault.
void CollectCrashSecrets(CCrashSecrets& secrets);
