/*
 * Finds the switches of the preferred playback and recording mixers and sets them for three mixing
 * modes. Opening a side walks its lines once and remembers the controls found; the modes then work
 * from these and do not search again. Recording is steered by a selector, which picks one source,
 * or, where there is none, by separate mute switches. Closing a side forgets its device and
 * controls together.
 */
#include "mixer_controls.h"

#include "mixer_lines.h"

namespace {

// Tells a mix input from other analog inputs by its name. The match is case-sensitive and accepts
// the word anywhere, so "Stereo Mix" matches and "Line" does not.
bool NamesTheMix(const std::string& name)
{
    for (const char* word : {"Stereo", "立体声", "Mixer"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

} // namespace

CMixerControls::~CMixerControls()
{
    CloseOutput();
    CloseInput();
}

BOOL CMixerControls::OpenOutput()
{
    // Closing first matters because collecting only fills in what it finds: without it, analog
    // mutes of the previous device would stay in the list and the wave-out search would count as
    // done.
    CloseOutput();
    m_playback = m_devices.OpenPreferredDevice(MixerSide::Playback);
    if (!m_playback)
        return FALSE;
    MixerLineInfo speakers;
    if (!m_playback->GetDestination(MixerComponent::kSpeakers, speakers)) {
        CloseOutput();
        return FALSE;
    }
    CollectPlaybackControls(speakers);
    return TRUE;
}

BOOL CMixerControls::OpenInput()
{
    CloseInput();
    m_recording = m_devices.OpenPreferredDevice(MixerSide::Recording);
    if (!m_recording)
        return FALSE;
    MixerLineInfo waveIn;
    if (!m_recording->GetDestination(MixerComponent::kWaveIn, waveIn)) {
        CloseInput();
        return FALSE;
    }
    // A selector whose items cannot be read fails the open but leaves the
    // side open until it is closed.
    return CollectRecordingControls(waveIn) ? TRUE : FALSE;
}

void CMixerControls::CloseOutput()
{
    m_playback.reset();
    m_waveOutMute.reset();
    m_waveOutVolumeFound = false;
    m_playbackMicMute.reset();
    m_analogMutes.clear();
}

void CMixerControls::CloseInput()
{
    m_recording.reset();
    m_selector.reset();
    m_selectorChannels = 0;
    m_microphoneItem.reset();
    m_mixItem.reset();
    m_recordingMicMute.reset();
    m_mixMute.reset();
}

CMixerControls::Control CMixerControls::MuteOf(IMixerDevice& mixer, const MixerLineInfo& line)
{
    MixerControlInfo mute;
    if (FindLineControl(mixer, line, MixerControlType::kMute, mute))
        return mute;
    return std::nullopt;
}

void CMixerControls::CollectPlaybackControls(const MixerLineInfo& speakers)
{
    IMixerDevice& mixer = *m_playback;
    for (DWORD index = 0; index < speakers.sources; ++index) {
        MixerLineInfo source;
        if (!mixer.GetSource(speakers, index, source))
            continue;
        switch (source.componentType) {
        case MixerComponent::kMicrophone:
            m_playbackMicMute = MuteOf(mixer, source);
            break;
        case MixerComponent::kAnalog:
            // Only analog lines with at least three controls and a mute are collected. They stand
            // in for the microphone switch when no playback microphone mute is found.
            if (source.controls > 2)
                if (Control mute = MuteOf(mixer, source))
                    m_analogMutes.push_back(*mute);
            break;
        case MixerComponent::kWaveOut:
            // The first wave-out line with a volume control settles the wave-out mute; later ones
            // are passed over. Until a volume is found, each further wave-out line replaces the
            // mute, even with an empty one.
            if (source.controls >= 1 && !m_waveOutVolumeFound) {
                MixerControlInfo volume;
                m_waveOutVolumeFound = FindLineControl(mixer, source, MixerControlType::kVolume, volume);
                m_waveOutMute = MuteOf(mixer, source);
            }
            break;
        }
    }
}

bool CMixerControls::FindSelectorItems(const MixerLineInfo& waveIn)
{
    MixerControlInfo selector;
    // Having no selector is not an error: the modes then use the mute switches collected from the
    // source lines.
    if (!FindLineControl(*m_recording, waveIn, MixerControlType::kMux, selector))
        return true;
    m_selector = selector;
    m_selectorChannels = waveIn.channels;
    std::vector<MixerListItem> items;
    if (!m_recording->GetListItems(selector, ListChannels(waveIn, selector), items))
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        switch (items[i].componentType) {
        case MixerComponent::kMicrophone:
            m_microphoneItem = i;
            break;
        case MixerComponent::kWaveOut:
            m_mixItem = i;
            break;
        case MixerComponent::kAnalog:
            // An analog item serves as the mix if nothing better is known, and one named like a
            // mix replaces an earlier choice. For the items microphone, "Line", "Stereo Mix" the
            // mix index goes from 1 to 2; a "Line" after that would leave it at 2.
            if (!m_mixItem || NamesTheMix(items[i].name))
                m_mixItem = i;
            break;
        }
    }
    return true;
}

bool CMixerControls::CollectRecordingControls(const MixerLineInfo& waveIn)
{
    if (!FindSelectorItems(waveIn))
        return false;
    IMixerDevice& mixer = *m_recording;
    for (DWORD index = 0; index < waveIn.sources; ++index) {
        MixerLineInfo source;
        if (!mixer.GetSource(waveIn, index, source))
            continue;
        switch (source.componentType) {
        case MixerComponent::kMicrophone:
            m_recordingMicMute = MuteOf(mixer, source);
            break;
        case MixerComponent::kAnalog:
            // An analog line aimed at wave-out is a fallback, and the first with a mute is kept. A
            // wave-out line with a mute replaces it below, so the result does not depend on which
            // of the two kinds is listed first.
            if (source.targetType == MixerTarget::kWaveOut && !m_mixMute)
                m_mixMute = MuteOf(mixer, source);
            break;
        case MixerComponent::kWaveOut:
            if (Control mute = MuteOf(mixer, source))
                m_mixMute = mute;
            break;
        }
    }
    return true;
}

bool CMixerControls::SetSwitch(IMixerDevice* mixer, const Control& control, bool on)
{
    if (!mixer || !control)
        return false;
    // The value read is not used; the read only decides whether the write is tried.
    std::vector<LONG> values;
    if (!mixer->GetValues(*control, 1, values))
        return false;
    return mixer->SetValues(*control, 1, {on ? 0 : 1});
}

void CMixerControls::SetAnalogMutes(bool on)
{
    for (const MixerControlInfo& mute : m_analogMutes)
        SetSwitch(m_playback.get(), mute, on);
}

// Moves the selector to the microphone for kMicrophoneItem and to the mix for any other value.
void CMixerControls::SelectRecordSource(int which)
{
    if (!m_recording || !m_selector)
        return;
    std::vector<LONG> values;
    // A uniform control has one set of values for all channels; an unknown channel count of 0 is
    // taken as 1.
    const DWORD channels = m_selector->uniform ? 1 : (m_selectorChannels > 0 ? m_selectorChannels : 1);
    if (!m_recording->GetValues(*m_selector, channels, values))
        return;
    const std::optional<size_t>& wanted = which == kMicrophoneItem ? m_microphoneItem : m_mixItem;
    // Clearing the rest keeps one source chosen: {1, 0, 0} with the mix at 2 becomes {0, 0, 1}. If
    // the item was not found or lies past the values, the values just read are written back
    // unchanged.
    if (wanted && *wanted < values.size()) {
        std::fill(values.begin(), values.end(), 0);
        values[*wanted] = 1;
    }
    m_recording->SetValues(*m_selector, channels, values);
}

// Recording takes the mix where there is one and falls back to the microphone. On the playback
// side both the microphone and wave-out are let through.
void CMixerControls::ApplySingMode()
{
    IMixerDevice* recording = m_recording.get();
    if (m_selector)
        SelectRecordSource(m_mixItem ? kMixItem : kMicrophoneItem);
    else if (m_mixMute)
        SetSwitch(recording, m_mixMute, true);
    else
        SetSwitch(recording, m_recordingMicMute, true);

    if (m_playbackMicMute)
        SetSwitch(m_playback.get(), m_playbackMicMute, true);
    else
        SetAnalogMutes(true);
    SetSwitch(m_playback.get(), m_waveOutMute, true);
}

// Prefers the microphone for recording and shuts the mix switch when there is no selector. The
// wave-out mute is not touched, so playback keeps the state the previous mode left.
void CMixerControls::ApplyTalkMode()
{
    IMixerDevice* recording = m_recording.get();
    if (m_selector) {
        SelectRecordSource(m_microphoneItem ? kMicrophoneItem : kMixItem);
    } else {
        SetSwitch(recording, m_mixMute, false);
        SetSwitch(recording, m_recordingMicMute, true);
    }

    if (m_playbackMicMute)
        SetSwitch(m_playback.get(), m_playbackMicMute, true);
    else
        SetAnalogMutes(true);
}

void CMixerControls::ApplyMusicMode()
{
    IMixerDevice* recording = m_recording.get();
    if (m_selector) {
        // There is no fallback to the microphone here, since that would record the voice; without
        // a mix item the selector stays as it is.
        if (m_mixItem)
            SelectRecordSource(kMixItem);
    } else {
        SetSwitch(recording, m_mixMute, true);
        SetSwitch(recording, m_recordingMicMute, false);
    }

    SetSwitch(m_playback.get(), m_waveOutMute, true);
    if (m_playbackMicMute)
        SetSwitch(m_playback.get(), m_playbackMicMute, false);
    else
        SetAnalogMutes(false);
}
