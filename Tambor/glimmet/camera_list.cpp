/*
 * Reads the cameras once, on construction, and makes a source element for a given index. Cameras
 * plugged in later are not seen by the same object. The list is never empty, so index 0 exists
 * even without a camera.
 */
#include "camera_list.h"

CCameraList::CCameraList()
{
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* item = devices; item; item = item->next) {
        GstDevice* device = GST_DEVICE(item->data);
        gchar* name = gst_device_get_display_name(device);
        // The extra reference keeps the device alive when the list is freed below; the destructor
        // gives it back.
        m_entries.push_back({name ? name : "", GST_DEVICE(gst_object_ref(device))});
        g_free(name);
    }
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    if (m_entries.empty())
        m_entries.push_back({"Test Camera", nullptr});
}

CCameraList::~CCameraList()
{
    for (CameraEntry& entry : m_entries)
        if (entry.device)
            gst_object_unref(entry.device);
}

const CameraEntry* CCameraList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

GstElement* CCameraList::MakeSource(int index) const
{
    const CameraEntry* entry = At(index);
    if (!entry)
        return nullptr;
    if (entry->device)
        return gst_device_create_element(entry->device, nullptr);
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    if (source) {
        gst_util_set_object_arg(G_OBJECT(source), "pattern", "ball");
        // Live mode makes the test picture arrive at clock pace, as from a real camera.
        g_object_set(source, "is-live", TRUE, nullptr);
    }
    return source;
}
