/*
 * Binds the shared line functions to the input mixer and its wave-in destination, and works out
 * what is being recorded. Calls made without a mixer fail instead of reaching a device. The
 * recording mode comes from the selector first and from the lines' mutes when that gives no known
 * source.
 */
#include "record_mixer.h"

#include "mixer_lines.h"
#include "mixer_name.h"

namespace {

constexpr DWORD kWaveIn = MixerComponent::kWaveIn;

} // namespace

bool CRecordMixer::Open()
{
    return m_controls.OpenInput() && GetMixerName(m_controls.GetRecordingMixer(), m_name);
}

int CRecordMixer::GetVolume(DWORD lineType, LONG& left, LONG& right)
{
    return ReadSideVolume(m_controls.GetRecordingMixer(), kWaveIn, lineType, left, right, m_minimum, m_maximum);
}

bool CRecordMixer::SetVolume(DWORD lineType, LONG left, LONG right)
{
    IMixerDevice* mixer = m_controls.GetRecordingMixer();
    // Reads before writing, so this can fail where a blind write would not.
    return mixer && SetLineVolume(*mixer, kWaveIn, lineType, left, right, VolumeWrite::KeepOtherChannels);
}

bool CRecordMixer::GetBoost(LONG& value)
{
    IMixerDevice* mixer = m_controls.GetRecordingMixer();
    return mixer && GetLineValue(*mixer, kWaveIn, MixerComponent::kMicrophone, MixerControlType::kOnOff, value);
}

bool CRecordMixer::SetBoost(LONG value)
{
    IMixerDevice* mixer = m_controls.GetRecordingMixer();
    return mixer && SetLineValue(*mixer, kWaveIn, MixerComponent::kMicrophone, MixerControlType::kOnOff, value);
}

bool CRecordMixer::IsMuteOpen(DWORD lineType)
{
    // Needs an open mixer, which GetRecordMode has checked. A mute that cannot be read counts as
    // closed.
    LONG mute = 1;
    return GetLineValue(*m_controls.GetRecordingMixer(), kWaveIn, lineType, MixerControlType::kMute, mute) &&
           mute == 0;
}

int CRecordMixer::GetRecordMode()
{
    IMixerDevice* mixer = m_controls.GetRecordingMixer();
    if (!mixer)
        return -1;
    // Any other chosen source, like -1, leaves the switch and is decided by the mutes below.
    switch (GetSelectedRecordSource(*mixer)) {
    case MixerComponent::kMicrophone: return 2;
    case MixerComponent::kWaveOut:
    case MixerComponent::kAnalog: return 1;
    }
    // Without a selector: the line whose sound passes.
    LONG mixMute = 1;
    // The wave-out mute is asked for only when the analog one cannot be read; an analog line that
    // is muted goes straight on to the microphone.
    if (GetLineValue(*mixer, kWaveIn, MixerComponent::kAnalog, MixerControlType::kMute, mixMute) ||
        GetLineValue(*mixer, kWaveIn, MixerComponent::kWaveOut, MixerControlType::kMute, mixMute)) {
        if (mixMute == 0)
            return 1;
    }
    return IsMuteOpen(MixerComponent::kMicrophone) ? 2 : -1;
}
