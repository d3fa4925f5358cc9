// The time stamp, rank badge and gift picture every chat line shares, and
// whether a user holds any rank.
#pragma once

#include "chat_context.h"

// Appends " (HH:MM:SS)" in black 12-pixel 宋体.
void FormatTimeStamp(CString& line, const IChatClock& clock);
// 1 with the badge's full path; 0 without (path emptied for a still
// host-level picture, else untouched).
int GetUserRankIcon(const ChatContext& context, DWORD role, DWORD badge, DWORD userId, CString& path);
// 1 with the gift's picture (program folder in front), name and unit; 0
// without a room window or when the catalogue lacks the gift.
int GetGiftPicturePath(const ChatContext& context, DWORD propId, CString& picture, CString& name, CString& unit);
// 1 when the role word grants any rank (a seller or an event badge is none).
int IsPrivilegedUser(DWORD role);
// 1 when the role word lets a user other than the viewer whisper: any rank
// but the golden mic alone.
int MayWhisper(DWORD role);
