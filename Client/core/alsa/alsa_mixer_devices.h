// The sound cards' mixers through ALSA's simple mixer interface, as the
// mixer helper's device set: one device per card, in card order.
#pragma once

#include "mixer_devices.h"

class CAlsaMixerDevices : public IMixerDeviceSet {
public:
    int GetDeviceCount() override;
    std::unique_ptr<IMixerDevice> OpenDevice(int number) override;
    std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide side) override;
};
