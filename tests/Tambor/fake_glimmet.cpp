// A camera library for the window tests: its cameras and failures come from
// the environment, and it counts the objects it made.
//   FAKE_GLIMMET_CAMERAS  names separated by "|" (default "Fake Camera")
//   FAKE_GLIMMET_FAIL     "create", "init" or "change"
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts successful creations and also supplies the object numbers. GM_Close does not lower it.
std::atomic<int> g_made{0};

std::vector<std::string> Cameras()
{
    // The environment is read again on each call, so a test can change the cameras while the
    // library stays loaded.
    const char* list = std::getenv("FAKE_GLIMMET_CAMERAS");
    std::string rest = list ? list : "Fake Camera";
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t bar = rest.find('|', start);
        // Empty parts are kept: "A||B" gives three names, the middle one empty. A variable set to
        // an empty string gives one camera without a name, not zero cameras.
        names.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return names;
        start = bar + 1;
    }
}

bool Fails(const char* what)
{
    const char* fail = std::getenv("FAKE_GLIMMET_FAIL");
    return fail && std::strcmp(fail, what) == 0;
}

} // namespace

extern "C" {
int32_t GM_CreateObject()
{
    if (Fails("create"))
        return 0;
    // The numbers start at 1 because 0 is the answer for a failed creation.
    return ++g_made;
}
int32_t GM_GetDeviceCount(int32_t)
{
    return static_cast<int32_t>(Cameras().size());
}
int32_t GM_GetDeviceName(int32_t, int32_t index, char* buffer, int32_t size)
{
    const std::vector<std::string> names = Cameras();
    if (index < 0 || index >= static_cast<int32_t>(names.size()) || size <= 0)
        return 0;
    // strncpy adds no terminator when the name fills the space, so the last byte is set by hand.
    // With size 4, "Fake" arrives as "Fak".
    std::strncpy(buffer, names[static_cast<size_t>(index)].c_str(), static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return 1;
}
int32_t GM_Init(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return Fails("init") ? 0 : 1;
}
int32_t GM_ChangeDevice(int32_t, int32_t index)
{
    return !Fails("change") && index >= 0 && index < static_cast<int32_t>(Cameras().size());
}
int32_t GM_Adjustment(int32_t)
{
    return 1;
}
int32_t GM_Close(int32_t)
{
    return 1;
}
int FakeGlimmetObjectsMade()
{
    return g_made;
}
}
