// File names the user lists and card take from server data. They are looked
// for inside the program folder only: anything that could leave it (an
// absolute path, a drive, "..") gives no picture.
#pragma once

#include "cstring.h"

// The event picture of a wide row: the name after the last "/" of a path
// holding ".png", for "Event\%s"; empty when it is no plain file name.
CString WideRowEventPicture(const CString& picPath);

// A LOGOURL or PICPATH as a path relative to the program folder ("/" or "\"
// separated); empty when it is absolute or climbs out.
CString ProgramRelativePicture(const CString& path);
