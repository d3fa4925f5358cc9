/*
 * Joins the recording and playback mixers behind the dialog's control ids. Open reads both sides
 * once into the slider map, the boost flag and the selected radio; later changes are written to
 * the mixers and mirrored in those fields without being read back. The results of those writes are
 * not checked, so the fields hold what was asked for, not what the device took.
 */
#include "settings_model.h"

#include "level_meter.h"

namespace T = MixerComponent;

CTamborSettingsModel::CTamborSettingsModel(IMixerDeviceSet& devices) : m_record(devices), m_playback(devices) {}

CTamborSettingsModel::~CTamborSettingsModel()
{
    if (m_meterTaken)
        ReleaseLevelMeter();
}

SliderScale CTamborSettingsModel::ReadLine(bool recording, DWORD lineType, bool* read)
{
    // A line that cannot be read shows -1 on the last range read: the end.
    LONG left = -1, right = -1;
    // GetVolume must run before the scale is built, since it also updates the minimum and maximum
    // used below.
    const int result = recording ? m_record.GetVolume(lineType, left, right)
                                 : m_playback.GetVolume(lineType, left, right);
    if (read)
        *read = result == 1;
    if (result != 1)
        left = right = -1;
    return recording ? ScaleForLine(m_record.GetMinimum(), m_record.GetMaximum(), left, right)
                     : ScaleForLine(m_playback.GetMinimum(), m_playback.GetMaximum(), left, right);
}

bool CTamborSettingsModel::Open()
{
    if (m_open)
        return true;
    // When the recording side fails the playback side is not opened. m_open stays false either
    // way, so Open can be called again.
    if (!m_record.Open() || !m_playback.Open())
        return false;
    m_open = true;
    m_sliders[kMasterSlider] = ReadLine(false, T::kSpeakers);
    m_sliders[kWaveOutSlider] = ReadLine(false, T::kWaveOut);
    m_sliders[kPlaybackMicSlider] = ReadLine(false, T::kMicrophone);
    bool analog = false;
    // The mix slider prefers the analog source and falls back to wave-out. m_analogMix remembers
    // the choice so that MoveSlider writes to the line that was read.
    SliderScale mix = ReadLine(true, T::kAnalog, &analog);
    m_analogMix = analog;
    if (!analog)
        mix = ReadLine(true, T::kWaveOut);
    m_sliders[kMixSlider] = mix;
    m_sliders[kRecordMicSlider] = ReadLine(true, T::kMicrophone);

    LONG boost = 0;
    // A boost switch that cannot be read shows as off.
    m_boostOn = m_record.GetBoost(boost) && boost != 0;

    switch (m_record.GetRecordMode()) {
    case 1: {
        LONG muted = 0;
        // Recording the mix fits two modes, told apart by the playback microphone: muted means
        // music, while open or unreadable means sing.
        m_radio = m_playback.GetMute(T::kMicrophone, muted) && muted ? kMusicRadio : kSingRadio;
        break;
    }
    case 2: m_radio = kTalkRadio; break;
    default: m_radio = 0; break;
    }

    TakeLevelMeter();
    m_meterTaken = true;
    return true;
}

std::optional<SliderScale> CTamborSettingsModel::Slider(int id) const
{
    const auto found = m_sliders.find(id);
    if (found == m_sliders.end())
        return std::nullopt;
    return found->second;
}

void CTamborSettingsModel::SelectMode(int radioId)
{
    switch (radioId) {
    case kSingRadio:
        m_record.ApplySingMode();
        m_playback.ApplySingMode();
        break;
    case kTalkRadio:
        m_record.ApplyTalkMode();
        m_playback.ApplyTalkMode();
        break;
    case kMusicRadio:
        m_record.ApplyMusicMode();
        m_playback.ApplyMusicMode();
        break;
    default: return;
    }
    m_radio = radioId;
}

void CTamborSettingsModel::SetBoost(bool on)
{
    m_boostOn = on;
    m_record.SetBoost(on ? 1 : 0);
}

void CTamborSettingsModel::MoveSlider(int id, int position)
{
    // Position 200 becomes 3000 for both channels.
    const LONG value = MixerValueForSlider(position);
    switch (id) {
    case kMasterSlider: m_playback.SetVolume(T::kSpeakers, value, value); break;
    case kWaveOutSlider: m_playback.SetVolume(T::kWaveOut, value, value); break;
    case kPlaybackMicSlider: m_playback.SetVolume(T::kMicrophone, value, value); break;
    case kMixSlider: m_record.SetVolume(m_analogMix ? T::kAnalog : T::kWaveOut, value, value); break;
    case kRecordMicSlider: m_record.SetVolume(T::kMicrophone, value, value); break;
    default: return;
    }
    const auto found = m_sliders.find(id);
    // Sliders that were never read are not added here, so Slider keeps returning nothing for them.
    if (found != m_sliders.end())
        found->second.position = position;
}
