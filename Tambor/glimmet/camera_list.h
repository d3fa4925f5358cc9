// The cameras GStreamer's device monitor sees ("Video/Source"); without
// any, one test camera drawing a moving ball.
#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

struct CameraEntry {
    std::string name; // UTF-8
    GstDevice* device = nullptr; // owned; null for the test camera
};

class CCameraList {
public:
    CCameraList();
    ~CCameraList();
    CCameraList(const CCameraList&) = delete;
    CCameraList& operator=(const CCameraList&) = delete;

    int Count() const { return static_cast<int>(m_entries.size()); }
    const CameraEntry* At(int index) const;
    // A new source element for the camera, or null.
    GstElement* MakeSource(int index) const;

private:
    std::vector<CameraEntry> m_entries;
};
