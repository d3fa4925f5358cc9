/*
 * Decodes one user's packets: Push feeds them into one appsrc per track, pictures come out for the
 * frame sink, and sound goes on to the sound server or is dropped. The streaming callbacks write
 * counts, times and the sound level into a block they own jointly with the receiver, and the query
 * methods read them there. Push does nothing for a track until Start has fetched that track's
 * source element.
 */
#include "receiver.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include <cmath>
#include <mutex>

namespace sorvane {

void DeliverSample(GstSample* sample, IVideoFrameSink* sink);

namespace {

int64_t NowMillis()
{
    using namespace std::chrono;
    // The steady clock keeps ages right when the wall clock is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int64_t kArrivingMillis = 2000;

} // namespace

// The mutex guards the sink pointer and is held while a frame is delivered; the atomic counters
// and times are read without it.
struct CReceiver::Shared {
    std::mutex mutex;
    IVideoFrameSink* sink = nullptr;
    std::atomic<uint64_t> frames{0}, audioBuffers{0};
    std::atomic<int64_t> lastFrame{0}, lastSound{0};
    std::atomic<double> rms{0};
    bool soundServer = false;
};

namespace {

GstFlowReturn OnFrame(GstAppSink* appsink, gpointer data)
{
    auto& shared = *static_cast<std::shared_ptr<CReceiver::Shared>*>(data);
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    if (!sample)
        return GST_FLOW_OK;
    {
        std::lock_guard lock(shared->mutex);
        DeliverSample(sample, shared->sink);
    }
    gst_sample_unref(sample);
    // Pictures are counted even after the sink is detached, since they were still decoded.
    ++shared->frames;
    shared->lastFrame = NowMillis();
    return GST_FLOW_OK;
}

// The level of what was decoded, before the volume: the sound that came in.
GstPadProbeReturn OnSound(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& shared = *static_cast<std::shared_ptr<CReceiver::Shared>*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto* samples = reinterpret_cast<const int16_t*>(map.data);
        // Samples of all channels go into one sum. A buffer with every sample at 16384 gives 16384
        // / 32768 = 0.5.
        const size_t count = map.size / 2;
        double sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        // The loudest so far: concealment fills gaps with quiet buffers.
        const double rms = count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0;
        // The load and the store need not be one atomic step, because only this probe writes the
        // level.
        if (rms > shared->rms)
            shared->rms = rms;
        gst_buffer_unmap(buffer, &map);
        ++shared->audioBuffers;
    }
    return GST_PAD_PROBE_OK;
}

// Packets are stamped as they arrive. With sync=false pictures are handed over as soon as they are
// decoded, and the one-place sink drops an old picture for a new one.
const char* const kVideoHead =
    "appsrc name=src is-live=true format=time do-timestamp=true max-bytes=2000000 "
    "caps=application/x-rtp,media=(string)video,clock-rate=(int)90000,encoding-name=(string)VP8,payload=(int)96 "
    "! rtpvp8depay ! vp8dec threads=1 ! videoconvert ! video/x-raw,format=BGRx "
    "! appsink name=sink max-buffers=1 drop=true sync=false";

// The jitter buffer puts packets back in order at the cost of 100 ms, and plc fills in for lost
// ones. The format is fixed to S16LE ahead of the volume because OnSound reads 16-bit samples
// there.
const char* const kAudioHead =
    "appsrc name=src is-live=true format=time do-timestamp=true max-bytes=200000 "
    "caps=application/x-rtp,media=(string)audio,clock-rate=(int)48000,encoding-name=(string)OPUS,payload=(int)97 "
    "! rtpjitterbuffer latency=100 ! rtpopusdepay ! opusdec plc=true ! audioconvert "
    "! audio/x-raw,format=S16LE ! volume name=volume ! audioconvert ! audioresample ! ";

} // namespace

CReceiver::CReceiver(IVideoFrameSink* sink) : m_shared(std::make_shared<Shared>())
{
    m_shared->sink = sink;
}

CReceiver::~CReceiver() { Stop(); }

bool CReceiver::Start()
{
    if (!m_video.Start(kVideoHead, nullptr, false))
        return false;
    GstElement* sink = m_video.Element("sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &OnFrame;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<Shared>(m_shared),
                               [](gpointer p) { delete static_cast<std::shared_ptr<Shared>*>(p); });
    gst_object_unref(sink);
    m_videoSource = m_video.Element("src");

    // The sound server when there is one; else the sound is decoded and
    // dropped at its pace, so the counts and the video still work.
    m_shared->soundServer = m_audio.Start(std::string(kAudioHead) + "pulsesink name=out sync=true async=false", nullptr, false);
    if (!m_shared->soundServer && !m_audio.Start(std::string(kAudioHead) + "fakesink sync=true async=false", nullptr, false))
        return true; // pictures without sound
    m_audioSource = m_audio.Element("src");
    m_volume = m_audio.Element("volume");
    // SetSoundOn may have been called before this element existed, so the stored choice is applied
    // now.
    g_object_set(m_volume, "mute", m_soundOn ? FALSE : TRUE, nullptr);
    // The probe sits on the pad leading into the volume, so muting changes neither the level nor
    // the count.
    GstPad* pad = gst_element_get_static_pad(m_volume, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &OnSound, new std::shared_ptr<Shared>(m_shared),
                      [](gpointer p) { delete static_cast<std::shared_ptr<Shared>*>(p); });
    gst_object_unref(pad);
    return true;
}

void CReceiver::DetachSink()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->sink = nullptr;
}

void CReceiver::Stop()
{
    // Detaching first means that frames still in the pipeline find no sink while it winds down.
    DetachSink();
    // These are the extra references taken by Element; the pipelines hold their own until they
    // stop.
    for (GstElement** e : {&m_videoSource, &m_audioSource, &m_volume})
        if (*e) {
            gst_object_unref(*e);
            *e = nullptr;
        }
    m_video.Stop();
    m_audio.Stop();
}

void CReceiver::Push(Track track, std::string_view rtp)
{
    GstElement* source = track == Track::Video ? m_videoSource : m_audioSource;
    if (!source || rtp.empty() || (track == Track::Video && !m_videoOn))
        return;
    // This notes arrival, not decoding, so muted sound still counts as arriving.
    if (track == Track::Audio)
        m_shared->lastSound = NowMillis();
    // The bytes are copied because the view belongs to the caller; the push then takes over the
    // buffer.
    GstBuffer* buffer = gst_buffer_new_memdup(rtp.data(), rtp.size());
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
}

void CReceiver::SetSoundOn(bool on)
{
    m_soundOn = on;
    if (m_volume)
        g_object_set(m_volume, "mute", on ? FALSE : TRUE, nullptr);
}

bool CReceiver::PicturesArriving() const
{
    const int64_t last = m_shared->lastFrame;
    // Zero means no picture yet. One decoded 1999 ms ago still counts, one of 2000 ms does not.
    return last && NowMillis() - last < kArrivingMillis;
}

bool CReceiver::SoundArriving() const
{
    const int64_t last = m_shared->lastSound;
    return last && NowMillis() - last < kArrivingMillis;
}

ReceiverCounts CReceiver::Counts() const
{
    // Each value is read on its own, so the set is not a snapshot of one instant.
    return {m_shared->frames, m_shared->audioBuffers, m_shared->rms, m_shared->soundServer};
}

} // namespace sorvane
