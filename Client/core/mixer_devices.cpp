/*
 * Keeps the process-wide pointer to the installed mixer device set, with an empty set standing in
 * while it is null. The pointer is not owned, so an installed set must outlive its users.
 */
#include "mixer_devices.h"

#include <atomic>

namespace {

class CNoMixerDevices : public IMixerDeviceSet {
public:
    int GetDeviceCount() override { return 0; }
    std::unique_ptr<IMixerDevice> OpenDevice(int) override { return nullptr; }
    std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide) override { return nullptr; }
};

CNoMixerDevices g_noDevices;
std::atomic<IMixerDeviceSet*> g_devices{nullptr};

} // namespace

IMixerDeviceSet& GetSystemMixerDevices()
{
    IMixerDeviceSet* devices = g_devices.load();
    return devices ? *devices : g_noDevices;
}

void SetSystemMixerDevices(IMixerDeviceSet* devices)
{
    g_devices.store(devices);
}
