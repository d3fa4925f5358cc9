// What the link helper makes of a zwlive:// link the desktop hands it. A
// link carries no origin, so it may only enter a room (rebuilt from its
// channel, room and address, nothing else passed on) or open an http(s)
// page in the browser.
#pragma once

#include <string>

namespace skelder {

struct DesktopLink {
    enum class Kind { Refused, EnterRoom, OpenWeb };
    Kind kind = Kind::Refused;
    std::u16string text; // the room link sent as 12007, or the page's address
    std::string why;     // for a refused link
};

constexpr size_t kMaxLinkBytes = 4000;

DesktopLink ReadDesktopLink(const std::string& argument);

} // namespace skelder
