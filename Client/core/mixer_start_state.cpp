/*
 * Reads three mutes and the selected recording source from the mixer devices, and later writes
 * them back. Both functions handle the mutes through CSystemMixer but walk the devices themselves
 * for the source, using FindSourceList to reach the recording destination's list control. Saving
 * stops at the first device with an item switched on, while restoring sets that item number on
 * each device whose list is long enough.
 */
#include "mixer_start_state.h"

#include "system_mixer.h"

#include <vector>

namespace {

constexpr int kMuteLines[] = {3, 4, 5};
constexpr DWORD kMixerControl = 0x71010001; // a list where several items may be on

// The recording destination's list control: a mixer one, else a mux one.
bool FindSourceList(IMixerDevice& device, MixerControlInfo& control)
{
    MixerLineInfo recording;
    if (!device.GetDestination(MixerComponent::kWaveIn, recording))
        return false;
    return device.GetLineControl(recording, kMixerControl, control) ||
           device.GetLineControl(recording, MixerControlType::kMux, control);
}

} // namespace

MixerStartState SaveMixerStartState(IMixerDeviceSet& devices)
{
    MixerStartState state;
    CSystemMixer mixer(devices);
    for (int i = 0; i < 3; ++i)
        state.mutes[i] = mixer.GetMute(kMuteLines[i]);
    // A device with no item switched on leaves recordingSource at -1, so the search moves on to
    // the next one.
    for (int n = 0; n < devices.GetDeviceCount() && state.recordingSource < 0; ++n) {
        std::unique_ptr<IMixerDevice> device = devices.OpenDevice(n);
        MixerControlInfo control;
        std::vector<LONG> values;
        if (!device || !FindSourceList(*device, control) || !device->GetValues(control, 1, values))
            continue;
        // Only one channel was read, so the position in values is the item number: 0, 0, 1 gives
        // source 2.
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] != 0) {
                state.recordingSource = static_cast<int>(i);
                break;
            }
    }
    return state;
}

void RestoreMixerStartState(const MixerStartState& state, IMixerDeviceSet& devices)
{
    CSystemMixer mixer(devices);
    for (int i = 0; i < 3; ++i)
        if (state.mutes[i] != -1)
            mixer.SetMute(kMuteLines[i], state.mutes[i] != 0);
    if (state.recordingSource < 0)
        return;
    for (int n = 0; n < devices.GetDeviceCount(); ++n) {
        std::unique_ptr<IMixerDevice> device = devices.OpenDevice(n);
        MixerControlInfo control;
        std::vector<LONG> values;
        if (!device || !FindSourceList(*device, control) || !device->GetValues(control, 1, values))
            continue;
        // The number may come from a device with a longer list: source 3 does not fit a list of 3
        // values, so that device is left alone.
        if (static_cast<size_t>(state.recordingSource) >= values.size())
            continue;
        // A mux takes one source only.
        if (control.controlType == MixerControlType::kMux)
            std::fill(values.begin(), values.end(), 0);
        // On a list that allows several items, the others keep the values just read, as SetValues
        // writes the whole list.
        values[static_cast<size_t>(state.recordingSource)] = 1;
        device->SetValues(control, 1, values);
    }
}
