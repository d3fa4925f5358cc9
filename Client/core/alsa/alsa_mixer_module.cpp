/*
 * Passes each device set call to the object exported by the mixer library, loading the library at
 * the first call. Without that object the count is 0 and both opens give null.
 */
#include "alsa_mixer_module.h"

#include "module_entry.h"

IMixerDeviceSet* CAlsaMixerModule::Devices()
{
    // Runs once even if several threads arrive together. A failed load also counts as done, so it
    // is not tried again.
    std::call_once(m_loaded, [this] {
        using Entry = IMixerDeviceSet* (*)();
        if (auto entry = reinterpret_cast<Entry>(
                LoadModuleEntry("libclient_alsa_mixers.so", "OstrelAlsaMixerDevices", "the sound mixers")))
            m_devices = entry();
    });
    return m_devices;
}

int CAlsaMixerModule::GetDeviceCount()
{
    IMixerDeviceSet* devices = Devices();
    return devices ? devices->GetDeviceCount() : 0;
}

std::unique_ptr<IMixerDevice> CAlsaMixerModule::OpenDevice(int number)
{
    IMixerDeviceSet* devices = Devices();
    return devices ? devices->OpenDevice(number) : nullptr;
}

std::unique_ptr<IMixerDevice> CAlsaMixerModule::OpenPreferredDevice(MixerSide side)
{
    IMixerDeviceSet* devices = Devices();
    return devices ? devices->OpenPreferredDevice(side) : nullptr;
}
