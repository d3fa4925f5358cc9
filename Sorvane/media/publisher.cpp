/*
 * Captures one picture source and one sound source, encodes both and hands each RTP packet to the
 * callback given at construction. Start chooses the sources and their fallbacks, StartVideo and
 * StartAudio build the pipelines, and appsink callbacks carry the data out on streaming threads:
 * raw pictures to the preview sink, packets to the callback. The preview callback shares a
 * reference-counted tap with the publisher, and its mutex lets Stop cut off the preview before the
 * pipelines are taken down.
 */
#include "publisher.h"

#include "camera_list.h"

#include <gst/app/gstappsink.h>

#include <mutex>
#include <string>

namespace sorvane {

// The preview callback holds the mutex for the whole delivery, so whoever clears the pointer under
// it knows that no frame is still being handed over.
struct CPublisher::Tap {
    std::mutex mutex;
    IVideoFrameSink* preview = nullptr;
    CPublisher* owner = nullptr;
};

namespace {

// The two raw pointers lead into the publisher itself, and keep does not extend its life: the
// pipelines must be stopped before the publisher goes, as its destructor does.
struct RtpTap {
    std::shared_ptr<void> keep;
    CPublisher::PacketOut* out;
    std::atomic<uint64_t>* packets;
    Track track;
};

// The view handed out points into the mapped buffer and ends with the unmap, so a callback that
// needs the bytes later must copy them.
void SendBuffer(RtpTap* tap, GstBuffer* buffer)
{
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        (*tap->out)(tap->track, std::string_view(reinterpret_cast<const char*>(map.data), map.size));
        ++*tap->packets;
        gst_buffer_unmap(buffer, &map);
    }
}

// The payloaders push a frame's packets as a list: one datagram each.
GstFlowReturn OnRtp(GstAppSink* sink, gpointer data)
{
    auto* tap = static_cast<RtpTap*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    // With buffer-list=true a sample may carry a list or a single buffer, so both forms are
    // handled.
    if (GstBufferList* list = gst_sample_get_buffer_list(sample)) {
        const guint count = gst_buffer_list_length(list);
        for (guint i = 0; i < count; ++i)
            SendBuffer(tap, gst_buffer_list_get(list, i));
    } else {
        SendBuffer(tap, gst_sample_get_buffer(sample));
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void WatchRtp(GstElement* sink, RtpTap tap)
{
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &OnRtp;
    // The appsink owns this heap copy and deletes it through the last argument when the callbacks
    // are replaced or the sink is destroyed.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new RtpTap(std::move(tap)),
                               [](gpointer p) { delete static_cast<RtpTap*>(p); });
}

} // namespace

// Shared with the receiver: a BGRx sample handed to a frame sink.
void DeliverSample(GstSample* sample, IVideoFrameSink* sink)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !sink)
        return;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0;
    gst_structure_get_int(s, "width", &width);
    gst_structure_get_int(s, "height", &height);
    GstMapInfo map;
    // The map is tried last, so a bad size leaves nothing to unmap.
    if (width <= 0 || height <= 0 || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    // BGRx rows are 4-byte aligned already: the stride is the width's.
    const size_t stride = static_cast<size_t>(width) * 4;
    // A 320 x 240 picture needs 1280 * 240 = 307200 bytes; a shorter buffer is dropped rather than
    // read past its end.
    if (map.size >= stride * static_cast<size_t>(height))
        sink->OnVideoFrame({width, height, map.data, stride});
    gst_buffer_unmap(buffer, &map);
}

namespace {

GstFlowReturn OnPreview(GstAppSink* appsink, gpointer data)
{
    auto* tap = static_cast<std::shared_ptr<CPublisher::Tap>*>(data);
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    if (!sample)
        return GST_FLOW_OK;
    {
        std::lock_guard lock((*tap)->mutex);
        DeliverSample(sample, (*tap)->preview);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

} // namespace

CPublisher::CPublisher(PacketOut out) : m_out(std::move(out)) {}

CPublisher::~CPublisher() { Stop(); }

bool CPublisher::StartVideo(GstElement* source, const AvSettings& s)
{
    const std::string caps = "video/x-raw,width=" + std::to_string(s.width) + ",height=" + std::to_string(s.height) +
                             ",framerate=" + std::to_string(s.fps) + "/1";
    // The tee comes after scaling, so preview and encoder get the same size and rate. Each branch
    // has its own leaky queue that throws away old pictures, so a slow preview does not hold up
    // the encoder. The flip sits on the preview branch alone: viewers get the picture unmirrored.
    // The encoder counts in bits, so 256 kbps becomes target-bitrate=256000.
    const std::string description =
        "videoconvert ! videoscale ! videorate ! " + caps +
        " ! tee name=t"
        " t. ! queue leaky=downstream max-size-buffers=2 ! videoflip name=flip video-direction=" +
        (m_mirror ? "horiz" : "identity") +
        " ! videoconvert ! video/x-raw,format=BGRx ! appsink name=preview max-buffers=1 drop=true sync=false"
        " t. ! queue leaky=downstream max-size-buffers=4 ! vp8enc deadline=1 cpu-used=8 lag-in-frames=0"
        " end-usage=cbr threads=1 keyframe-max-dist=" +
        std::to_string(s.keyframeDistance) + " target-bitrate=" + std::to_string(s.videoKbps * 1000) +
        " ! rtpvp8pay pt=96 mtu=1200 ! appsink name=rtp sync=false buffer-list=true";
    if (!m_video.Start(description, source))
        return false;
    GstElement* preview = m_video.Element("preview");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &OnPreview;
    gst_app_sink_set_callbacks(GST_APP_SINK(preview), &callbacks, new std::shared_ptr<Tap>(m_tap),
                               [](gpointer p) { delete static_cast<std::shared_ptr<Tap>*>(p); });
    gst_object_unref(preview);
    GstElement* rtp = m_video.Element("rtp");
    WatchRtp(rtp, {m_tap, &m_out, &m_packets, Track::Video});
    gst_object_unref(rtp);
    return true;
}

bool CPublisher::StartAudio(const char* source, const AvSettings& s)
{
    // Frames of 20 ms make 50 packets a second; at 32000 bit/s that is about 80 bytes of Opus in
    // each.
    const std::string description = std::string(source) +
                                    " ! audioconvert ! audioresample ! audio/x-raw,rate=" + std::to_string(s.audioRate) +
                                    ",channels=" + std::to_string(s.audioChannels) +
                                    " ! opusenc bitrate=" + std::to_string(s.audioBitrate) +
                                    " frame-size=20 ! rtpopuspay pt=97 ! appsink name=rtp sync=false buffer-list=true";
    // A sound server that cannot be reached fails at once; nothing to wait for.
    if (!m_audio.Start(description, nullptr, false))
        return false;
    GstElement* rtp = m_audio.Element("rtp");
    WatchRtp(rtp, {m_tap, &m_out, &m_packets, Track::Audio});
    gst_object_unref(rtp);
    return true;
}

bool CPublisher::Start(const CCameraList& cameras, int cameraIndex, const AvSettings& settings,
                       IVideoFrameSink* preview)
{
    Stop();
    // Every run gets a new tap; callbacks of an earlier run hold the old one, whose preview is
    // already null.
    m_tap = std::make_shared<Tap>();
    m_tap->preview = preview;
    // An index that is not in the list falls back to the first camera, which is checked again
    // below because the list may be empty.
    if (!cameras.At(cameraIndex))
        cameraIndex = 0;
    // A listed camera that does not open gives way to the test picture.
    m_camera = cameras.At(cameraIndex) && cameras.At(cameraIndex)->device &&
               StartVideo(cameras.MakeSource(cameraIndex), settings);
    if (!m_camera) {
        GstElement* test = gst_element_factory_make("videotestsrc", nullptr);
        if (!test)
            return false;
        gst_util_set_object_arg(G_OBJECT(test), "pattern", "ball");
        // A live test source produces pictures at their real pace instead of as fast as it can.
        g_object_set(test, "is-live", TRUE, nullptr);
        if (!StartVideo(test, settings))
            return false;
    }
    m_microphone = StartAudio("pulsesrc buffer-time=100000 latency-time=20000", settings);
    // The result is not looked at: without even the tone the picture goes out alone and Start
    // still succeeds.
    if (!m_microphone)
        StartAudio("audiotestsrc is-live=true wave=sine freq=440 volume=0.3", settings);
    return true;
}

void CPublisher::Stop()
{
    // The lock is released before the pipelines stop. Stopping waits for the streaming threads,
    // and one of them may itself be waiting for this mutex.
    if (m_tap) {
        std::lock_guard lock(m_tap->mutex);
        m_tap->preview = nullptr;
    }
    m_video.Stop();
    m_audio.Stop();
    m_tap.reset();
    m_camera = m_microphone = false;
}

void CPublisher::SetMirror(bool mirror)
{
    // The choice is kept for the next StartVideo, while a running pipeline is changed in place
    // below.
    m_mirror = mirror;
    if (GstElement* flip = m_video.Element("flip")) {
        gst_util_set_object_arg(G_OBJECT(flip), "video-direction", mirror ? "horiz" : "identity");
        gst_object_unref(flip);
    }
}

} // namespace sorvane
