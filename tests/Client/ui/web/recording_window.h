// A shown top-level window that records the private messages it gets, in
// order, with a hook that runs while a message is handled.
#pragma once

#include "cwnd.h"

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

class RecordingWindow : public CWnd {
public:
    RecordingWindow() { CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 320), nullptr, 0); }
    std::vector<RecordedMessage> got;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < 0x7FFF) {
            got.push_back({message, wParam, lParam});
            if (onMessage)
                onMessage(message, wParam, lParam);
        }
        if (message == WM_COMMAND && LOWORD(wParam) >= 65000)
            got.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
