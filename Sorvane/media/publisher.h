// The own camera and microphone: captured, shown in a preview sink, encoded
// to VP8 and Opus RTP packets handed to the engine. Without a camera the
// picture is a moving test picture, without a sound server a 440 Hz tone,
// so a host on the mic is still seen and heard.
#pragma once

#include "av_settings.h"
#include "gst_pipeline.h"
#include "relay_wire.h"
#include "video_frame.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

class CCameraList;

namespace sorvane {

class CPublisher {
public:
    // Called on streaming threads, once per packet.
    using PacketOut = std::function<void(Track, std::string_view rtp)>;
    explicit CPublisher(PacketOut out);
    ~CPublisher();
    CPublisher(const CPublisher&) = delete;
    CPublisher& operator=(const CPublisher&) = delete;

    // False when not even the test picture plays.
    bool Start(const CCameraList& cameras, int cameraIndex, const AvSettings& settings, IVideoFrameSink* preview);
    void Stop();
    bool Running() const { return m_video.Running(); }
    bool UsesCamera() const { return m_camera; }
    bool UsesMicrophone() const { return m_microphone; }
    void SetMirror(bool mirror);
    uint64_t PacketsOut() const { return m_packets; }

    struct Tap; // what the streaming threads reach

private:
    bool StartVideo(GstElement* source, const AvSettings& settings);
    bool StartAudio(const char* source, const AvSettings& settings);

    PacketOut m_out;
    std::shared_ptr<Tap> m_tap;
    CPipeline m_video, m_audio;
    bool m_camera = false, m_microphone = false, m_mirror = false;
    std::atomic<uint64_t> m_packets{0};
};

} // namespace sorvane
