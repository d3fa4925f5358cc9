/*
 * Binds the shared line functions to the output mixer and its speaker destination. Open must
 * succeed before the volume and mute calls can reach a device; without a mixer they report
 * failure.
 */
#include "playback_mixer.h"

#include "mixer_lines.h"
#include "mixer_name.h"

namespace {

constexpr DWORD kSpeakers = MixerComponent::kSpeakers;

} // namespace

bool CPlaybackMixer::Open()
{
    // The name is read only once the output is open, and a mixer whose name cannot be read counts
    // as not opened.
    return m_controls.OpenOutput() && GetMixerName(m_controls.GetPlaybackMixer(), m_name);
}

int CPlaybackMixer::GetVolume(DWORD lineType, LONG& left, LONG& right)
{
    return ReadSideVolume(m_controls.GetPlaybackMixer(), kSpeakers, lineType, left, right, m_minimum, m_maximum);
}

bool CPlaybackMixer::SetVolume(DWORD lineType, LONG left, LONG right)
{
    IMixerDevice* mixer = m_controls.GetPlaybackMixer();
    return mixer && SetLineVolume(*mixer, kSpeakers, lineType, left, right, VolumeWrite::Blind);
}

bool CPlaybackMixer::GetMute(DWORD lineType, LONG& value)
{
    IMixerDevice* mixer = m_controls.GetPlaybackMixer();
    return mixer && GetLineValue(*mixer, kSpeakers, lineType, MixerControlType::kMute, value);
}
