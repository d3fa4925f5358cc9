// Small rules of the main window kept apart from it: the round-trip
// sampling of the one-second hall tick, when memory is handed back, which
// key combination the global hot key takes, and the notice item's text.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>

// The hall timers.
constexpr UINT_PTR kTimerLoginRetry = 2, kTimerHallStart = 3, kTimerHallTick = 4, kTimerTrim = 7, kTimerAdverts = 8,
                   kTimerTrayClick = 9, kTimerEnable = 10, kTimerWebCommand = 120;
constexpr UINT kLoginRetryMs = 60000, kHallStartMs = 2000, kHallTickMs = 1000, kTrimMs = 120000, kAdvertsMs = 3000,
               kTrayClickMs = 200, kEnableMs = 500, kWebCommandMs = 1000;

// Samples on the first tick and then every ninth.
class CLatencySampler {
public:
    bool Tick()
    {
        if (m_counter != 0) {
            m_counter = (m_counter + 1) % 9;
            return false;
        }
        m_counter = 1;
        return true;
    }

private:
    int m_counter = 0;
};

struct TrimDecision {
    bool trim = false;
    size_t minimum = 0, maximum = 0;
};
// Above 20 MB while visible, 10 MB while hidden.
TrimDecision DecideTrim(size_t workingSet, bool visible);
// The resident size of this process; 0 when it cannot be read.
size_t ReadWorkingSet();
// Hands free heap memory back to the system; the decision's bounds are the
// sizes the process aims for.
void TrimWorkingSet(bool visible);

struct HotKeyCombination {
    UINT modifiers; // MOD_SHIFT, MOD_CONTROL, MOD_ALT
    UINT virtualKey;
};
constexpr int kDefaultHotKeyValue = 0x60056; // Ctrl+Alt+V
// The stored value holds the key in its low 16 bits and the hot-key
// control's modifiers (1 Shift, 2 Ctrl, 4 Alt) in bits 16 to 18; with
// DefaultHotkey 0 the default combination.
HotKeyCombination HotKeyFromSetting(int storedValue, int defaultHotkey);

// The bulletin line's item for a notice: its UTF-16 text cut to the 129
// characters that fit the field with their terminator.
struct AdvNoticeRecord;
void FillNoticeItem(const CString& text, AdvNoticeRecord* item);
