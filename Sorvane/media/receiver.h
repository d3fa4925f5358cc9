// One watched user's media: VP8 RTP decoded into a frame sink, Opus RTP
// decoded and played through the sound server (silently counted when
// there is none). Packets are pushed from the engine's network thread.
#pragma once

#include "gst_pipeline.h"
#include "relay_wire.h"
#include "video_frame.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>

namespace sorvane {

struct ReceiverCounts {
    uint64_t frames = 0;        // pictures decoded
    uint64_t audioBuffers = 0;  // sound decoded
    double audioRms = 0;        // the loudest decoded buffer's, 0..1
    bool soundServer = false;   // played through the sound server
};

class CReceiver {
public:
    explicit CReceiver(IVideoFrameSink* sink);
    ~CReceiver();
    CReceiver(const CReceiver&) = delete;
    CReceiver& operator=(const CReceiver&) = delete;

    // Once per object.
    bool Start();
    // No frame reaches the sink once this returns. The pipelines stop with
    // the object, on whichever thread lets go of it last.
    void DetachSink();
    // Any thread; packets of a track switched off are dropped.
    void Push(Track track, std::string_view rtp);

    void SetVideoOn(bool on) { m_videoOn = on; }
    bool VideoOn() const { return m_videoOn; }
    void SetSoundOn(bool on);
    bool SoundOn() const { return m_soundOn; }
    // A picture decoded within the last two seconds.
    bool PicturesArriving() const;
    // Sound pushed within the last two seconds.
    bool SoundArriving() const;
    ReceiverCounts Counts() const;

    struct Shared; // what the streaming threads reach

private:
    void Stop();
    std::shared_ptr<Shared> m_shared;
    CPipeline m_video, m_audio;
    GstElement* m_videoSource = nullptr;
    GstElement* m_audioSource = nullptr;
    GstElement* m_volume = nullptr;
    std::atomic<bool> m_videoOn{true}, m_soundOn{true};
};

} // namespace sorvane
