// A set of mixer devices in memory: each has the controls a test gives it
// and records what is written; a device can refuse to open.
#pragma once

#include "mixer_devices.h"

#include <map>
#include <utility>
#include <vector>

// One control's state. The maximum is only reported by FindControl; writes are stored without
// being compared with it.
struct FakeMixerControl {
    DWORD maximum = 0;
    DWORD value = 0;
    // Clearing this makes ReadControl fail, while FindControl and WriteControl still succeed.
    bool readable = true;
    int writes = 0;
};

struct FakeMixerDevice {
    bool opens = true;
    std::map<std::pair<MixerLine, MixerControl>, FakeMixerControl> controls;

    // Creates the control with its default values if it is missing, so a test adds one simply by
    // asking for it. The handle uses find instead, so its lookups add nothing.
    FakeMixerControl& Control(MixerLine line, MixerControl control) { return controls[{line, control}]; }
};

class FakeMixerDevices : public IMixerDeviceSet {
public:
    // Open handles refer to these elements, so fill the list before opening: growing the vector
    // can move the devices and leave the references dangling.
    std::vector<FakeMixerDevice> devices;
    int opened = 0;

    int GetDeviceCount() override { return static_cast<int>(devices.size()); }
    std::unique_ptr<IMixerDevice> OpenDevice(int number) override
    {
        // A number out of range throws std::out_of_range; a negative one becomes a huge index and
        // does the same.
        FakeMixerDevice& device = devices.at(static_cast<size_t>(number));
        if (!device.opens)
            return nullptr;
        // Refused opens are not counted.
        ++opened;
        return std::make_unique<Handle>(device);
    }

private:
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
        bool WriteControl(MixerLine line, MixerControl control, DWORD value) override
        {
            auto it = m_device.controls.find({line, control});
            if (it == m_device.controls.end())
                return false;
            it->second.value = value;
            ++it->second.writes;
            return true;
        }

    private:
        // Being a reference, it leaves values and write counts visible to the test after the
        // handle is gone.
        FakeMixerDevice& m_device;
    };
};
