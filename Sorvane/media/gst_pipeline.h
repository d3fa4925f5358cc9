// A GStreamer pipeline built from a description, owned and stopped from
// the application's threads (stopping from a streaming thread deadlocks).
#pragma once

#include <gst/gst.h>

#include <string>

namespace sorvane {

// Once per process and never undone: a second deinit aborts.
bool StartGStreamer();

class CPipeline {
public:
    CPipeline() = default;
    ~CPipeline() { Stop(); }
    CPipeline(const CPipeline&) = delete;
    CPipeline& operator=(const CPipeline&) = delete;

    // Builds `description` (with `head` linked before it when given, the
    // element then owned by the pipeline) and plays it; false, with nothing
    // left running, when it fails to start. With `waitForDevices` a device
    // that cannot open fails here, within a few seconds, rather than later.
    bool Start(const std::string& description, GstElement* head = nullptr, bool waitForDevices = true);
    void Stop();
    bool Running() const { return m_pipeline != nullptr; }
    // An element by name, with a reference the caller drops; null if absent.
    GstElement* Element(const char* name) const;

private:
    GstElement* m_pipeline = nullptr;
};

} // namespace sorvane
