// The community's siege game as the horn bars keep it: who holds the titles
// "大将军" and "将军夫人", the line that shows it and the text a change gives
// the viewer.
#pragma once

#include "horn_bar_host.h"

#include <functional>

constexpr size_t kSiegeHeadSize = 68;
constexpr int kSiegeNameUnits = 256;

struct SiegeState {
    BYTE head[kSiegeHeadSize] = {};
    CString generalName, wifeName;

    DWORD GeneralId() const;
    DWORD WifeId() const;
    DWORD Cavalry() const;
    long long Time() const;
};

// A siege result (the part of a kind-260 chat record after its first four
// bytes): the head, then a tail of two names, each a u32 byte count and
// UTF-16 text. A name is read only when it ends within both the tail length
// the head gives and the record; the wife's is left empty when the
// general's is. Each is cut to kSiegeNameUnits units.
SiegeState ReadSiegeResult(const BYTE* record, size_t size);

// The viewer's text for a change of holders; empty when the viewer keeps
// the title held before.
CString SiegeChangeText(const SiegeState& before, const SiegeState& after,
                        const std::function<bool(DWORD userId)>& isViewer);

// The marquee line of the holders; empty unless both ids are set.
CString BuildSiegeInfoLine(const IHornBarHost& host, const SiegeState& state);
