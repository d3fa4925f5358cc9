// The nick name of a room user record as text.
#pragma once

#include "cstring.h"
#include "room_user_record.h"

// Up to its first zero, within the record's 32 units.
CString RoomUserName(const RoomUserRecord& user);
