// The speakers side of the preferred output's mixer: volumes and mutes of
// the speaker destination and its sources. Each call looks its line and
// control up anew.
#pragma once

#include "cstring.h"
#include "mixer_controls.h"

class CPlaybackMixer {
public:
    explicit CPlaybackMixer(IMixerDeviceSet& devices = GetSystemMixerDevices()) : m_controls(devices) {}
    virtual ~CPlaybackMixer() = default;

    bool Open();

    // lineType is MixerComponent::kSpeakers (the destination) or a source
    // type. 1 on success, -1 on failure; keeps the control's range.
    int GetVolume(DWORD lineType, LONG& left, LONG& right);
    // Written without reading the current values first.
    bool SetVolume(DWORD lineType, LONG left, LONG right);
    // The source's MUTE control; 1 is muted.
    bool GetMute(DWORD lineType, LONG& value);

    CString GetName() const { return m_name; }
    LONG GetMinimum() const { return m_minimum; }
    LONG GetMaximum() const { return m_maximum; }

    void ApplySingMode() { m_controls.ApplySingMode(); }
    void ApplyTalkMode() { m_controls.ApplyTalkMode(); }
    void ApplyMusicMode() { m_controls.ApplyMusicMode(); }

private:
    LONG m_minimum = 0;
    LONG m_maximum = 0;
    CString m_name;
    CMixerControls m_controls;
};
