/*
 * Holds a position inside its range, marks what was played up to it, and turns pointer x into
 * positions and tip text.
 */
#include "slider_model.h"

#include <algorithm>

void SliderModel::SetRange(int minimum, int maximum, int trackPlayed)
{
    m_bTrackPlayed = trackPlayed;
    if (minimum >= maximum)
        return;
    m_nMin = minimum;
    m_nMax = maximum;
    m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
    // One mark for each position, both ends included: 10 to 13 needs 4. They stay cleared until
    // the next SetPos.
    if (m_bTrackPlayed)
        m_marks.assign(static_cast<size_t>(maximum - minimum) + 1, 0);
}

// The marks are rewritten whole, so moving back unmarks: with minimum 10, position 12 leaves marks
// 0 to 2 set and the rest 0.
int SliderModel::SetPos(int position, bool force, bool dragging)
{
    int previous = m_nPos;
    if (dragging && !force)
        return previous;
    m_nPos = std::clamp(position, m_nMin, m_nMax);
    // Tracking switched on by a range that was refused leaves no marks of
    // the right size: nothing is marked then.
    if (m_bTrackPlayed && MarksFitRange())
        for (size_t i = 0; i < m_marks.size(); ++i)
            m_marks[i] = static_cast<int>(i) <= m_nPos - m_nMin ? 1 : 0;
    return previous;
}

std::vector<std::pair<int, int>> SliderModel::PlayedRuns() const
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    int n = static_cast<int>(m_marks.size());
    // Goes one past the last mark, so that a run reaching the end is closed too; marks 1, 1, 1, 0
    // from minimum 10 give (10, 12).
    for (int i = 0; i <= n; ++i) {
        bool played = i < n && m_marks[static_cast<size_t>(i)];
        if (played && start < 0)
            start = i;
        if (!played && start >= 0) {
            runs.emplace_back(m_nMin + start, m_nMin + i - 1);
            start = -1;
        }
    }
    return runs;
}

int SliderModel::FromX(int x, int span) const
{
    if (span <= 0)
        return m_nMin;
    // With 0 to 100 and a span of 86, x 43 gives 50; the clamp catches a captured pointer outside
    // the window.
    int v = m_nMin + Nearest(static_cast<double>(x) / span * (m_nMax - m_nMin));
    return std::clamp(v, m_nMin, m_nMax);
}

int SliderModel::PositionFromX(int x, int clientWidth, int thumbWidth) const
{
    return FromX(x, clientWidth - 2 - thumbWidth);
}

int SliderModel::TipValueFromX(int x, int clientWidth, int thumbWidth) const
{
    return FromX(x, clientWidth - thumbWidth);
}

CString SliderModel::TipText(int value, int mode) const
{
    if (mode < 0 || m_nMax <= m_nMin)
        return CString();
    int span = m_nMax - m_nMin;
    if (mode == 0)
        return CString(FormatText(u"调节扬声器音量 %d/100", value * 100 / span).c_str());
    // With mode 200 and 0 to 100, value 50 gives 100 seconds, shown as 01:40.
    int seconds = static_cast<int>(static_cast<double>(value) / span * mode);
    int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return CString(FormatText(u"%.2d:%.2d:%.2d", h, m, s).c_str());
    return CString(FormatText(u"%.2d:%.2d", m, s).c_str());
}
