/*
 * Backs the microphone and speaker pages: each opens one side's mixer, turns the line's volume
 * into a slider scale, and writes slider moves back as mixer units. The filled m_slider doubles as
 * the sign that Open succeeded, so a second Open does nothing and a failed one can be tried again.
 * The speaker page also keeps m_playing in step with the looping test sound.
 */
#include "level_meter.h"
#include "mic_page_model.h"
#include "speaker_page_model.h"

namespace T = MixerComponent;

CMicrophonePageModel::~CMicrophonePageModel()
{
    // The meter is taken only at the end of a successful Open, so a page that never opened must
    // not release it.
    if (m_meterTaken)
        ReleaseLevelMeter();
}

bool CMicrophonePageModel::Open()
{
    if (m_slider)
        return true;
    if (!m_mixer.Open())
        return false;
    LONG left = -1, right = -1;
    if (m_mixer.GetVolume(T::kMicrophone, left, right) != 1)
        left = right = -1;
    m_slider = ScaleForLine(m_mixer.GetMinimum(), m_mixer.GetMaximum(), left, right);
    TakeLevelMeter();
    m_meterTaken = true;
    return true;
}

void CMicrophonePageModel::MoveSlider(int position)
{
    // Position 100 writes 1500 to both channels, so any left/right balance is lost.
    const LONG value = MixerValueForSlider(position);
    m_mixer.SetVolume(T::kMicrophone, value, value);
    if (m_slider)
        m_slider->position = position;
}

CSpeakerPageModel::CSpeakerPageModel(CString soundFolder, ISoundPlayer& player, IMixerDeviceSet& devices)
    : m_mixer(devices), m_player(player), m_soundFolder(std::move(soundFolder))
{
}

CSpeakerPageModel::~CSpeakerPageModel()
{
    // Stops the player even when m_playing is false; the player is held by reference and outlives
    // the page's loop.
    m_player.Stop();
}

bool CSpeakerPageModel::Open()
{
    if (m_slider)
        return true;
    if (!m_mixer.Open())
        return false;
    LONG left = -1, right = -1;
    if (m_mixer.GetVolume(T::kSpeakers, left, right) != 1)
        left = right = -1;
    m_slider = ScaleForLine(m_mixer.GetMinimum(), m_mixer.GetMaximum(), left, right);
    return true;
}

void CSpeakerPageModel::MoveSlider(int position)
{
    const LONG value = MixerValueForSlider(position);
    m_mixer.SetVolume(T::kSpeakers, value, value);
    if (m_slider)
        m_slider->position = position;
}

void CSpeakerPageModel::ToggleTest()
{
    m_playing = !m_playing;
    if (m_playing)
        m_player.PlayLooped(SoundPath());
    else
        m_player.Stop();
}

void CSpeakerPageModel::OnShowChanged()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_player.Stop();
}
