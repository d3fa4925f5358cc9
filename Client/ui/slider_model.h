// The slider's range, position and played marks, and the mapping between
// pointer x and positions, apart from the window.
#pragma once

#include "cstring.h"

#include <utility>
#include <vector>

// v + 0.5 truncated toward zero.
inline int Nearest(double v) { return static_cast<int>(v + 0.5); }

class SliderModel {
public:
    int m_nMin = 0, m_nMax = 100, m_nPos = 0;
    int m_bTrackPlayed = 0;
    std::vector<BYTE> m_marks; // one a position of the range while tracking

    // Stores the track flag; a range with minimum not below maximum changes
    // nothing else.
    void SetRange(int minimum, int maximum, int trackPlayed);
    // Returns the previous position; while dragging an unforced set is refused.
    int SetPos(int position, bool force, bool dragging);
    // Maximal runs of played positions, as (first, last).
    std::vector<std::pair<int, int>> PlayedRuns() const;

    // The position under x while dragging or at a release (the track is the
    // width less 2 and the thumb); the value a tip shows (the width less the
    // thumb). A slider too narrow for its thumb maps to the minimum.
    int PositionFromX(int x, int clientWidth, int thumbWidth) const;
    int TipValueFromX(int x, int clientWidth, int thumbWidth) const;
    // The tip for a value: mode above 0 is the total length in seconds,
    // mode 0 a volume; an empty text for mode -1.
    CString TipText(int value, int mode) const;

private:
    int FromX(int x, int span) const;
    bool MarksFitRange() const { return m_marks.size() == static_cast<size_t>(m_nMax - m_nMin + 1); }
};
