// The speaker page without its window: the speakers' own volume and the
// looping test sound.
#pragma once

#include "playback_mixer.h"
#include "slider_scale.h"
#include "sound_player.h"

#include <optional>

class CSpeakerPageModel {
public:
    // soundFolder + "sound\Blip.wav" is the test sound.
    CSpeakerPageModel(CString soundFolder, ISoundPlayer& player = GetSystemSoundPlayer(),
                      IMixerDeviceSet& devices = GetSystemMixerDevices());
    ~CSpeakerPageModel();
    CSpeakerPageModel(const CSpeakerPageModel&) = delete;
    CSpeakerPageModel& operator=(const CSpeakerPageModel&) = delete;

    bool Open();
    const std::optional<SliderScale>& Slider() const { return m_slider; }
    CString DeviceName() const { return m_mixer.GetName(); }
    void MoveSlider(int position);

    // The test button: starts or stops the loop.
    void ToggleTest();
    // Shown or hidden: a running sound stops.
    void OnShowChanged();
    bool IsPlaying() const { return m_playing; }
    CString TestButtonText() const { return m_playing ? u"停止(S)" : u"测试(T)"; }
    CString SoundPath() const { return m_soundFolder + u"sound\\Blip.wav"; }

private:
    CPlaybackMixer m_mixer;
    ISoundPlayer& m_player;
    CString m_soundFolder;
    std::optional<SliderScale> m_slider;
    bool m_playing = false;
};
