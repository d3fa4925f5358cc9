/*
 * Fills the media settings from an XML file or from single parameters, where a value that fails
 * its check leaves the earlier one standing. Loading works on a copy, so a file that cannot be
 * read changes nothing.
 */
#include "av_settings.h"

#include <pugixml.hpp>

namespace sorvane {

namespace {

void Take(const pugi::xml_node& node, const char* name, int low, int high, int& value)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return;
    // Text that is not a number reads as 0, which is below every lower limit used here and so is
    // ignored.
    const int v = attribute.as_int(low - 1);
    if (v >= low && v <= high)
        value = v;
}

int Even(int v) { return v & ~1; } // the encoder wants even sizes

} // namespace

bool LoadAvSettings(const std::string& path, AvSettings& settings)
{
    pugi::xml_document document;
    if (!document.load_file(path.c_str()))
        return false;
    const pugi::xml_node root = document.child("AVModule");
    if (!root)
        return false;
    AvSettings s = settings;
    // Without this element the node is null and has no attributes, so each Take on it keeps its
    // value.
    const pugi::xml_node video = root.child("Video");
    Take(video, "width", 16, 1920, s.width);
    Take(video, "height", 16, 1080, s.height);
    Take(video, "fps", 1, 30, s.fps);
    Take(video, "kbps", 16, 4000, s.videoKbps);
    Take(video, "keyframe", 1, 300, s.keyframeDistance);
    const pugi::xml_node audio = root.child("Audio");
    Take(audio, "rate", 8000, 48000, s.audioRate);
    Take(audio, "channels", 1, 2, s.audioChannels);
    Take(audio, "bitrate", 6000, 510000, s.audioBitrate);
    // Rounded down after the range check: 1919 becomes 1918, and the lower limit of 16 still
    // holds.
    s.width = Even(s.width);
    s.height = Even(s.height);
    settings = s;
    return true;
}

void ApplyVideoParams(AvSettings& s, int quality, int width, int height, int fps, int keyframe)
{
    // A quality of 100 gives 400 kbps; zero or less keeps the rate.
    if (quality > 0)
        s.videoKbps = quality * 4;
    // Width and height are taken together or not at all: 640 by 2000 changes neither.
    if (width >= 16 && width <= 1920 && height >= 16 && height <= 1080) {
        s.width = Even(width);
        s.height = Even(height);
    }
    if (fps >= 1 && fps <= 30)
        s.fps = fps;
    if (keyframe >= 1)
        s.keyframeDistance = keyframe;
}

void ApplyAudioParams(AvSettings& s, int rate, int channels, int bitrate)
{
    // Opus takes these rates only.
    for (int r : {8000, 12000, 16000, 24000, 48000})
        if (rate == r)
            s.audioRate = rate;
    if (channels == 1 || channels == 2)
        s.audioChannels = channels;
    if (bitrate >= 6000 && bitrate <= 510000)
        s.audioBitrate = bitrate;
}

} // namespace sorvane
