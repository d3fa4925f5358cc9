// The mixer of the preferred output (the speakers side) and of the preferred
// input (the recording side), with the controls that the three mixing modes
// switch: sing (voice and accompaniment), talk (voice only) and music
// (accompaniment only). The controls are found once, at open.
#pragma once

#include "mixer_devices.h"

#include <memory>
#include <optional>
#include <vector>

class CMixerControls {
public:
    explicit CMixerControls(IMixerDeviceSet& devices = GetSystemMixerDevices()) : m_devices(devices) {}
    ~CMixerControls();
    CMixerControls(const CMixerControls&) = delete;
    CMixerControls& operator=(const CMixerControls&) = delete;

    // 1 on success, 0 on failure.
    BOOL OpenOutput();
    BOOL OpenInput();
    void CloseOutput();
    void CloseInput();

    // Each acts on the sides that are open and skips the controls not found.
    void ApplySingMode();
    void ApplyTalkMode();
    void ApplyMusicMode();

    static constexpr int kMicrophoneItem = 1;
    static constexpr int kMixItem = 2;
    void SelectRecordSource(int which);

    // Writes 0 (the sound passes) when on, 1 when off, after a read with one
    // channel; nothing is written when the read fails.
    static bool SetSwitch(IMixerDevice* mixer, const std::optional<MixerControlInfo>& control, bool on);

    // Null while that side is closed.
    IMixerDevice* GetPlaybackMixer() const { return m_playback.get(); }
    IMixerDevice* GetRecordingMixer() const { return m_recording.get(); }

private:
    using Control = std::optional<MixerControlInfo>;

    void CollectPlaybackControls(const MixerLineInfo& speakers);
    bool CollectRecordingControls(const MixerLineInfo& waveIn);
    bool FindSelectorItems(const MixerLineInfo& waveIn);
    Control MuteOf(IMixerDevice& mixer, const MixerLineInfo& line);
    void SetAnalogMutes(bool on);

    IMixerDeviceSet& m_devices;
    std::unique_ptr<IMixerDevice> m_playback;
    std::unique_ptr<IMixerDevice> m_recording;

    Control m_waveOutMute;
    bool m_waveOutVolumeFound = false;
    Control m_playbackMicMute;
    std::vector<MixerControlInfo> m_analogMutes;

    Control m_selector;
    DWORD m_selectorChannels = 0;
    std::optional<size_t> m_microphoneItem;
    std::optional<size_t> m_mixItem;
    Control m_recordingMicMute;
    Control m_mixMute;
};
