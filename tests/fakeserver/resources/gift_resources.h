// The fake community's resource host: the gift pictures of a catalogue
// under gift/Qz/ (the community's own site) and gift/Rv/ (the partner
// sites and the package props), the event pictures under Res/images/act/
// and the activity's Flash files, drawn here as small pictures in a colour
// of their own.
#pragma once

#include "room_catalogue.h"
#include "web_site.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

// Pictures of one colour (0xRRGGBB).
std::string SolidPng(int width, int height, uint32_t rgb);
std::string SolidGif(int width, int height, uint32_t rgb);
// A movie of one empty frame.
std::string EmptySwf(int width, int height);

struct ResourceFiles {
    std::vector<int32_t> packageBases;     // package props: <base>_6.png, _4.png, _1.gif under gift/Rv/
    std::vector<std::string> eventFiles;   // names under Res/images/act/ (.swf, .gif or .png)
    std::vector<std::string> activityPaths; // full paths of the activity's Flash files
};

// Puts every file on the site: for each prop <id>_6.png (40 x 40), <id>_1.gif,
// <id>_4.png and, with a Flash effect, <id>.swf, under both gift folders.
void PublishResources(WebSite& site, const PropCatalogue& catalogue, const ResourceFiles& files);

} // namespace fake
