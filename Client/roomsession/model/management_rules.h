// Which management actions the viewer may take against another user of the
// room. Pure functions of both users' words and ids; they send nothing.
// Each returns 1 for allowed, 0 for refused.
#pragma once

#include "room_user_record.h"
#include "room_viewer.h"

// The viewer has an account: a hall user id that is neither 0 nor a guest's.
int IsViewerRegistered(const RoomViewer& viewer);
// A registered viewer with a staff or room-management rank.
int IsRoomStaff(const RoomViewer& viewer);

int CanKickUser(DWORD viewerRole, DWORD targetRole);
// The viewer's room id matters: a VIP7 with a short number (below 1000) is
// judged against the target's id.
int CanMuteUser(DWORD viewerRole, DWORD viewerRoomId, DWORD targetRole, DWORD targetId);
// Whether the viewer may seat the target on a mic.
int CanManageUser(const RoomViewer& viewer, const RoomUserRecord& target);
int CanViewUserIp(const RoomViewer& viewer, const RoomUserRecord& target);
// Taking the target off a public, fans or private mic.
int CanTakeOffMic(const RoomViewer& viewer, const RoomUserRecord& target);
