// The rules of the box that ends the session (logged in elsewhere, or put
// out of the client): its text's measure, its icon and what its end tells
// the main window.
#pragma once

#include "cstring.h"

#include <functional>
#include <vector>

struct TextExtent {
    int width = 0;
    int height = 0;
    bool operator==(const TextExtent&) const = default;
};

// Lines cut at each line feed; empty lines count for nothing.
TextExtent MeasureKickText(const CString& text, const std::function<TextExtent(const CString& line)>& extent);

// The frame of the three-icon strip: 1 for 0x10, else 2 for any of 0x70, else 0.
int KickBoxIconFrame(UINT iconFlags);

enum KickBoxAction { kKickBoxQuit = 0, kKickBoxBackToHall = 1 };
constexpr int kKickBoxIconColumn = 40;
constexpr int kKickBoxMinTextHeight = 40;

// Posted to the main window, in order, when the box is ended by OK or by
// its close box.
struct PostedCommand {
    UINT message;
    WPARAM wParam;
    bool operator==(const PostedCommand&) const = default;
};
std::vector<PostedCommand> KickBoxEndMessages(int action, bool byOk);

constexpr UINT WM_CLOSE_ROOM_TO_HALL = 0x0400 + 571;
constexpr UINT WM_REINIT_HALL = 0x0400 + 520;
