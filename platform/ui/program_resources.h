// The program's numbered pictures (bitmap and icon resources). They ship as
// files in the program folder: whoever uses a number names its file with a
// static registration, and LoadBitmapW and LoadIconW find it there.
#pragma once

#include "gdi.h"
#include "cstring.h"

enum class ResourceKind { Bitmap, Icon };

// path: relative to the program folder, "\" or "/" separated.
void RegisterResourceFile(ResourceKind kind, UINT id, const char16_t* path);
// The registered file's path relative to the program folder; empty when the
// number has none.
CString ResourceFile(ResourceKind kind, UINT id);

// A bitmap resource (MAKEINTRESOURCE(id)); the caller deletes it. Null when
// the number has no file or the file does not load.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

struct ResourceFileRegistration {
    ResourceFileRegistration(ResourceKind kind, UINT id, const char16_t* path) { RegisterResourceFile(kind, id, path); }
};
