// The kit's recording window, with the private messages and the commands to
// the user panel kept apart in order, and a hook that runs while a message is
// handled (to see what the sender had stored by then).
#pragma once

#include "recording_wnd.h"

#include <functional>
#include <vector>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const RecordedMessage& o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

class RecordingWindow : public uitest::RecordingWnd {
public:
    RecordingWindow() : uitest::RecordingWnd(CRect(0, 0, 420, 320)) {}
    std::vector<RecordedMessage> got;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool commandToPanel = message == WM_COMMAND && LOWORD(wParam) >= 65000;
        if ((message >= WM_USER && message < WM_APP) || commandToPanel) {
            got.push_back({message, wParam, lParam});
            if (onMessage)
                onMessage(message, wParam, lParam);
        }
        return uitest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};
