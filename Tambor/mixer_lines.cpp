/*
 * Reads and writes mixer volumes and single values by naming a destination type, a line type and a
 * control type. Each call looks up the line and then its control on the mixer it is given, so
 * nothing is remembered between calls and no order is needed. A lookup that fails ends the call
 * before any value is read or written.
 */
#include "mixer_lines.h"

bool FindMixerLine(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, MixerLineInfo& line)
{
    MixerLineInfo destination;
    if (!mixer.GetDestination(destinationType, destination))
        return false;
    // The destination itself is meant when the caller asks for kDestinationLine or repeats the
    // destination's own type; otherwise its sources are searched and the first of the wanted type
    // is taken.
    if (lineType == kDestinationLine || lineType == destinationType) {
        line = destination;
        return true;
    }
    for (DWORD index = 0; index < destination.sources; ++index) {
        MixerLineInfo source;
        // A source that cannot be read is skipped, not treated as the end of the search.
        if (mixer.GetSource(destination, index, source) && source.componentType == lineType) {
            line = source;
            return true;
        }
    }
    return false;
}

bool FindLineControl(IMixerDevice& mixer, const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control)
{
    return mixer.GetLineControl(line, controlType, control);
}

namespace {

bool FindControlOf(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, DWORD controlType,
                   MixerLineInfo& line, MixerControlInfo& control)
{
    return FindMixerLine(mixer, destinationType, lineType, line) &&
           FindLineControl(mixer, line, controlType, control);
}

DWORD ChannelsOf(const MixerLineInfo& line)
{
    // A line that reports 0 channels is handled as mono, so value lists have at least one entry.
    return line.channels > 0 ? line.channels : 1;
}

} // namespace

bool GetLineVolume(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, LineVolume& volume)
{
    MixerLineInfo line;
    MixerControlInfo control;
    if (!FindControlOf(mixer, destinationType, lineType, MixerControlType::kVolume, line, control))
        return false;
    // The range is filled in before the values are read, so a caller can still scale a slider when
    // the read fails.
    volume.hasRange = true;
    volume.minimum = control.minimum;
    volume.maximum = control.maximum;
    std::vector<LONG> values;
    if (!mixer.GetValues(control, ChannelsOf(line), values) || values.empty()) {
        volume.left = volume.right = -1;
        return false;
    }
    volume.left = values[0];
    // The right value is given only for a line with exactly two channels; -1 marks it as absent.
    volume.right = line.channels == 2 && values.size() > 1 ? values[1] : -1;
    return true;
}

// Returns 1 or -1. On failure left and right keep the caller's values, while the range is still
// updated if the control was found.
int ReadSideVolume(IMixerDevice* mixer, DWORD destinationType, DWORD lineType, LONG& left, LONG& right,
                   LONG& minimum, LONG& maximum)
{
    if (!mixer)
        return -1;
    LineVolume volume;
    const bool read = GetLineVolume(*mixer, destinationType, lineType, volume);
    if (volume.hasRange) {
        minimum = volume.minimum;
        maximum = volume.maximum;
    }
    if (!read)
        return -1;
    left = volume.left;
    right = volume.right;
    return 1;
}

bool SetLineVolume(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, LONG left, LONG right,
                   VolumeWrite how)
{
    MixerLineInfo line;
    MixerControlInfo control;
    if (!FindControlOf(mixer, destinationType, lineType, MixerControlType::kVolume, line, control))
        return false;
    const DWORD channels = ChannelsOf(line);
    std::vector<LONG> values(channels, right);
    // Keeping the other channels needs their present values, so a failed read stops the write.
    // With four channels at {10, 20, 30, 40}, left 5 and right 6 give {5, 6, 30, 40}; without
    // keeping they give {5, 6, 6, 6}. A mono line gets only the left value.
    if (how == VolumeWrite::KeepOtherChannels && (!mixer.GetValues(control, channels, values) || values.empty()))
        return false;
    values[0] = left;
    if (values.size() > 1)
        values[1] = right;
    return mixer.SetValues(control, channels, values);
}

bool GetLineValue(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, DWORD controlType, LONG& value)
{
    MixerLineInfo line;
    MixerControlInfo control;
    std::vector<LONG> values;
    if (!FindControlOf(mixer, destinationType, lineType, controlType, line, control) ||
        !mixer.GetValues(control, 1, values) || values.empty())
        return false;
    value = values[0];
    return true;
}

bool SetLineValue(IMixerDevice& mixer, DWORD destinationType, DWORD lineType, DWORD controlType, LONG value)
{
    MixerLineInfo line;
    MixerControlInfo control;
    return FindControlOf(mixer, destinationType, lineType, controlType, line, control) &&
           mixer.SetValues(control, 1, {value});
}

DWORD ListChannels(const MixerLineInfo& line, const MixerControlInfo& control)
{
    return control.uniform ? 1 : ChannelsOf(line);
}

// Returns the component type of the chosen item, not its index: for the items microphone and
// wave-out with values {0, 1} it is the wave-out type. -1 covers both a failed lookup or read and
// no item chosen.
LONG GetSelectedRecordSource(IMixerDevice& mixer)
{
    MixerLineInfo line;
    MixerControlInfo selector;
    if (!FindControlOf(mixer, MixerComponent::kWaveIn, kDestinationLine, MixerControlType::kMux, line, selector))
        return -1;
    const DWORD channels = ListChannels(line, selector);
    std::vector<MixerListItem> items;
    std::vector<LONG> values;
    if (!mixer.GetListItems(selector, channels, items) || !mixer.GetValues(selector, channels, values))
        return -1;
    // Items and values are paired by position, so both were read with the same channel count; the
    // shorter list ends the search.
    for (size_t i = 0; i < items.size() && i < values.size(); ++i)
        if (values[i] == 1)
            return static_cast<LONG>(items[i].componentType);
    return -1;
}
