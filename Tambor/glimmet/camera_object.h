// One camera object of the library: the camera list taken at creation and,
// once opened, a capture pipeline whose frames end up in a window. Frames
// arrive on GStreamer's streaming thread; they are copied there and drawn
// on the UI thread only.
#pragma once

#include "camera_list.h"
#include "wintypes.h"

#include <gst/gst.h>

#include <memory>
#include <mutex>
#include <vector>

class CGlimmetCamera {
public:
    CGlimmetCamera() = default;
    ~CGlimmetCamera();
    CGlimmetCamera(const CGlimmetCamera&) = delete;
    CGlimmetCamera& operator=(const CGlimmetCamera&) = delete;

    const CCameraList& Cameras() const { return m_cameras; }

    // Opens the camera and shows its picture in the window; false when the
    // pipeline does not start. An index past the list opens the first
    // camera, as a system's default camera would be.
    bool Open(HWND window, int index, int captureWidth, int captureHeight, int previewWidth, int previewHeight);
    // Switches an open (or not yet opened) object to another listed camera.
    bool ChangeDevice(int index);
    void Close();

    // The picture controls, each -1..1 (brightness) or 0..2 (contrast).
    double Brightness() const { return m_brightness; }
    double Contrast() const { return m_contrast; }
    void SetBalance(double brightness, double contrast);

private:
    struct Frame; // what the streaming thread hands the UI thread
    static GstFlowReturn OnSample(GstElement* sink, gpointer self);
    bool Start(int index);

    CCameraList m_cameras;
    GstElement* m_pipeline = nullptr;
    GstElement* m_balance = nullptr;
    std::shared_ptr<Frame> m_frame;
    HWND m_window = nullptr;
    int m_index = -1;
    int m_captureWidth = 320, m_captureHeight = 240, m_previewWidth = 176, m_previewHeight = 144;
    double m_brightness = 0;
    double m_contrast = 1;
};
