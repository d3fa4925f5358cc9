// The latest picture of one video window: filled on GStreamer's threads,
// read by the window's paint on the UI thread. Each new picture tells the
// window, with at most one notice on its way.
#pragma once

#include "video_frame.h"
#include "wintypes.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CFrameSlot : public sorvane::IVideoFrameSink {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bgrx; // top-down, width * 4 bytes a row
    };

    // Where the notice goes (posted, so any thread may fill the slot).
    void SetNotify(HWND window, UINT message);
    void OnVideoFrame(const sorvane::VideoFrame& frame) override;
    // Called by the window on the notice: the next picture notifies again.
    void NoticeTaken();
    Picture Take() const;
    uint64_t Frames() const;

private:
    mutable std::mutex m_mutex;
    Picture m_picture;
    uint64_t m_frames = 0;
    HWND m_window = nullptr;
    UINT m_message = 0;
    bool m_noticePending = false;
};
