// What the user card shows of a user: its one tag with the tag's text, the
// level bar's percentage and the tag's picture.
#pragma once

#include "user_classes.h"

#include <cstdint>

struct UserCardTag {
    int tag = 0;
    CString text;                    // a fixed text or an event's name
    const char* stringsKey = nullptr; // else the STRINGS key of the text
};

// The first rule that holds; a null record gives tag 0.
UserCardTag ChooseCardTag(const RoomUserRecord* user, const IUserEventLookup& events);

// Percent 0-100 of the experience within its level's span; negative: 0.
// From 24,000,000 the span runs to 50,000,000, then the bar is full.
int ExperiencePercent(int64_t experience);

// The tag's picture: a skin file, a flag-strip cell, a host-level bitmap, or
// a file of the program folder (event logos and pictures).
struct UserCardPicture {
    enum Kind { None, SkinBitmap, SkinPicture, FlagCell, HostLevelBitmap, ProgramFile } kind = None;
    CString file; // skin name or program-relative path
    int index = 0; // flag cell or host level
};
UserCardPicture CardTagPicture(int tag, DWORD role, const IUserEventLookup& events);

// "%s(%s)" of the name row; "(%d%%)" over the level bar.
CString CardNameLine(const CString& nickname, const CString& userIdText);
CString CardPercentText(int percent);
