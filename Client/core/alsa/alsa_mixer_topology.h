// A sound card's (or ALSA "default"'s) simple mixer elements laid out as the
// settings program walks a mixer: Master is the speakers destination, with
// PCM as its wave-out source and Mic and Line as its microphone and analog
// sources; Capture is the recording destination, with "Capture Source" or
// "Input Source" as its selector and Mic (with "Mic Boost") and Line as its
// sources. Without a capture Mic, Capture is also the recording microphone.
// Volumes read 0 to 65535 whatever the element's own range.
#pragma once

#include "mixer_topology.h"

#include <alsa/asoundlib.h>

#include <string>
#include <vector>

class CAlsaMixerTopology {
public:
    // The mixer stays owned by the caller; device is the name it was
    // attached to.
    CAlsaMixerTopology(snd_mixer_t* mixer, std::string device);

    bool GetName(std::string& name);
    bool GetDestination(DWORD componentType, MixerLineInfo& line);
    bool GetSource(const MixerLineInfo& destination, DWORD index, MixerLineInfo& line);
    bool GetLineControl(const MixerLineInfo& line, DWORD controlType, MixerControlInfo& control);
    bool GetListItems(const MixerControlInfo& control, std::vector<MixerListItem>& items);
    bool GetValues(const MixerControlInfo& control, DWORD channels, std::vector<LONG>& values);
    bool SetValues(const MixerControlInfo& control, const std::vector<LONG>& values);

private:
    enum class Kind { Volume, Mute, OnOff, Selector };
    struct Control {
        MixerControlInfo info;
        Kind kind;
        snd_mixer_elem_t* elem;
        bool capture;
        long low = 0;
        long high = 0;
        std::vector<MixerListItem> items;
    };
    struct Line {
        MixerLineInfo info;
        std::vector<size_t> controls;
        std::vector<size_t> sources; // of a destination, as line numbers
    };

    snd_mixer_elem_t* Element(const char* name) const;
    size_t AddLine(DWORD componentType, DWORD target, snd_mixer_elem_t* elem, bool capture);
    void AddLevelControls(size_t line, snd_mixer_elem_t* elem, bool capture);
    void AddControl(size_t line, Control control);
    void AddBoost(size_t line, snd_mixer_elem_t* elem);
    void AddSelector(size_t line, snd_mixer_elem_t* elem);
    void BuildSpeakers();
    void BuildRecording();
    const Control* ControlOf(DWORD controlId);
    const Line* LineOf(DWORD lineId) const;

    snd_mixer_t* m_mixer;
    std::string m_device;
    std::vector<Line> m_lines;
    std::vector<size_t> m_destinations;
    std::vector<Control> m_controls;
};
