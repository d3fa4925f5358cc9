/*
 * Keeps a copy of the newest picture under a mutex and posts a message when there is something to
 * paint. A pending flag links the two sides: OnVideoFrame sets it when it posts, and until
 * NoticeTaken clears it, further pictures overwrite the stored one without a message.
 */
#include "frame_slot.h"

#include "winuser.h"

#include <cstring>

void CFrameSlot::SetNotify(HWND window, UINT message)
{
    std::lock_guard lock(m_mutex);
    m_window = window;
    m_message = message;
    // A notice pending for the previous window must not hold back the first one for this window.
    m_noticePending = false;
}

void CFrameSlot::OnVideoFrame(const sorvane::VideoFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.bgrx || frame.stride < static_cast<size_t>(frame.width) * 4)
        return;
    const size_t row = static_cast<size_t>(frame.width) * 4;
    HWND notify = nullptr;
    UINT message = 0;
    {
        std::lock_guard lock(m_mutex);
        m_picture.width = frame.width;
        m_picture.height = frame.height;
        m_picture.bgrx.resize(row * static_cast<size_t>(frame.height));
        // Copying row by row drops any padding in the source stride.
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(m_picture.bgrx.data() + row * static_cast<size_t>(y),
                        frame.bgrx + frame.stride * static_cast<size_t>(y), row);
        ++m_frames;
        if (m_window && !m_noticePending) {
            m_noticePending = true;
            notify = m_window;
            message = m_message;
        }
    }
    // Outside the lock: a dead window drops the message.
    if (notify && !PostMessageW(notify, message, 0, 0)) {
        // If the flag stayed set after a failed post, no later picture would notify.
        std::lock_guard lock(m_mutex);
        m_noticePending = false;
    }
}

void CFrameSlot::NoticeTaken()
{
    std::lock_guard lock(m_mutex);
    m_noticePending = false;
}

CFrameSlot::Picture CFrameSlot::Take() const
{
    std::lock_guard lock(m_mutex);
    // The copy is made under the lock, so the caller can paint while new frames arrive.
    return m_picture;
}

uint64_t CFrameSlot::Frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}
