// A window for tests that records what reaches it: every message in order,
// the commands and notifications its controls send, then handles each as a
// plain window would. Shown top-level by default, as a parent of controls.
#pragma once

#include "cwnd.h"

#include <utility>
#include <vector>

namespace uitest {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWnd : public CWnd {
public:
    explicit RecordingWnd(CRect rect = CRect(20, 20, 320, 220), DWORD style = WS_POPUP | WS_VISIBLE);

    std::vector<Received> received;                // every message
    std::vector<WPARAM> commands;                  // WM_COMMAND: MAKEWPARAM(id, code)
    std::vector<std::pair<int, UINT>> notifications; // WM_NOTIFY: (id, code)

    // The messages of one kind, in order.
    std::vector<Received> Of(UINT message) const;
    // The private messages (from WM_USER on), in order.
    std::vector<UINT> PrivateMessages() const;
    void Clear();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

} // namespace uitest
