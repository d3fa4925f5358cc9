// The reply of an outside sign-in (QQ, Weibo) as the sign-in page hands it
// over: a JSON object that becomes the current-user record.
#pragma once

#include "carrow_records.h"
#include "cstring.h"

// False when the text does not parse (the record is untouched) or a member
// is missing (the record is cleared and keeps the members read before it).
bool ReadThirdLoginReply(const CString& json, HallUserRecord& user);
