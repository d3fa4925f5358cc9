/*
 * Turns a textual description into a playing GStreamer pipeline and takes it down again. Each
 * start first drops the previous pipeline, and failure paths release what was built so far, so the
 * pointer kept is null again after a failed start. A floating head element is consumed whether or
 * not the start succeeds.
 */
#include "gst_pipeline.h"

namespace sorvane {

bool StartGStreamer()
{
    // The static initialiser runs once even when several threads arrive together; later calls get
    // the first result.
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    return started;
}

bool CPipeline::Start(const std::string& description, GstElement* head, bool waitForDevices)
{
    Stop();
    if (!StartGStreamer()) {
        // Sinking the floating reference first makes the unref free the element.
        if (head)
            gst_object_unref(gst_object_ref_sink(head));
        return false;
    }
    GError* error = nullptr;
    GstElement* pipeline = nullptr;
    if (head) {
        // TRUE turns unlinked pads into ghost pads, so head can link to the bin as to one element.
        GstElement* tail = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
        if (!tail) {
            g_clear_error(&error);
            gst_object_unref(gst_object_ref_sink(head));
            return false;
        }
        pipeline = gst_pipeline_new(nullptr);
        gst_bin_add_many(GST_BIN(pipeline), head, tail, nullptr);
        if (!gst_element_link(head, tail)) {
            gst_object_unref(pipeline);
            return false;
        }
    } else {
        pipeline = gst_parse_launch(description.c_str(), &error);
        // A parse error can come with a partly built pipeline; both are dropped.
        if (error) {
            g_clear_error(&error);
            if (pipeline)
                gst_object_unref(pipeline);
            return false;
        }
    }
    m_pipeline = pipeline;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        Stop();
        return false;
    }
    GstState state;
    if (waitForDevices && gst_element_get_state(pipeline, &state, nullptr, 5 * GST_SECOND) == GST_STATE_CHANGE_FAILURE) {
        Stop();
        return false;
    }
    return true;
}

void CPipeline::Stop()
{
    if (!m_pipeline)
        return;
    // An element must be in the NULL state before its last reference goes.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
}

GstElement* CPipeline::Element(const char* name) const
{
    return m_pipeline ? gst_bin_get_by_name(GST_BIN(m_pipeline), name) : nullptr;
}

} // namespace sorvane
