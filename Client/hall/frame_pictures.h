// The main window's own skin pictures: the head band's corner flowers and
// the latency strip. Loaded when first asked for (the window stays hidden
// until the login) and freed with the window.
#pragma once

#include "windef.h"

#include <vector>

class CFramePictures {
public:
    CFramePictures() = default;
    ~CFramePictures() { Free(); }
    CFramePictures(const CFramePictures&) = delete;
    CFramePictures& operator=(const CFramePictures&) = delete;

    void Free();
    // Null when missing.
    HBITMAP LeftFlower() const { return At(kLeftFlower); }
    HBITMAP RightFlower() const { return At(kRightFlower); }
    // netrate.bmp: one frame a latency step.
    HBITMAP NetRate() const { return At(kNetRate); }

private:
    static constexpr size_t kLeftFlower = 0, kRightFlower = 1, kNetRate = 2;
    HBITMAP At(size_t i) const;

    mutable std::vector<HBITMAP> m_frame;
};
