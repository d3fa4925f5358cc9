/*
 * Arranges a card's simple mixer elements as a tree of lines and controls, and reads and writes
 * the controls. The constructor builds up to two destinations, speakers and recording, each with
 * its sources. Lines and controls are kept in two lists, and their positions serve as the ids
 * handed out. A caller goes from destination to source to control and passes the received info
 * back, from which the id finds the entry again. Outside, volumes run from 0 to 65535; inside,
 * they use the element's own range.
 */
#include "alsa_mixer_topology.h"

#include <algorithm>
#include <array>

namespace {

constexpr LONG kFullScale = 65535;

// Accepts null, so the result of Element can be passed in unchecked. An element with only a switch
// counts too.
bool HasPlayback(snd_mixer_elem_t* elem)
{
    return elem && (snd_mixer_selem_has_playback_volume(elem) || snd_mixer_selem_has_playback_switch(elem));
}

bool HasCapture(snd_mixer_elem_t* elem)
{
    return elem && (snd_mixer_selem_has_capture_volume(elem) || snd_mixer_selem_has_capture_switch(elem));
}

bool IsMono(snd_mixer_elem_t* elem, bool capture)
{
    return capture ? snd_mixer_selem_is_capture_mono(elem) == 1 : snd_mixer_selem_is_playback_mono(elem) == 1;
}

bool HasChannel(snd_mixer_elem_t* elem, bool capture, int channel)
{
    const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
    return capture ? snd_mixer_selem_has_capture_channel(elem, id) == 1
                   : snd_mixer_selem_has_playback_channel(elem, id) == 1;
}

// A mono element has one channel, any other element left and right.
DWORD ChannelsOf(snd_mixer_elem_t* elem, bool capture)
{
    // Without an element the answer is two channels, which is what a speakers line without
    // "Master" reports.
    return elem && IsMono(elem, capture) ? 1 : 2;
}

// Reads the front left channel only, whereas WriteSwitch sets all channels.
bool ReadSwitch(snd_mixer_elem_t* elem, bool capture, int& on)
{
    return (capture ? snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on)
                    : snd_mixer_selem_get_playback_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on)) == 0;
}

bool WriteSwitch(snd_mixer_elem_t* elem, bool capture, bool on)
{
    return (capture ? snd_mixer_selem_set_capture_switch_all(elem, on ? 1 : 0)
                    : snd_mixer_selem_set_playback_switch_all(elem, on ? 1 : 0)) == 0;
}

bool ReadVolume(snd_mixer_elem_t* elem, bool capture, int channel, long& level)
{
    const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
    return (capture ? snd_mixer_selem_get_capture_volume(elem, id, &level)
                    : snd_mixer_selem_get_playback_volume(elem, id, &level)) == 0;
}

bool WriteVolume(snd_mixer_elem_t* elem, bool capture, int channel, long level)
{
    const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
    return (capture ? snd_mixer_selem_set_capture_volume(elem, id, level)
                    : snd_mixer_selem_set_playback_volume(elem, id, level)) == 0;
}

// Requires a range of at least one step. ToScale and FromScale divide by or multiply with this
// range, so a volume control must not be made without this check.
bool VolumeRange(snd_mixer_elem_t* elem, bool capture, long& low, long& high)
{
    const bool has = capture ? snd_mixer_selem_has_capture_volume(elem) : snd_mixer_selem_has_playback_volume(elem);
    return has &&
           (capture ? snd_mixer_selem_get_capture_volume_range(elem, &low, &high)
                    : snd_mixer_selem_get_playback_volume_range(elem, &low, &high)) == 0 &&
           high > low;
}

// Adds half the range to round to the nearest value, and works in long long so that the product
// does not overflow. In a range of 0 to 87, level 40 gives (2621400 + 43) / 87 = 30131.
LONG ToScale(long level, long low, long high)
{
    const long long range = high - low;
    const long long value = std::clamp(level, low, high) - low;
    return static_cast<LONG>((value * kFullScale + range / 2) / range);
}

// The reverse of ToScale, with values outside the scale clamped first. In a range of 0 to 87,
// 30131 gives (2621397 + 32767) / 65535 = 40, the level it came from.
long FromScale(LONG value, long low, long high)
{
    const long long range = high - low;
    return low + static_cast<long>((std::clamp<LONG>(value, 0, kFullScale) * range + kFullScale / 2) / kFullScale);
}

// The line a selector entry stands for, by its name.
DWORD ItemType(const std::string& name)
{
    // The microphone test comes first, so a name holding both "Mic" and "Mix" counts as a
    // microphone. "Stereo Mix" becomes wave out, while "Line" or an empty name falls through to
    // analog. Case matters.
    if (name.find("Mic") != std::string::npos)
        return MixerComponent::kMicrophone;
    for (const char* mix : {"Mix", "PCM", "Wave"})
        if (name.find(mix) != std::string::npos)
            return MixerComponent::kWaveOut;
    return MixerComponent::kAnalog;
}

} // namespace

// The mixer must already be loaded, as the tree is built here from the elements present at this
// moment. The device name is kept for GetName alone.
CAlsaMixerTopology::CAlsaMixerTopology(snd_mixer_t* mixer, std::string device)
    : m_mixer(mixer), m_device(std::move(device))
{
    BuildSpeakers();
    BuildRecording();
}

snd_mixer_elem_t* CAlsaMixerTopology::Element(const char* name) const
{
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name);
    // Takes the first element of that name; null means there is none.
    snd_mixer_selem_id_set_index(id, 0);
    return snd_mixer_find_selem(m_mixer, id);
}

size_t CAlsaMixerTopology::AddLine(DWORD componentType, DWORD target, snd_mixer_elem_t* elem, bool capture)
{
    Line line;
    // The id is the line's position, so it must be taken before the line is added. The counts of
    // controls and sources are filled in later, as these are attached.
    line.info.lineId = static_cast<DWORD>(m_lines.size());
    line.info.componentType = componentType;
    line.info.targetType = target;
    line.info.channels = ChannelsOf(elem, capture);
    line.info.name = elem ? snd_mixer_selem_get_name(elem) : "";
    m_lines.push_back(line);
    return m_lines.size() - 1;
}

// The control is taken by value because its id is filled in here; the builders pass 0.
void CAlsaMixerTopology::AddControl(size_t line, Control control)
{
    control.info.controlId = static_cast<DWORD>(m_controls.size());
    // The position is noted before the control is added to the list. After the push it would point
    // one past the control.
    m_lines[line].controls.push_back(m_controls.size());
    m_lines[line].info.controls = static_cast<DWORD>(m_lines[line].controls.size());
    m_controls.push_back(std::move(control));
}

void CAlsaMixerTopology::AddLevelControls(size_t line, snd_mixer_elem_t* elem, bool capture)
{
    if (!elem)
        return;
    long low = 0;
    long high = 0;
    // Volume and mute are tested separately, so an element with only a switch gets only a mute
    // control. A null element gets neither.
    if (VolumeRange(elem, capture, low, high))
        AddControl(line, {{0, MixerControlType::kVolume, 0, kFullScale, false, 0}, Kind::Volume, elem, capture, low,
                          high, {}});
    if (capture ? snd_mixer_selem_has_capture_switch(elem) : snd_mixer_selem_has_playback_switch(elem))
        AddControl(line, {{0, MixerControlType::kMute, 0, 1, true, 0}, Kind::Mute, elem, capture, 0, 0, {}});
}

// "Mic Boost" is a switch on some cards and a volume of a few steps on
// others; on is then the first step.
void CAlsaMixerTopology::AddBoost(size_t line, snd_mixer_elem_t* elem)
{
    if (!elem)
        return;
    Control boost{{0, MixerControlType::kOnOff, 0, 1, true, 0}, Kind::OnOff, elem, false, 0, 0, {}};
    // A switch is preferred to a volume, and the capture side to the playback side. With a switch,
    // low and high both stay 0; a high above low is how GetValues and SetValues recognise the
    // volume form.
    if (snd_mixer_selem_has_capture_switch(elem) || snd_mixer_selem_has_playback_switch(elem))
        boost.capture = snd_mixer_selem_has_capture_switch(elem);
    else if (VolumeRange(elem, true, boost.low, boost.high))
        boost.capture = true;
    else if (!VolumeRange(elem, false, boost.low, boost.high))
        return;
    AddControl(line, std::move(boost));
}

// Adds nothing unless the element is an enumeration with at least one item.
void CAlsaMixerTopology::AddSelector(size_t line, snd_mixer_elem_t* elem)
{
    if (!elem || !snd_mixer_selem_is_enumerated(elem))
        return;
    const int count = snd_mixer_selem_get_enum_items(elem);
    if (count <= 0)
        return;
    Control selector{{0, MixerControlType::kMux, 0, 1, true, static_cast<DWORD>(count)}, Kind::Selector, elem, true,
                     0, 0, {}};
    for (int item = 0; item < count; ++item) {
        // The buffer starts zeroed and its last byte is withheld from ALSA, so the name always
        // ends within it.
        std::array<char, 64> name{};
        // An item whose name cannot be read stays in the list with an empty name. Skipping it
        // would shift the later items away from their ALSA numbers, which SetValues relies on.
        if (snd_mixer_selem_get_enum_item_name(elem, static_cast<unsigned>(item), name.size() - 1, name.data()) != 0)
            name[0] = '\0';
        selector.items.push_back({name.data(), ItemType(name.data())});
    }
    AddControl(line, std::move(selector));
}

void CAlsaMixerTopology::BuildSpeakers()
{
    snd_mixer_elem_t* master = Element("Master");
    snd_mixer_elem_t* pcm = Element("PCM");
    snd_mixer_elem_t* mic = Element("Mic");
    snd_mixer_elem_t* line = Element("Line");
    // With no playback element at all there is no speakers destination, and GetDestination reports
    // failure for it.
    if (!HasPlayback(master) && !HasPlayback(pcm) && !HasPlayback(mic) && !HasPlayback(line))
        return;
    // The line is made even without "Master", to give the sources a parent; it then has an empty
    // name and no controls of its own.
    const size_t speakers = AddLine(MixerComponent::kSpeakers, MixerTarget::kWaveOut,
                                    HasPlayback(master) ? master : nullptr, false);
    m_destinations.push_back(speakers);
    if (HasPlayback(master))
        AddLevelControls(speakers, master, false);
    const std::pair<DWORD, snd_mixer_elem_t*> sources[] = {
        {MixerComponent::kWaveOut, pcm}, {MixerComponent::kMicrophone, mic}, {MixerComponent::kAnalog, line}};
    // The order here sets the index used by GetSource, and missing elements leave no gap. On a
    // card without "PCM", index 0 is the microphone.
    for (const auto& [type, elem] : sources) {
        if (!HasPlayback(elem))
            continue;
        const size_t source = AddLine(type, MixerTarget::kWaveOut, elem, false);
        AddLevelControls(source, elem, false);
        m_lines[speakers].sources.push_back(source);
    }
    m_lines[speakers].info.sources = static_cast<DWORD>(m_lines[speakers].sources.size());
}

void CAlsaMixerTopology::BuildRecording()
{
    snd_mixer_elem_t* capture = Element("Capture");
    snd_mixer_elem_t* selector = Element("Capture Source");
    // "Input Source" is tried only if "Capture Source" is missing or is not an enumeration.
    if (!selector || !snd_mixer_selem_is_enumerated(selector))
        selector = Element("Input Source");
    snd_mixer_elem_t* mic = Element("Mic");
    snd_mixer_elem_t* line = Element("Line");
    // From here on, an element that cannot capture is treated as absent. A "Mic" with playback
    // only thus makes way for "Capture" as the microphone below.
    if (!HasCapture(capture))
        capture = nullptr;
    if (!HasCapture(mic))
        mic = nullptr;
    if (!HasCapture(line))
        line = nullptr;
    // A selector alone is enough for a recording destination. The enumeration test is repeated
    // because the second selector name has not been checked yet.
    if (!capture && !mic && !line && !(selector && snd_mixer_selem_is_enumerated(selector)))
        return;
    const size_t recording = AddLine(MixerComponent::kWaveIn, MixerTarget::kWaveIn, capture, true);
    m_destinations.push_back(recording);
    AddLevelControls(recording, capture, true);
    AddSelector(recording, selector);

    // Without a microphone element of its own, the capture level is the
    // microphone's: moving it is what changes the recorded voice.
    snd_mixer_elem_t* microphone = mic ? mic : capture;
    // When "Capture" stands in, the destination and this source control the same element, so a
    // change to one also shows in the other.
    if (microphone) {
        const size_t source = AddLine(MixerComponent::kMicrophone, MixerTarget::kWaveIn, microphone, true);
        AddLevelControls(source, microphone, true);
        AddBoost(source, Element("Mic Boost"));
        m_lines[recording].sources.push_back(source);
    }
    if (line) {
        const size_t source = AddLine(MixerComponent::kAnalog, MixerTarget::kWaveIn, line, true);
        AddLevelControls(source, line, true);
        m_lines[recording].sources.push_back(source);
    }
    m_lines[recording].info.sources = static_cast<DWORD>(m_lines[recording].sources.size());
}

// Ids come back from callers, so they are checked against the list; an unknown one gives null.
// ControlOf does the same for controls.
const CAlsaMixerTopology::Line* CAlsaMixerTopology::LineOf(DWORD lineId) const
{
    return lineId < m_lines.size() ? &m_lines[lineId] : nullptr;
}

const CAlsaMixerTopology::Control* CAlsaMixerTopology::ControlOf(DWORD controlId)
{
    return controlId < m_controls.size() ? &m_controls[controlId] : nullptr;
}

bool CAlsaMixerTopology::GetName(std::string& name)
{
    snd_ctl_t* ctl = nullptr;
    // Uses a control handle of its own, separate from the mixer, and closes it whether or not the
    // card info could be read. On failure the name is left unchanged.
    if (snd_ctl_open(&ctl, m_device.c_str(), 0) != 0)
        return false;
    snd_ctl_card_info_t* info = nullptr;
    snd_ctl_card_info_alloca(&info);
    const bool read = snd_ctl_card_info(ctl, info) == 0;
    if (read)
        name = snd_ctl_card_info_get_name(info);
    snd_ctl_close(ctl);
    return read;
}

bool CAlsaMixerTopology::GetDestination(DWORD componentType, MixerLineInfo& line)
{
    for (size_t index : m_destinations)
        if (m_lines[index].info.componentType == componentType) {
            line = m_lines[index].info;
            return true;
        }
    return false;
}

bool CAlsaMixerTopology::GetSource(const MixerLineInfo& destination, DWORD index, MixerLineInfo& line)
{
    const Line* dest = LineOf(destination.lineId);
    // A line that is itself a source has an empty source list, so asking for its sources fails at
    // any index.
    if (!dest || index >= dest->sources.size())
        return false;
    line = m_lines[dest->sources[index]].info;
    return true;
}

bool CAlsaMixerTopology::GetLineControl(const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control)
{
    const Line* found = LineOf(line.lineId);
    if (!found)
        return false;
    // The builders give a line at most one control of each type, so the first match is the only
    // one.
    for (size_t index : found->controls)
        if (m_controls[index].info.controlType == controlType) {
            control = m_controls[index].info;
            return true;
        }
    return false;
}

bool CAlsaMixerTopology::GetListItems(const MixerControlInfo& control, std::vector<MixerListItem>& items)
{
    const Control* found = ControlOf(control.controlId);
    if (!found || found->kind != Kind::Selector)
        return false;
    // The items keep ALSA's numbering, so an item's position here matches its position in the
    // selector values.
    items = found->items;
    return true;
}

// Fails for zero channels or an unknown control. The list is cleared before reading, so after a
// failed read it may hold only part of the values.
bool CAlsaMixerTopology::GetValues(const MixerControlInfo& control, DWORD channels, std::vector<LONG>& values)
{
    const Control* c = ControlOf(control.controlId);
    if (!c || channels == 0)
        return false;
    snd_mixer_handle_events(m_mixer); // follow other programs' changes
    values.clear();
    for (DWORD channel = 0; channel < channels; ++channel) {
        // A channel that the element lacks is read as the first one. A mono volume asked for two
        // channels gives the same value twice.
        const int id = HasChannel(c->elem, c->capture, static_cast<int>(channel)) ? static_cast<int>(channel) : 0;
        switch (c->kind) {
        case Kind::Volume: {
            long level = 0;
            if (!ReadVolume(c->elem, c->capture, id, level))
                return false;
            values.push_back(ToScale(level, c->low, c->high));
            break;
        }
        case Kind::Mute: {
            int on = 0;
            if (!ReadSwitch(c->elem, c->capture, on))
                return false;
            values.push_back(on ? 0 : 1);
            break;
        }
        case Kind::OnOff: {
            int on = 0;
            long level = 0;
            // A boost kept as a volume is on at any level above the lowest: in a range of 0 to 3,
            // level 2 reads as 1.
            if (c->high > c->low) {
                if (!ReadVolume(c->elem, c->capture, 0, level))
                    return false;
                on = level > c->low;
            } else if (!ReadSwitch(c->elem, c->capture, on)) {
                return false;
            }
            values.push_back(on ? 1 : 0);
            break;
        }
        case Kind::Selector: {
            unsigned chosen = 0;
            if (snd_mixer_selem_get_enum_item(c->elem, SND_MIXER_SCHN_FRONT_LEFT, &chosen) != 0)
                return false;
            // Each channel adds a full row of flags. Three items with the second chosen, asked for
            // two channels, give 0 1 0 0 1 0.
            for (size_t item = 0; item < c->items.size(); ++item)
                values.push_back(item == chosen ? 1 : 0);
            break;
        }
        }
    }
    return true;
}

// Needs at least one value. Mute, boost and selector apply the values to the control as a whole;
// only volume tells channels apart.
bool CAlsaMixerTopology::SetValues(const MixerControlInfo& control, const std::vector<LONG>& values)
{
    const Control* c = ControlOf(control.controlId);
    if (!c || values.empty())
        return false;
    switch (c->kind) {
    case Kind::Volume: {
        // Past the second channel every channel follows the right one.
        bool written = false;
        for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
            if (!HasChannel(c->elem, c->capture, channel))
                continue;
            // With a single value, each channel gets that value.
            const LONG value = values[std::min<size_t>(static_cast<size_t>(channel), values.size() - 1)];
            if (!WriteVolume(c->elem, c->capture, channel, FromScale(value, c->low, c->high)))
                return false;
            written = true;
            if (IsMono(c->elem, c->capture))
                break;
        }
        // False if the element reported no channel at all, since nothing was written then.
        return written;
    }
    // The value says muted while the ALSA switch says audible, so 0 turns the switch on.
    case Kind::Mute: return WriteSwitch(c->elem, c->capture, values[0] == 0);
    case Kind::OnOff:
        if (c->high > c->low) {
            // Turning on sets exactly one step above the lowest level. In a range of 0 to 3, a
            // boost at 3 therefore drops to 1 when it is turned on again.
            const long level = values[0] != 0 ? c->low + 1 : c->low;
            return (c->capture ? snd_mixer_selem_set_capture_volume_all(c->elem, level)
                               : snd_mixer_selem_set_playback_volume_all(c->elem, level)) == 0;
        }
        return WriteSwitch(c->elem, c->capture, values[0] != 0);
    case Kind::Selector: {
        // Flags beyond the known items are ignored, so the chosen number is always an existing
        // item.
        const size_t count = std::min(values.size(), c->items.size());
        // The first flag equal to 1 wins: 0 1 0 chooses item 1. Without such a flag the selection
        // stays as it is and the call still succeeds.
        const auto chosen = std::find(values.begin(), values.begin() + static_cast<long>(count), 1);
        if (chosen == values.begin() + static_cast<long>(count))
            return true;
        const auto item = static_cast<unsigned>(chosen - values.begin());
        for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
            unsigned current = 0;
            const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
            // The read only tests whether the channel can be used. The first one that cannot be
            // read ends the loop without an error, whereas a refused write makes the call fail.
            if (snd_mixer_selem_get_enum_item(c->elem, id, &current) != 0)
                break;
            if (snd_mixer_selem_set_enum_item(c->elem, id, item) != 0)
                return false;
        }
        return true;
    }
    }
    return false;
}
