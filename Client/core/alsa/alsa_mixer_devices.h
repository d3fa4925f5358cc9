// The sound mixers through ALSA's simple mixer interface, as the mixer
// helper's device set: the sound server's alone when ALSA's "default" goes
// to one, else one device per card, in card order.
#pragma once

#include "mixer_devices.h"

class CAlsaMixerDevices : public IMixerDeviceSet {
public:
    int GetDeviceCount() override;
    std::unique_ptr<IMixerDevice> OpenDevice(int number) override;
    std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide side) override;
};
