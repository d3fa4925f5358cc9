// The recording side of the preferred input's mixer: volumes of the
// recording destination and its sources, the microphone boost and the
// recording mode. Each call looks its line and control up anew.
#pragma once

#include "cstring.h"
#include "mixer_controls.h"

class CRecordMixer {
public:
    explicit CRecordMixer(IMixerDeviceSet& devices = GetSystemMixerDevices()) : m_controls(devices) {}
    virtual ~CRecordMixer() = default;

    bool Open();

    // lineType is MixerComponent::kWaveIn (the destination) or a source
    // type. 1 on success, -1 on failure; keeps the control's range.
    int GetVolume(DWORD lineType, LONG& left, LONG& right);
    // Only the first two channels change.
    bool SetVolume(DWORD lineType, LONG left, LONG right);
    // The microphone's ONOFF control; 1 is on.
    bool GetBoost(LONG& value);
    bool SetBoost(LONG value);
    // 1 the mix is recorded, 2 the microphone, -1 neither (or not open).
    int GetRecordMode();

    CString GetName() const { return m_name; }
    LONG GetMinimum() const { return m_minimum; }
    LONG GetMaximum() const { return m_maximum; }

    void ApplySingMode() { m_controls.ApplySingMode(); }
    void ApplyTalkMode() { m_controls.ApplyTalkMode(); }
    void ApplyMusicMode() { m_controls.ApplyMusicMode(); }

private:
    bool IsMuteOpen(DWORD lineType);

    LONG m_minimum = 0;
    LONG m_maximum = 0;
    CMixerControls m_controls;
    CString m_name;
};
