/*
 * Answers from an injected probe or, when none is set, from the presence of a settings folder. The
 * mutex guards the probe, so it can be replaced while another thread asks.
 */
#include "virtual_camera.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

std::mutex g_mutex;
std::function<bool()> g_probe;

bool IsFolder(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool KeyExists()
{
    constexpr const char* kKey = "/Software/FerrowVirtualCamera";
    std::string user;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        user = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        user = std::string(home) + "/.config";
    return (!user.empty() && IsFolder(user + kKey)) || IsFolder(std::string("/etc/xdg") + kKey);
}

} // namespace

bool IsVirtualCameraInstalled()
{
    std::function<bool()> probe;
    {
        // The probe is copied here and called after the lock is released, so one that itself calls
        // SetVirtualCameraProbe cannot deadlock.
        std::lock_guard lock(g_mutex);
        probe = g_probe;
    }
    return probe ? probe() : KeyExists();
}

void SetVirtualCameraProbe(std::function<bool()> probe)
{
    std::lock_guard lock(g_mutex);
    g_probe = std::move(probe);
}
