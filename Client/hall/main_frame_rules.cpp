/*
 * Holds the main window's small rules for trimming memory, decoding hot keys and building notices.
 * TrimWorkingSet measures first, lets DecideTrim judge, then releases heap memory.
 */
#include "main_frame_rules.h"

#include "adv_static.h"
#include "hot_keys.h"

#include <algorithm>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

TrimDecision DecideTrim(size_t workingSet, bool visible)
{
    TrimDecision decision;
    // The limits are 20 MB visible and 10 MB hidden: at 15 MB only a hidden window is trimmed.
    const size_t limit = visible ? 0x1400000 : 0xA00000;
    if (workingSet <= limit)
        return decision;
    decision.trim = true;
    decision.minimum = 0x200000;
    decision.maximum = visible ? 0x800000 : 0x500000;
    return decision;
}

size_t ReadWorkingSet()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long size = 0, resident = 0;
    int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    if (read != 2)
        return 0;
    // The second statm field counts pages: 2560 pages of 4096 bytes give 10 MB.
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void TrimWorkingSet(bool visible)
{
    const size_t workingSet = ReadWorkingSet();
    // Zero means the size could not be read.
    if (workingSet == 0 || !DecideTrim(workingSet, visible).trim)
        return;
    malloc_trim(0);
}

HotKeyCombination HotKeyFromSetting(int storedValue, int defaultHotkey)
{
    const int value = defaultHotkey == 0 ? kDefaultHotKeyValue : storedValue;
    const int control = (value >> 16) & 0x7;
    UINT modifiers = 0;
    if (control & 1)
        modifiers |= MOD_SHIFT;
    if (control & 2)
        modifiers |= MOD_CONTROL;
    if (control & 4)
        modifiers |= MOD_ALT;
    // 0x30041 gives Shift and Control with key 0x41.
    return {modifiers, static_cast<UINT>(value & 0xFFFF)};
}

void FillNoticeItem(const CString& text, AdvNoticeRecord* item)
{
    *item = {};
    // One element stays zero as the terminator; longer text is cut.
    constexpr int kRoom = static_cast<int>(sizeof(item->text.wide) / sizeof(char16_t)) - 1;
    const int length = std::min(text.GetLength(), kRoom);
    for (int i = 0; i < length; ++i)
        item->text.wide[i] = text[i];
    item->seconds = static_cast<int32_t>(0x7777FFFE);
}
