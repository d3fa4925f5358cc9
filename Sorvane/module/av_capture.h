// The capture object of the device page: the cameras and microphones
// GStreamer sees, reported by number (from 1) and name.
#pragma once

#include "sorvane_chat.h"

#include <string>
#include <vector>

class CAvCapture : public IAVCapture {
public:
    virtual ~CAvCapture() = default;
    void Reserved0() override {}
    void Reserved1() override {}
    void ShowPreview(HWND window, int flag) override;

private:
    // The texts sent stay here, so the receiver may keep the pointers.
    std::vector<std::u16string> m_cameras, m_microphones;
};
