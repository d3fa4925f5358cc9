#include "alsa_mixer_devices.h"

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

constexpr auto kChannel = SND_MIXER_SCHN_FRONT_LEFT;

std::vector<int> CardNumbers()
{
    std::vector<int> cards;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        cards.push_back(card);
    return cards;
}

// Volumes run from the element's low end; the helper sees 0 to high - low.
// A mute control is an ALSA switch the other way round: on means audible.
class CAlsaMixerDevice : public IMixerDevice {
public:
    explicit CAlsaMixerDevice(snd_mixer_t* mixer) : m_mixer(mixer) {}
    ~CAlsaMixerDevice() override { snd_mixer_close(m_mixer); }

    bool FindControl(MixerLine line, MixerControl control, DWORD& maximum) override
    {
        const Found found = Find(line, control);
        maximum = static_cast<DWORD>(found.high - found.low);
        return found.elem != nullptr;
    }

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
        const long level = found.low + static_cast<long>(std::min<DWORD>(value, static_cast<DWORD>(found.high - found.low)));
        return found.side->setVolumeAll(found.elem, level) == 0;
    }

    bool GetName(std::string&) override { return false; }
    bool GetDestination(DWORD, MixerLineInfo&) override { return false; }
    bool GetSource(const MixerLineInfo&, DWORD, MixerLineInfo&) override { return false; }
    bool GetLineControl(const MixerLineInfo&, DWORD, MixerControlInfo&) override { return false; }
    bool GetListItems(const MixerControlInfo&, DWORD, std::vector<MixerListItem>&) override { return false; }
    bool GetValues(const MixerControlInfo&, DWORD, std::vector<LONG>&) override { return false; }
    bool SetValues(const MixerControlInfo&, DWORD, const std::vector<LONG>&) override { return false; }

private:
    struct Found {
        snd_mixer_elem_t* elem = nullptr;
        const Side* side = nullptr;
        long low = 0;
        long high = 1;
    };

    Found Find(MixerLine line, MixerControl control)
    {
        const LineElement element = ElementOf(line);
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, element.name);
        Found found;
        found.side = element.side;
        snd_mixer_elem_t* elem = snd_mixer_find_selem(m_mixer, id);
        if (!elem)
            return found;
        if (control == MixerControl::Mute) {
            found.elem = element.side->hasSwitch(elem) ? elem : nullptr;
            return found;
        }
        if (element.side->hasVolume(elem) && element.side->getRange(elem, &found.low, &found.high) == 0 &&
            found.high >= found.low)
            found.elem = elem;
        return found;
    }

    snd_mixer_t* m_mixer;
};

} // namespace

int CAlsaMixerDevices::GetDeviceCount()
{
    return static_cast<int>(CardNumbers().size());
}

std::unique_ptr<IMixerDevice> CAlsaMixerDevices::OpenDevice(int number)
{
    const std::vector<int> cards = CardNumbers();
    if (number < 0 || number >= static_cast<int>(cards.size()))
        return nullptr;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0)
        return nullptr;
    const std::string name = "hw:" + std::to_string(cards[static_cast<size_t>(number)]);
    if (snd_mixer_attach(mixer, name.c_str()) != 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) != 0 ||
        snd_mixer_load(mixer) != 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<CAlsaMixerDevice>(mixer);
}

std::unique_ptr<IMixerDevice> CAlsaMixerDevices::OpenPreferredDevice(MixerSide)
{
    return nullptr;
}
