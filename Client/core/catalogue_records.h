// Entries of the catalogue files the client reads: emoticons, star lists,
// room games and per-room greetings. Fixed texts are cut to their field with
// a terminating zero.
#pragma once

#include "cstring.h"
#include "text_format.h"

struct FaceEntry {
    WCHAR id[16];  // the code that chat lines carry
    WCHAR path[128]; // picture, relative to the program folder
    WCHAR tip[36];
};

// kind: 0 week stars, 1 week masters, 2 month stars, 3 month masters.
struct StarEntry {
    LONG position; // from 1
    LONG kind;
    LONG value;
    LONG reserved;
};

struct RoomGameEntry {
    WCHAR url[128];
    WCHAR height[20];
    WCHAR width[20];
    WCHAR picpath[64];
};

struct GreetingEntry {
    LONG roomId = 0;
    TextFormat format = {};
    CString text;
};
