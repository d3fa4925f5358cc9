// The seven exports over a table of camera objects: an object is its
// table number (from 1), so it fits the 32-bit values callers keep.
#include "glimmet.h"

#include "adjust_dialog.h"
#include "camera_object.h"
#include "window_handles.h"
#include "winuser.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Guards the table and the next number. It is held for a lookup, an insert or an erase, not while
// a camera opens or stops, so a slow device does not hold up calls for other objects.
std::mutex g_tableMutex;
std::map<int32_t, std::unique_ptr<CGlimmetCamera>> g_objects;
// Numbers are not given back on close, so one kept after GM_Close finds nothing instead of a newer
// camera.
int32_t g_nextObject = 1;

CGlimmetCamera* Find(int32_t object)
{
    std::lock_guard lock(g_tableMutex);
    const auto found = g_objects.find(object);
    return found == g_objects.end() ? nullptr : found->second.get();
}

// The static keeps the first result for the whole process: a failed start is not tried again.
bool StartGStreamer()
{
    // Once per process, never undone: a second gst_deinit aborts.
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    return started;
}

} // namespace

extern "C" {

// GStreamer is started before the camera is built. 0 can mean failure because table numbers begin
// at 1.
__attribute__((visibility("default"))) int32_t GM_CreateObject()
{
    if (!StartGStreamer())
        return 0;
    auto camera = std::make_unique<CGlimmetCamera>();
    std::lock_guard lock(g_tableMutex);
    const int32_t number = g_nextObject++;
    g_objects[number] = std::move(camera);
    return number;
}

__attribute__((visibility("default"))) int32_t GM_GetDeviceCount(int32_t object)
{
    CGlimmetCamera* camera = Find(object);
    return camera ? camera->Cameras().Count() : 0;
}

__attribute__((visibility("default"))) int32_t GM_GetDeviceName(int32_t object, int32_t index, char* buffer,
                                                                int32_t size)
{
    CGlimmetCamera* camera = Find(object);
    const CameraEntry* entry = camera ? camera->Cameras().At(index) : nullptr;
    if (!entry || !buffer || size <= 0)
        return 0;
    // Cut on a character boundary, so a long name stays valid UTF-8.
    size_t length = std::min(entry->name.size(), static_cast<size_t>(size - 1));
    // Steps back while the first byte left out is a continuation byte. "Caméra" is 7 bytes; with
    // size 5 the cut starts at 4, inside the two-byte "é", and moves to 3, giving "Cam" and its
    // terminator. A name that fits skips the loop.
    while (length > 0 && length < entry->name.size() && (uint8_t(entry->name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, entry->name.data(), length);
    buffer[length] = '\0';
    return 1;
}

__attribute__((visibility("default"))) int32_t GM_Init(int32_t object, int32_t window, int32_t index,
                                                       int32_t captureWidth, int32_t captureHeight,
                                                       int32_t previewWidth, int32_t previewHeight)
{
    CGlimmetCamera* camera = Find(object);
    HWND target = WindowHandleFromNumber(window);
    if (!camera || !IsWindow(target))
        return 0;
    return camera->Open(target, index, captureWidth, captureHeight, previewWidth, previewHeight) ? 1 : 0;
}

__attribute__((visibility("default"))) int32_t GM_ChangeDevice(int32_t object, int32_t index)
{
    CGlimmetCamera* camera = Find(object);
    return camera && camera->ChangeDevice(index) ? 1 : 0;
}

__attribute__((visibility("default"))) int32_t GM_Adjustment(int32_t object)
{
    CGlimmetCamera* camera = Find(object);
    if (!camera)
        return 0;
    // DoModal returns when the dialog closes, so 1 says that the object existed, not which button
    // was pressed.
    CGlimmetAdjustDlg dialog(*camera, CWnd::FromHandle(GetActiveWindow()));
    dialog.DoModal();
    return 1;
}

__attribute__((visibility("default"))) int32_t GM_Close(int32_t object)
{
    std::unique_ptr<CGlimmetCamera> camera;
    {
        std::lock_guard lock(g_tableMutex);
        const auto found = g_objects.find(object);
        if (found == g_objects.end())
            return 0;
        // Ownership leaves the table under the lock, so of two closes of one number only the first
        // gets the camera and the second returns 0.
        camera = std::move(found->second);
        g_objects.erase(found);
    }
    camera.reset(); // stops the pipeline outside the lock
    return 1;
}
}
