/*
 * Logs what a test window receives. Each override appends to its own vector, then passes the same
 * arguments to CWnd and returns its answer, so recording does not change the outcome. Clear
 * empties all three logs, leaving a test with only what comes afterwards.
 */
#include "recording_wnd.h"

namespace uitest {

RecordingWnd::RecordingWnd(CRect rect, DWORD style) { CreateEx(0, nullptr, u"", style, rect, nullptr, 0); }

std::vector<Received> RecordingWnd::Of(UINT message) const
{
    std::vector<Received> found;
    for (const Received& r : received)
        if (r.message == message)
            found.push_back(r);
    return found;
}

std::vector<UINT> RecordingWnd::PrivateMessages() const
{
    std::vector<UINT> found;
    for (const Received& r : received)
        if (r.message >= WM_USER)
            found.push_back(r.message);
    return found;
}

void RecordingWnd::Clear()
{
    received.clear();
    commands.clear();
    notifications.clear();
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before it is handled, so messages sent during the handling are listed after it.
    received.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL RecordingWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    commands.push_back(wParam);
    return CWnd::OnCommand(wParam, lParam);
}

BOOL RecordingWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Copies id and code, since the header belongs to the sender.
    notifications.emplace_back(static_cast<int>(header->idFrom), header->code);
    return CWnd::OnNotify(wParam, lParam, result);
}

} // namespace uitest
