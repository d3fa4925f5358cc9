// The entry of the mixers' library (see alsa_mixer_module.h).
#include "alsa_mixer_devices.h"

extern "C" IMixerDeviceSet* OstrelAlsaMixerDevices()
{
    static CAlsaMixerDevices devices;
    return &devices;
}
