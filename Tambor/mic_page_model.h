// The microphone page without its window: the recording volume of the
// microphone and the input level meter it holds while it exists.
#pragma once

#include "record_mixer.h"
#include "slider_scale.h"

#include <optional>

class CMicrophonePageModel {
public:
    explicit CMicrophonePageModel(IMixerDeviceSet& devices = GetSystemMixerDevices()) : m_mixer(devices) {}
    ~CMicrophonePageModel();
    CMicrophonePageModel(const CMicrophonePageModel&) = delete;
    CMicrophonePageModel& operator=(const CMicrophonePageModel&) = delete;

    // Opens the recording side, reads the microphone's volume and takes the
    // level meter; false (no meter) when the mixer does not open.
    bool Open();
    const std::optional<SliderScale>& Slider() const { return m_slider; }
    CString DeviceName() const { return m_mixer.GetName(); }
    // position × 15 to both channels of the recording microphone.
    void MoveSlider(int position);

private:
    CRecordMixer m_mixer;
    std::optional<SliderScale> m_slider;
    bool m_meterTaken = false;
};
