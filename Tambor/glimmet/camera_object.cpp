/*
 * Runs one camera through a GStreamer pipeline and paints its frames into a window. Open ends the
 * previous run, stores the sizes, makes a new frame slot and has Start build the pipeline.
 * OnSample, on the streaming thread, copies each usable frame into the slot and posts a UI task
 * unless one is waiting; the task copies the newest pixels out and stretches them over the window.
 * Brightness and contrast are kept apart from the pipeline, so they carry over to the next one.
 */
#include "camera_object.h"

#include "gdi.h"
#include "winuser.h"

#include <gst/app/gstappsink.h>

#include <cstring>
#include <string>

// The latest frame and whether a draw of it is already on its way; the
// window is cleared when the object closes, so a late draw does nothing.
struct CGlimmetCamera::Frame {
    // Guards the fields below, which the streaming thread writes and the UI thread reads.
    std::mutex mutex;
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    std::vector<BYTE> pixels; // BGRx, top-down
    bool drawPosted = false;
};

namespace {

// Runs on the UI thread.
void DrawFrame(const std::shared_ptr<void>& slot, HWND window, int width, int height, std::vector<BYTE> pixels)
{
    (void)slot;
    if (!window || !IsWindow(window) || pixels.empty())
        return;
    HDC target = GetDC(window);
    if (!target)
        return;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as top-down; a positive one would show the picture upside
    // down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    // Selected only after SetDIBits, which requires a bitmap that is not selected into a device
    // context. For the same reason the old bitmap goes back in before this one is deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT client{};
    GetClientRect(window, &client);
    StretchBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, width, height, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, target);
}

} // namespace

CGlimmetCamera::~CGlimmetCamera()
{
    Close();
}

GstFlowReturn CGlimmetCamera::OnSample(GstElement* sink, gpointer data)
{
    auto* slot = static_cast<std::shared_ptr<Frame>*>(data);
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    int width = 0, height = 0;
    gst_structure_get_int(caps, "width", &width);
    gst_structure_get_int(caps, "height", &height);
    GstMapInfo map;
    // The task below holds its own share of the slot, so the slot survives a Close that comes
    // before the task runs.
    std::shared_ptr<Frame> frame = *slot;
    bool post = false;
    if (width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        std::lock_guard lock(frame->mutex);
        // BGRx takes 4 bytes a pixel, so 320 by 240 needs 307200 bytes; a shorter buffer is
        // skipped, as is a frame that arrives after Close has cleared the window.
        if (map.size >= bytes && frame->window) {
            frame->width = width;
            frame->height = height;
            frame->pixels.assign(map.data, map.data + bytes);
            post = !frame->drawPosted;
            frame->drawPosted = true;
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (post) {
        // One draw in flight at most: it takes the newest frame when it runs.
        PostUiTask([frame] {
            HWND window;
            int width, height;
            std::vector<BYTE> pixels;
            {
                std::lock_guard lock(frame->mutex);
                // Cleared under the same lock as the copy, so a frame arriving after it posts a
                // draw of its own and none is left unpainted.
                frame->drawPosted = false;
                window = frame->window;
                width = frame->width;
                height = frame->height;
                // Copied so that the lock is not held while painting, which would stall the
                // streaming thread.
                pixels = frame->pixels;
            }
            DrawFrame(frame, window, width, height, std::move(pixels));
        });
    }
    return GST_FLOW_OK;
}

bool CGlimmetCamera::Start(int index)
{
    GstElement* source = m_cameras.MakeSource(index);
    if (!source)
        return false;
    const std::string capture = "video/x-raw,width=" + std::to_string(m_captureWidth) +
                                ",height=" + std::to_string(m_captureHeight) + ",framerate=15/1";
    const std::string preview = "video/x-raw,format=BGRx,width=" + std::to_string(m_previewWidth) +
                                ",height=" + std::to_string(m_previewHeight);
    // The sink keeps one frame and drops older ones, so a slow reader sees the newest. Without
    // emit-signals the "new-sample" handler would not be called.
    const std::string description = "videoconvert ! videorate ! videoscale ! " + capture +
                                    " ! videobalance name=balance ! videoconvert ! videoscale ! " + preview +
                                    " ! appsink name=sink max-buffers=1 drop=true sync=false emit-signals=true";
    GError* error = nullptr;
    // TRUE exposes the bin's unlinked input as a pad of its own, which the link to the source
    // needs.
    GstElement* tail = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (!tail) {
        g_clear_error(&error);
        // No bin has taken the source yet, so its floating reference is claimed first and then
        // released.
        gst_object_unref(gst_object_ref_sink(source));
        return false;
    }
    GstElement* pipeline = gst_pipeline_new(nullptr);
    // From here the pipeline owns both elements, and releasing it frees them too.
    gst_bin_add_many(GST_BIN(pipeline), source, tail, nullptr);
    if (!gst_element_link(source, tail)) {
        gst_object_unref(pipeline);
        return false;
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(tail), "sink");
    m_balance = gst_bin_get_by_name(GST_BIN(tail), "balance");
    g_object_set(m_balance, "brightness", m_brightness, "contrast", m_contrast, nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(&CGlimmetCamera::OnSample), &m_frame);
    gst_object_unref(sink);
    // Stored before the state change, so that Close can take the pipeline down if starting fails.
    m_pipeline = pipeline;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        Close();
        return false;
    }
    // A camera that cannot start fails here rather than silently later.
    GstState state;
    // Blocks for up to 5 seconds. Only a reported failure counts; a camera still starting after
    // that is accepted.
    if (gst_element_get_state(pipeline, &state, nullptr, 5 * GST_SECOND) == GST_STATE_CHANGE_FAILURE) {
        Close();
        return false;
    }
    m_index = index;
    return true;
}

bool CGlimmetCamera::Open(HWND window, int index, int captureWidth, int captureHeight, int previewWidth,
                          int previewHeight)
{
    // Comes before the checks, so a call with bad arguments still ends the running preview.
    Close();
    if (!window || captureWidth <= 0 || captureHeight <= 0 || previewWidth <= 0 || previewHeight <= 0)
        return false;
    // An unknown camera falls back to the first: with two cameras, index 7 opens 0.
    if (!m_cameras.At(index))
        index = 0;
    m_captureWidth = captureWidth;
    m_captureHeight = captureHeight;
    m_previewWidth = previewWidth;
    m_previewHeight = previewHeight;
    m_window = window;
    m_frame = std::make_shared<Frame>();
    m_frame->window = window;
    return Start(index);
}

bool CGlimmetCamera::ChangeDevice(int index)
{
    if (!m_cameras.At(index))
        return false;
    if (!m_window)
        return true; // nothing opened yet: the next open takes the new camera
    if (index == m_index && m_pipeline)
        return true;
    HWND window = m_window;
    return Open(window, index, m_captureWidth, m_captureHeight, m_previewWidth, m_previewHeight);
}

void CGlimmetCamera::Close()
{
    if (m_frame) {
        // The lock ends with this block, before the pipeline stops. Stopping waits for the
        // streaming thread, which may itself be waiting for this mutex in OnSample.
        std::lock_guard lock(m_frame->mutex);
        m_frame->window = nullptr;
    }
    if (m_pipeline) {
        // From this thread, never from the streaming one: stopping there deadlocks.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    if (m_balance) {
        gst_object_unref(m_balance);
        m_balance = nullptr;
    }
    // Released only after the stop, because OnSample reads this very member through the address
    // given to the signal.
    m_frame.reset();
    m_window = nullptr;
    m_index = -1;
}

void CGlimmetCamera::SetBalance(double brightness, double contrast)
{
    m_brightness = brightness;
    m_contrast = contrast;
    // Without a pipeline the values just wait in the members until Start applies them.
    if (m_balance)
        g_object_set(m_balance, "brightness", brightness, "contrast", contrast, nullptr);
}
