// The chat line that plays a Flash movie (the room's game) in a chat pane:
// every value escaped where it enters the markup.
#pragma once

#include "cstring.h"

class IChatPane;

CString FlashObjectLine(const CString& height, const CString& width, const CString& movie);

// The pane's script that plays the last Flash line of the document as the
// room's game (the one before stops); the pane helper of platform/web has it.
constexpr const char16_t* kPlayRoomGameScript = u"__ostrelPlayRoomGame";

// Writes the room game's line and has the pane play it.
void WriteRoomGameLine(IChatPane& pane, const CString& height, const CString& width, const CString& movie);
