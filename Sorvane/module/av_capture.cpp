/*
 * Finds the cameras or microphones of the machine and sends the given window one message per
 * device. The names are stored in a member before the first message goes out, since the messages
 * carry bare pointers into them. A later call for the same kind replaces the list and so ends the
 * life of the earlier pointers.
 */
#include "av_capture.h"

#include "camera_list.h"
#include "gst_pipeline.h"
#include "textconv.h"
#include "winuser.h"

#include <gst/gst.h>

namespace {

std::vector<std::u16string> MicrophoneNames()
{
    std::vector<std::u16string> names;
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    // The monitor is never started, so this call probes the devices itself.
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* item = devices; item; item = item->next) {
        gchar* name = gst_device_get_display_name(GST_DEVICE(item->data));
        names.push_back(Utf8ToWide(name ? name : ""));
        g_free(name);
    }
    // The list and a reference to each device belong to the caller.
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    return names;
}

std::vector<std::u16string> CameraNames()
{
    std::vector<std::u16string> names;
    CCameraList cameras;
    for (int i = 0; i < cameras.Count(); ++i)
        names.push_back(Utf8ToWide(cameras.At(i)->name));
    return names;
}

} // namespace

void CAvCapture::ShowPreview(HWND window, int flag)
{
    if (!IsWindow(window) || (flag != 0 && flag != 1) || !sorvane::StartGStreamer())
        return;
    // Flag 0 selects cameras and 1 microphones; other values were turned away above.
    std::vector<std::u16string>& names = flag == 0 ? m_cameras : m_microphones;
    names = flag == 0 ? CameraNames() : MicrophoneNames();
    const UINT message = flag == 0 ? WM_VIDEO_PREVIEW : WM_VIDEO_PREVIEW_END;
    for (size_t i = 0; i < names.size(); ++i)
        SendMessageW(window, message, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(names[i].c_str()));
}
