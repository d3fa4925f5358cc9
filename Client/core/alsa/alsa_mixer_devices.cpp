/*
 * Finds the ALSA mixers, opens them and offers each as an IMixerDevice. CAlsaMixerDevices chooses
 * a device name, OpenMixer prepares a loaded handle for it, and CAlsaMixerDevice owns that handle
 * from then on. The fixed lines are read and written through Find and the two Side tables; the
 * queries about destinations, sources and controls go to a CAlsaMixerTopology on the same handle.
 * The device list is made anew for each count and each open, so a number holds only while the
 * cards stay the same.
 */
#include "alsa_mixer_devices.h"

#include "alsa_mixer_topology.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The playback or the capture side of a simple mixer element.
struct Side {
    int (*hasVolume)(snd_mixer_elem_t*);
    int (*getRange)(snd_mixer_elem_t*, long*, long*);
    int (*getVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*setVolumeAll)(snd_mixer_elem_t*, long);
    int (*hasSwitch)(snd_mixer_elem_t*);
    int (*getSwitch)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, int*);
    int (*setSwitchAll)(snd_mixer_elem_t*, int);
};

// The entries go by position and must follow the field order of Side. The two "has" functions
// share one signature, so swapping them would still compile.
const Side kPlayback = {
    snd_mixer_selem_has_playback_volume, snd_mixer_selem_get_playback_volume_range,
    snd_mixer_selem_get_playback_volume, snd_mixer_selem_set_playback_volume_all,
    snd_mixer_selem_has_playback_switch, snd_mixer_selem_get_playback_switch,
    snd_mixer_selem_set_playback_switch_all,
};
const Side kCapture = {
    snd_mixer_selem_has_capture_volume, snd_mixer_selem_get_capture_volume_range,
    snd_mixer_selem_get_capture_volume, snd_mixer_selem_set_capture_volume_all,
    snd_mixer_selem_has_capture_switch, snd_mixer_selem_get_capture_switch,
    snd_mixer_selem_set_capture_switch_all,
};

// The element that stands for each line, and its side.
struct LineElement {
    const char* name;
    const Side* side;
};

// "Mic" serves two lines, told apart only by their side: capture for recording, playback for what
// is heard. Speakers leaves the switch and gets "Master", as would a value outside the
// enumeration.
LineElement ElementOf(MixerLine line)
{
    switch (line) {
    case MixerLine::WaveOut: return {"PCM", &kPlayback};
    case MixerLine::Synthesizer: return {"Synth", &kPlayback};
    case MixerLine::RecordingMicrophone: return {"Mic", &kCapture};
    case MixerLine::Microphone: return {"Mic", &kPlayback};
    case MixerLine::RecordingAnalog: return {"Line", &kCapture};
    case MixerLine::Speakers: break;
    }
    return {"Master", &kPlayback};
}

// Reads look at this channel only, while writes set all channels. Writing a level therefore evens
// out a difference between left and right.
constexpr auto kChannel = SND_MIXER_SCHN_FRONT_LEFT;

// The mixers the helper walks: a sound server's when ALSA's "default" goes
// to one (it owns the cards, and their levels are below its own), else
// every card's.
std::vector<std::string> MixerDevices()
{
    snd_ctl_t* ctl = nullptr;
    // If "default" cannot be opened, the cards are listed instead. Any control type other than
    // plain hardware counts as a server.
    if (snd_ctl_open(&ctl, "default", 0) == 0) {
        const bool server = snd_ctl_type(ctl) != SND_CTL_TYPE_HW;
        snd_ctl_close(ctl);
        if (server)
            return {"default"};
    }
    std::vector<std::string> devices;
    // ALSA starts the walk at -1 and gives -1 again after the last card. Card numbers may have
    // gaps: with cards 0 and 2 the list is hw:0 and hw:2, so device 1 is card 2.
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        devices.push_back("hw:" + std::to_string(card));
    return devices;
}

// Volumes run from the element's low end; the helper sees 0 to high - low.
// A mute control is an ALSA switch the other way round: on means audible.
class CAlsaMixerDevice : public IMixerDevice {
public:
    CAlsaMixerDevice(snd_mixer_t* mixer, const std::string& device) : m_mixer(mixer), m_topology(mixer, device) {}
    // Members are destroyed after this body has run, so the topology's destructor must not use the
    // handle.
    ~CAlsaMixerDevice() override { snd_mixer_close(m_mixer); }

    // The maximum is written even when the control is missing, so callers must look at the result
    // first. A range of -10 to 20 gives 30, and a mute control gives 1.
    bool FindControl(MixerLine line, MixerControl control, DWORD& maximum) override
    {
        const Found found = Find(line, control);
        maximum = static_cast<DWORD>(found.high - found.low);
        return found.elem != nullptr;
    }

    // On failure the value is left as it was.
    bool ReadControl(MixerLine line, MixerControl control, DWORD& value) override
    {
        const Found found = Find(line, control);
        if (!found.elem)
            return false;
        if (control == MixerControl::Mute) {
            int on = 0;
            if (found.side->getSwitch(found.elem, kChannel, &on) != 0)
                return false;
            value = on ? 0 : 1;
            return true;
        }
        long level = 0;
        if (found.side->getVolume(found.elem, kChannel, &level) != 0)
            return false;
        // The clamp keeps the difference from going negative before it becomes unsigned. In a
        // range of -10 to 20, level 5 reads as 15.
        value = static_cast<DWORD>(std::clamp(level, found.low, found.high) - found.low);
        return true;
    }

    bool WriteControl(MixerLine line, MixerControl control, DWORD value) override
    {
        const Found found = Find(line, control);
        if (!found.elem)
            return false;
        if (control == MixerControl::Mute)
            return found.side->setSwitchAll(found.elem, value != 0 ? 0 : 1) == 0;
        // The value is capped while still unsigned, so a huge one ends at the top instead of
        // turning negative. In a range of -10 to 20, a value of 50 becomes 30 and is written as
        // 20.
        const long level = found.low + static_cast<long>(std::min<DWORD>(value, static_cast<DWORD>(found.high - found.low)));
        return found.side->setVolumeAll(found.elem, level) == 0;
    }

    bool GetName(std::string& name) override { return m_topology.GetName(name); }
    bool GetDestination(DWORD type, MixerLineInfo& line) override { return m_topology.GetDestination(type, line); }
    bool GetSource(const MixerLineInfo& destination, DWORD index, MixerLineInfo& line) override
    {
        return m_topology.GetSource(destination, index, line);
    }
    bool GetLineControl(const MixerLineInfo& line, DWORD type, MixerControlInfo& control) override
    {
        return m_topology.GetLineControl(line, type, control);
    }
    bool GetListItems(const MixerControlInfo& control, DWORD, std::vector<MixerListItem>& items) override
    {
        return m_topology.GetListItems(control, items);
    }
    bool GetValues(const MixerControlInfo& control, DWORD channels, std::vector<LONG>& values) override
    {
        return m_topology.GetValues(control, channels, values);
    }
    // The channel count is not passed on, because the topology goes by the number of values.
    bool SetValues(const MixerControlInfo& control, DWORD, const std::vector<LONG>& values) override
    {
        return m_topology.SetValues(control, values);
    }

private:
    // A null element means that the control does not exist. The preset range of 0 to 1 is the one
    // a mute control keeps.
    struct Found {
        snd_mixer_elem_t* elem = nullptr;
        const Side* side = nullptr;
        long low = 0;
        long high = 1;
    };

    // Looks the element up on every call; nothing is kept between calls.
    Found Find(MixerLine line, MixerControl control)
    {
        const LineElement element = ElementOf(line);
        snd_mixer_selem_id_t* id = nullptr;
        // The id lives in this function's stack frame and is gone on return, so it must not be
        // stored.
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, element.name);
        Found found;
        found.side = element.side;
        snd_mixer_elem_t* elem = snd_mixer_find_selem(m_mixer, id);
        // Without a recording microphone of its own, the capture level is
        // the microphone's (as in the topology).
        if (line == MixerLine::RecordingMicrophone && !(elem && snd_mixer_selem_has_capture_volume(elem))) {
            snd_mixer_selem_id_set_name(id, "Capture");
            // "Mic" is kept if there is no "Capture" element. The test above looks at the volume
            // even when a mute is wanted, so level and mute come from the same element.
            if (snd_mixer_elem_t* capture = snd_mixer_find_selem(m_mixer, id))
                elem = capture;
        }
        if (!elem)
            return found;
        if (control == MixerControl::Mute) {
            found.elem = element.side->hasSwitch(elem) ? elem : nullptr;
            return found;
        }
        // The element is set only once its range is known, so a failed range query counts as no
        // control. Equal ends are accepted and give a maximum of 0.
        if (element.side->hasVolume(elem) && element.side->getRange(elem, &found.low, &found.high) == 0 &&
            found.high >= found.low)
            found.elem = elem;
        return found;
    }

    snd_mixer_t* m_mixer;
    CAlsaMixerTopology m_topology;
};

// Returns null if any step fails.
std::unique_ptr<IMixerDevice> OpenMixer(const std::string& device)
{
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0)
        return nullptr;
    // The steps depend on each other: the elements appear only with the load, which needs the
    // attached device and the registered simple element class. Until the device object takes the
    // handle over, each failure has to close it here.
    if (snd_mixer_attach(mixer, device.c_str()) != 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) != 0 ||
        snd_mixer_load(mixer) != 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<CAlsaMixerDevice>(mixer, device);
}

// Whether the device plays (or records) 16-bit stereo at 44,100 Hz.
bool OpensPcm(const char* device, snd_pcm_stream_t stream)
{
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so a device in use fails at once instead of holding up the caller.
    if (snd_pcm_open(&pcm, device, stream, SND_PCM_NONBLOCK) != 0)
        return false;
    // The last two arguments allow ALSA to resample and ask for a latency of 500,000 microseconds.
    // Hardware that runs at another rate can thus pass as well.
    const bool opens =
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, 44100, 1, 500000) == 0;
    snd_pcm_close(pcm);
    return opens;
}

} // namespace

int CAlsaMixerDevices::GetDeviceCount()
{
    return static_cast<int>(MixerDevices().size());
}

// A negative number, or one past the end of the current list, gives null.
std::unique_ptr<IMixerDevice> CAlsaMixerDevices::OpenDevice(int number)
{
    const std::vector<std::string> devices = MixerDevices();
    if (number < 0 || number >= static_cast<int>(devices.size()))
        return nullptr;
    return OpenMixer(devices[static_cast<size_t>(number)]);
}

// ALSA's "default" stands for the preferred output and input: a sound
// server's when one runs, else the first card's.
std::unique_ptr<IMixerDevice> CAlsaMixerDevices::OpenPreferredDevice(MixerSide side)
{
    const char* device = "default";
    // The sound stream is opened only as a test and closed again; what is returned is the mixer of
    // the same name. A device without the wanted direction gives null.
    if (!OpensPcm(device, side == MixerSide::Playback ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE))
        return nullptr;
    return OpenMixer(device);
}
