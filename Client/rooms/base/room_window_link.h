// The room window as its connection's target: posts and sends to its
// handle. A send waits in short slices while the window is open, so that
// closing the window (which stops the network thread) never waits on it.
#pragma once

#include "room_window_target.h"
#include "winuser.h"

#include <atomic>
#include <functional>

class CRoomWindowLink : public IRoomWindowTarget {
public:
    explicit CRoomWindowLink(std::function<CString()> roomName) : m_roomName(std::move(roomName)) {}

    void Open(HWND window) { m_window = window; }
    // Before the connection stops its network thread.
    void Close() { m_window = nullptr; }

    void Post(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (HWND window = m_window.load())
            ::PostMessageW(window, message, wParam, lParam);
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        while (HWND window = m_window.load()) {
            DWORD_PTR result = 0;
            if (::SendMessageTimeoutW(window, message, wParam, lParam, 0, kSliceMs, &result))
                return static_cast<LRESULT>(result);
            if (!::IsWindow(window))
                break;
        }
        return 0;
    }
    CString RoomName() const override { return m_roomName(); }

private:
    static constexpr UINT kSliceMs = 100;
    std::atomic<HWND> m_window{nullptr};
    std::function<CString()> m_roomName;
};
