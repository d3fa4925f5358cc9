// The ALSA mixers as the client reaches them: from a library of their own,
// loaded with the first use, so that the client starts without binding the
// sound library (nothing reads a mixer before the first window is up). With
// the library missing there are no devices.
#pragma once

#include "mixer_devices.h"

#include <mutex>

class CAlsaMixerModule : public IMixerDeviceSet {
public:
    int GetDeviceCount() override;
    std::unique_ptr<IMixerDevice> OpenDevice(int number) override;
    std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide side) override;

private:
    IMixerDeviceSet* Devices();

    std::once_flag m_loaded;
    IMixerDeviceSet* m_devices = nullptr;
};
