// Builders of fake mixer topologies for the tests of the mixer's users.
#pragma once

#include "fake_mixer_devices.h"
#include "mixer_lines.h"

#include <stdexcept>
#include <vector>

namespace mixer_fixture {

namespace T = MixerComponent;
namespace C = MixerControlType;
using Values = std::vector<LONG>;

// Fills only the type, the maximum and the values; the other fields of info keep the defaults of
// FakeLineControl. The values stand one per channel for a volume, or one per item for a selector.
inline FakeLineControl Control(DWORD type, Values values, LONG maximum = 65535)
{
    FakeLineControl control;
    control.info.controlType = type;
    control.info.maximum = maximum;
    control.values = std::move(values);
    return control;
}

inline FakeLineControl Mute(LONG value)
{
    return Control(C::kMute, {value}, 1);
}

// Items and values pair up by index, so {0, 0, 1} over three items selects the third. The caller
// keeps both lists equally long.
inline FakeLineControl Selector(std::vector<MixerListItem> items, Values values)
{
    FakeLineControl control = Control(C::kMux, std::move(values), 1);
    control.info.uniform = true;
    // The count is taken before the next line moves the items away.
    control.info.items = static_cast<DWORD>(items.size());
    control.items = std::move(items);
    return control;
}

inline FakeMixerLine Line(DWORD type, std::vector<FakeLineControl> controls, DWORD channels = 2,
                   DWORD target = MixerTarget::kUndefined, std::vector<FakeMixerLine> sources = {})
{
    FakeMixerLine line;
    line.info.componentType = type;
    line.info.channels = channels;
    line.info.targetType = target;
    line.controls = std::move(controls);
    line.sources = std::move(sources);
    return line;
}

inline FakeMixerDevice Device(std::vector<FakeMixerLine> destinations)
{
    FakeMixerDevice device;
    device.name = "Topology";
    device.destinations = std::move(destinations);
    return device;
}

// Returns a reference into the device, so a test sees what a model wrote there. The destination
// and the control must exist; a source line that isn't found throws.
inline FakeLineControl& ControlOf(FakeMixerDevice& device, DWORD destination, DWORD source, DWORD type,
                           size_t nth = 0)
{
    FakeMixerLine* dest = device.Destination(destination);
    if (source == kDestinationLine)
        return *dest->Find(type);
    for (FakeMixerLine& line : dest->sources)
        if (line.info.componentType == source && nth-- == 0)
            return *line.Find(type);
    throw std::runtime_error("no such line");
}

} // namespace mixer_fixture
