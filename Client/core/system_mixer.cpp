/*
 * Finds a volume or mute control by line type on the mixer devices and reads or writes it. An
 * operation maps the number to a MixerLine, then opens the devices in number order, passing over
 * those that do not open or lack the control. Volumes are converted between the caller's 0 to
 * m_scale and the device's own 0 to maximum. The readers let a later device overwrite an earlier
 * answer, while the mute writer ends at its first match.
 */
#include "system_mixer.h"

#include <algorithm>

MixerLine CSystemMixer::LineOf(int lineType)
{
    switch (lineType) {
    case 1: return MixerLine::WaveOut;
    case 2: return MixerLine::Synthesizer;
    case 3: return MixerLine::RecordingMicrophone;
    case 4: return MixerLine::Microphone;
    case 5: return MixerLine::RecordingAnalog;
    default: return MixerLine::Speakers;
    }
}

// A control whose maximum is 0 has no range to scale and is skipped.

int CSystemMixer::GetVolume(int lineType)
{
    const MixerLine line = LineOf(lineType);
    int volume = 0;
    for (int number = 0; number < m_devices.GetDeviceCount(); ++number) {
        std::unique_ptr<IMixerDevice> device = m_devices.OpenDevice(number);
        DWORD maximum = 0;
        DWORD value = 0;
        if (!device || !device->FindControl(line, MixerControl::Volume, maximum) || maximum == 0 ||
            !device->ReadControl(line, MixerControl::Volume, value))
            continue;
        // The value is capped at the maximum so the result cannot pass m_scale, and the product is
        // taken in 64 bits: 32768 of 65535 gives 50.
        volume = static_cast<int>(std::min<unsigned long long>(value, maximum) * m_scale / maximum);
    }
    return volume;
}

BOOL CSystemMixer::SetVolume(int lineType, int volume)
{
    const MixerLine line = LineOf(lineType);
    const long long level = std::clamp(volume, 0, m_scale);
    BOOL set = FALSE;
    for (int number = 0; number < m_devices.GetDeviceCount(); ++number) {
        std::unique_ptr<IMixerDevice> device = m_devices.OpenDevice(number);
        DWORD maximum = 0;
        if (!device || !device->FindControl(line, MixerControl::Volume, maximum) || maximum == 0)
            continue;
        // Level 50 on a maximum of 65535 writes 32767, the fraction dropped.
        if (device->WriteControl(line, MixerControl::Volume, static_cast<DWORD>(level * maximum / m_scale)))
            set = TRUE;
    }
    return set;
}

int CSystemMixer::GetMute(int lineType)
{
    const MixerLine line = LineOf(lineType);
    int mute = -1;
    for (int number = 0; number < m_devices.GetDeviceCount(); ++number) {
        std::unique_ptr<IMixerDevice> device = m_devices.OpenDevice(number);
        DWORD maximum = 0;
        DWORD value = 0;
        if (device && device->FindControl(line, MixerControl::Mute, maximum) &&
            device->ReadControl(line, MixerControl::Mute, value))
            mute = value != 0 ? 1 : 0;
    }
    return mute;
}

BOOL CSystemMixer::SetMute(int lineType, int mute)
{
    const MixerLine line = LineOf(lineType);
    for (int number = 0; number < m_devices.GetDeviceCount(); ++number) {
        std::unique_ptr<IMixerDevice> device = m_devices.OpenDevice(number);
        DWORD maximum = 0;
        // The first match decides the result even when its write fails; later devices are not
        // tried.
        if (device && device->FindControl(line, MixerControl::Mute, maximum))
            return device->WriteControl(line, MixerControl::Mute, mute != 0 ? 1 : 0) ? TRUE : FALSE;
    }
    return FALSE;
}
