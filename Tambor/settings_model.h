// What the main settings dialog shows and does, without the window: three
// mixing modes, five volumes, the microphone boost. Every change goes
// straight into the mixer; the mixer state read at open decides what the
// controls show.
#pragma once

#include "playback_mixer.h"
#include "record_mixer.h"
#include "slider_scale.h"

#include <map>
#include <optional>

class CTamborSettingsModel {
public:
    // Control ids of the dialog.
    static constexpr int kSingRadio = 1001;
    static constexpr int kTalkRadio = 1002;
    static constexpr int kMusicRadio = 1003;
    static constexpr int kMasterSlider = 1005;
    static constexpr int kWaveOutSlider = 1006;
    static constexpr int kPlaybackMicSlider = 1007;
    static constexpr int kBoostBox = 1008;
    static constexpr int kMixSlider = 1010;
    static constexpr int kRecordMicSlider = 1011;
    static constexpr int kSliders[] = {kMasterSlider, kWaveOutSlider, kPlaybackMicSlider, kMixSlider,
                                       kRecordMicSlider};

    explicit CTamborSettingsModel(IMixerDeviceSet& devices = GetSystemMixerDevices());
    ~CTamborSettingsModel();
    CTamborSettingsModel(const CTamborSettingsModel&) = delete;
    CTamborSettingsModel& operator=(const CTamborSettingsModel&) = delete;

    // Opens the recording side, then the playback side, reads the controls'
    // state and takes the level meter. When either side fails nothing is
    // read and the meter is not taken: the controls keep their defaults.
    bool Open();
    bool IsOpen() const { return m_open; }

    // Unset for a slider that was not read (the mixers did not open).
    std::optional<SliderScale> Slider(int id) const;
    bool IsBoostOn() const { return m_boostOn; }
    // kSingRadio, kTalkRadio, kMusicRadio, or 0 for none.
    int SelectedRadio() const { return m_radio; }
    // Slider 1010 drives the analog source when set, else the wave-out one.
    bool IsAnalogMix() const { return m_analogMix; }

    // A radio was clicked: the mode goes to the recording side first.
    void SelectMode(int radioId);
    // The box's new tick goes to the boost switch; failures are ignored.
    void SetBoost(bool on);
    // A slider moved: position × 15 to both channels of its line.
    void MoveSlider(int id, int position);

private:
    SliderScale ReadLine(bool recording, DWORD lineType, bool* read = nullptr);

    CRecordMixer m_record;
    CPlaybackMixer m_playback;
    bool m_open = false;
    bool m_meterTaken = false;
    std::map<int, SliderScale> m_sliders;
    bool m_analogMix = false;
    bool m_boostOn = false;
    int m_radio = 0;
};
