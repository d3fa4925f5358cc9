// The main window's own skin pictures: the head band's corner flowers,
// the caption buttons, the latency strip and the tab buttons. Loaded once
// and freed with the window.
#pragma once

#include "windef.h"

#include <vector>

class CFramePictures {
public:
    CFramePictures() = default;
    ~CFramePictures() { Free(); }
    CFramePictures(const CFramePictures&) = delete;
    CFramePictures& operator=(const CFramePictures&) = delete;

    void Load();
    void LoadTabs();
    void Free();
    bool IsLoaded() const { return !m_frame.empty(); }
    // Null when missing.
    HBITMAP LeftFlower() const { return At(0); }
    HBITMAP RightFlower() const { return At(1); }
    // netrate.bmp: one frame a latency step.
    HBITMAP NetRate() const { return At(kNetRate); }

private:
    static constexpr size_t kNetRate = 8;
    HBITMAP At(size_t i) const { return i < m_frame.size() ? m_frame[i] : nullptr; }

    std::vector<HBITMAP> m_frame;
    HBITMAP m_tabs = nullptr;
};
