// Where decoded or captured pictures go: a sink the window side paints
// from. Frames come on GStreamer's streaming threads; the pixels are valid
// only during the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvane {

struct VideoFrame {
    int width = 0;
    int height = 0;
    const uint8_t* bgrx = nullptr; // top-down rows of 4-byte pixels
    size_t stride = 0;
};

class IVideoFrameSink {
public:
    virtual void OnVideoFrame(const VideoFrame& frame) = 0;

protected:
    ~IVideoFrameSink() = default;
};

} // namespace sorvane
