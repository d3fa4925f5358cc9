// A set of mixer devices in memory: each has the controls and the topology a
// test gives it and records what is written; a device can refuse to open.
#pragma once

#include "mixer_devices.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// Mixer code runs against these structs instead of real hardware: a test fills in devices, the
// code opens one by number or as the preferred one, and the handle it gets reads and writes the
// test's own structs, so the test sees each write at once. A device holds two separate models, a
// map keyed by line and control kind, and a tree of destinations, sources and controls reached
// through numeric ids; a write to one does not show in the other. Handles refer to their device
// without owning it, so the device list must outlive them and must not grow or shrink while one is
// open.
struct FakeMixerControl {
    DWORD maximum = 0;
    DWORD value = 0;
    bool readable = true;
    int writes = 0;
};

// A control of the topology. Its values are kept channel by channel, items
// within a channel; a read pads missing values with 0.
struct FakeLineControl {
    MixerControlInfo info;
    std::vector<LONG> values;
    std::vector<MixerListItem> items;
    bool readable = true;
    bool itemsReadable = true;
    int writes = 0;
    DWORD lastChannels = 0; // of the last read or write
};

struct FakeMixerLine {
    MixerLineInfo info;
    bool readable = true; // a source whose information cannot be read
    std::vector<FakeLineControl> controls;
    // Ids reach one level down only: sources nested inside a source add to its reported count but
    // cannot be opened.
    std::vector<FakeMixerLine> sources;

    FakeLineControl* Find(DWORD controlType)
    {
        for (FakeLineControl& control : controls)
            if (control.info.controlType == controlType)
                return &control;
        return nullptr;
    }
};

struct FakeMixerDevice {
    bool opens = true;
    std::map<std::pair<MixerLine, MixerControl>, FakeMixerControl> controls;
    std::string name = "Fake Mixer";
    bool nameReadable = true;
    std::vector<FakeMixerLine> destinations;

    // Creates the control on first use, so merely asking for it makes FindControl succeed from
    // then on.
    FakeMixerControl& Control(MixerLine line, MixerControl control) { return controls[{line, control}]; }

    // The first match wins. The pointer goes stale if destinations is resized afterwards.
    FakeMixerLine* Destination(DWORD componentType)
    {
        for (FakeMixerLine& line : destinations)
            if (line.info.componentType == componentType)
                return &line;
        return nullptr;
    }
};

class FakeMixerDevices : public IMixerDeviceSet {
public:
    std::vector<FakeMixerDevice> devices;
    // Counts successful opens only and does not go down when a handle is destroyed.
    int opened = 0;
    int preferred = -1; // the device of the preferred output and input

    int GetDeviceCount() override { return static_cast<int>(devices.size()); }
    std::unique_ptr<IMixerDevice> OpenDevice(int number) override
    {
        // A number out of range throws, and a negative one turns into a huge index and throws too;
        // null is kept for a device that refuses to open.
        FakeMixerDevice& device = devices.at(static_cast<size_t>(number));
        if (!device.opens)
            return nullptr;
        ++opened;
        return std::make_unique<Handle>(device);
    }
    std::unique_ptr<IMixerDevice> OpenPreferredDevice(MixerSide) override
    {
        if (preferred < 0 || preferred >= GetDeviceCount())
            return nullptr;
        // Goes through OpenDevice so that a refusal and the open count work the same way here; the
        // side asked for makes no difference.
        return OpenDevice(preferred);
    }

private:
    // Line ids: destination number x 256 + source number + 1 (0 for the
    // destination itself); control ids: line id x 16 + control number.
    class Handle : public IMixerDevice {
    public:
        explicit Handle(FakeMixerDevice& device) : m_device(device) {}
        bool FindControl(MixerLine line, MixerControl control, DWORD& maximum) override
        {
            auto it = m_device.controls.find({line, control});
            if (it == m_device.controls.end())
                return false;
            maximum = it->second.maximum;
            return true;
        }
        bool ReadControl(MixerLine line, MixerControl control, DWORD& value) override
        {
            auto it = m_device.controls.find({line, control});
            if (it == m_device.controls.end() || !it->second.readable)
                return false;
            value = it->second.value;
            return true;
        }
        // The value is stored as given, without a check against maximum, and a control marked
        // unreadable still takes writes.
        bool WriteControl(MixerLine line, MixerControl control, DWORD value) override
        {
            auto it = m_device.controls.find({line, control});
            if (it == m_device.controls.end())
                return false;
            it->second.value = value;
            ++it->second.writes;
            return true;
        }

        bool GetName(std::string& name) override
        {
            name = m_device.name;
            return m_device.nameReadable;
        }
        bool GetDestination(DWORD componentType, MixerLineInfo& line) override
        {
            for (size_t d = 0; d < m_device.destinations.size(); ++d)
                if (m_device.destinations[d].info.componentType == componentType) {
                    // The id comes from the position in the list: destination 1 gets 256, leaving
                    // the low byte free for source numbers.
                    line = Described(m_device.destinations[d], static_cast<DWORD>(d) << 8);
                    return true;
                }
            return false;
        }
        bool GetSource(const MixerLineInfo& destination, DWORD index, MixerLineInfo& line) override
        {
            // Clearing the low byte lets the line of a source stand for its destination as well.
            FakeMixerLine* dest = LineOf(destination.lineId & ~0xFFu);
            // An unreadable source still counts in the destination's total, so a caller looping
            // over sources meets a failure partway and can find good ones after it.
            if (!dest || index >= dest->sources.size() || !dest->sources[index].readable)
                return false;
            line = Described(dest->sources[index], (destination.lineId & ~0xFFu) + index + 1);
            return true;
        }
        bool GetLineControl(const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control) override
        {
            FakeMixerLine* fake = LineOf(line.lineId);
            if (!fake)
                return false;
            for (size_t c = 0; c < fake->controls.size(); ++c)
                if (fake->controls[c].info.controlType == controlType) {
                    control = fake->controls[c].info;
                    control.controlId = line.lineId * 16 + static_cast<DWORD>(c);
                    return true;
                }
            return false;
        }
        bool GetListItems(const MixerControlInfo& control, DWORD channels, std::vector<MixerListItem>& items) override
        {
            FakeLineControl* fake = ControlOf(control.controlId);
            if (!fake || !fake->itemsReadable)
                return false;
            fake->lastChannels = channels;
            items = fake->items;
            return true;
        }
        bool GetValues(const MixerControlInfo& control, DWORD channels, std::vector<LONG>& values) override
        {
            FakeLineControl* fake = ControlOf(control.controlId);
            if (!fake || !fake->readable)
                return false;
            fake->lastChannels = channels;
            values = fake->values;
            // Cuts as well as pads: a stored {5} read for 2 channels of 3 items gives 5 and five
            // zeros, while {5, 6} read for 1 channel without items gives just 5.
            values.resize(channels * std::max<DWORD>(fake->info.items, 1), 0);
            return true;
        }
        bool SetValues(const MixerControlInfo& control, DWORD channels, const std::vector<LONG>& values) override
        {
            FakeLineControl* fake = ControlOf(control.controlId);
            if (!fake)
                return false;
            fake->lastChannels = channels;
            // Grows but never shrinks, so a shorter write replaces only the front: {7} over {1, 2}
            // leaves {7, 2}.
            if (fake->values.size() < values.size())
                fake->values.resize(values.size(), 0);
            std::copy(values.begin(), values.end(), fake->values.begin());
            ++fake->writes;
            return true;
        }

    private:
        // The id and both counts are set from the tree, overriding whatever the test put in info.
        static MixerLineInfo Described(const FakeMixerLine& line, DWORD id)
        {
            MixerLineInfo info = line.info;
            info.lineId = id;
            info.sources = static_cast<DWORD>(line.sources.size());
            info.controls = static_cast<DWORD>(line.controls.size());
            return info;
        }
        // Undoes the numbering: 257 splits into destination 1 and source number 1, which is
        // sources[0]. An id outside the tree gives null.
        FakeMixerLine* LineOf(DWORD id)
        {
            const size_t d = id >> 8;
            const size_t s = id & 0xFF;
            if (d >= m_device.destinations.size())
                return nullptr;
            FakeMixerLine& dest = m_device.destinations[d];
            if (s == 0)
                return &dest;
            return s <= dest.sources.size() ? &dest.sources[s - 1] : nullptr;
        }
        FakeLineControl* ControlOf(DWORD id)
        {
            FakeMixerLine* line = LineOf(id / 16);
            return line && id % 16 < line->controls.size() ? &line->controls[id % 16] : nullptr;
        }

        FakeMixerDevice& m_device;
    };
};
